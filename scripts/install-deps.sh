#!/usr/bin/env bash
# Installs the Debian packages that building, testing and playing need. Asks apt only when
# something is missing, so a machine that has everything needs no network and no root.
# Extra package names given as arguments are installed too. Works as root (no sudo needed) and
# as a user with sudo, on a bare machine too: scripts/install-deps.sh installs make itself.
set -euo pipefail

packages=(
    make g++ cmake ninja-build pkg-config
    libbullet-dev librecast-dev libsdl2-dev libsdl2-ttf-dev libepoxy-dev libgl-dev libgl1-mesa-dri
    xvfb xauth xdotool libstb-dev fonts-dejavu-core nlohmann-json3-dev libsqlite3-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    clang libclang-rt-14-dev # libFuzzer targets
    llvm-14                  # llvm-symbolizer: function names in sanitizer and fuzzer reports
    clang-format             # the format check of make test
    python3                  # the level scripts and their up-to-date check; the rendering
                             # benchmark writes its scenes (bench/render)
    "$@"
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q ' installed$'; then
        missing+=("$p")
    fi
done
if [ ${#missing[@]} -eq 0 ]; then
    echo "install-deps: all ${#packages[@]} packages present"
    exit 0
fi

echo "install-deps: installing ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
    asRoot=()
elif command -v sudo >/dev/null 2>&1; then
    asRoot=(sudo)
else
    echo "install-deps: missing packages and no sudo; as root run:" >&2
    echo "  apt-get update && apt-get install -y --no-install-recommends ${missing[*]}" >&2
    exit 1
fi
"${asRoot[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
"${asRoot[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -q --no-install-recommends "${missing[@]}"
