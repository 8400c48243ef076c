#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz/ and runs each `fuzz_*` one for a short
# while on a scratch copy of its corpus tests/fuzz/corpus/<name without fuzz_>/.
# FUZZ_SECONDS sets the time per target (default 10). Skips when clang or fuzz targets are absent.
set -euo pipefail
# shellcheck source=scripts/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
cd "$CRINDLE_ROOT"

dir=build-fuzz
seconds=${FUZZ_SECONDS:-10}
if ! command -v clang >/dev/null 2>&1 || ! command -v clang++ >/dev/null 2>&1; then
    echo "fuzz: clang not found, skipping"
    exit 0
fi

# CC/CXX only count on a fresh folder; a configured one keeps the compiler it was set up with.
CC=clang CXX=clang++ configureDir "$dir" -DCRINDLE_FUZZ=ON -DCRINDLE_TESTS=OFF -DCRINDLE_BENCH=OFF
# Build only the fuzz executables (and what they link), not the whole game a fourth time.
# Their paths inside the build folder come from the linker rules Ninja knows about.
mapfile -t exes < <(ninja -C "$dir" -t targets all |
    sed -n 's/^\(\([^:]*\/\)\{0,1\}fuzz_[^:/]*\): C\(XX\)\{0,1\}_EXECUTABLE_LINKER.*/\1/p' | sort -u)
if [ ${#exes[@]} -eq 0 ]; then
    echo "fuzz: no fuzz_* targets in $dir yet, skipping"
    exit 0
fi
buildDir "$dir" "${exes[@]}"

export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
artifacts="$dir/artifacts"
mkdir -p "$artifacts"

for exe in "${exes[@]}"; do
    t=$(basename "$exe")
    name=${t#fuzz_}
    # New inputs land in the scratch copy, so the repo's corpus only changes by hand.
    corpus="$scratch/$name"
    mkdir -p "$corpus"
    if [ -d "tests/fuzz/corpus/$name" ]; then
        cp -R "tests/fuzz/corpus/$name/." "$corpus/"
    else
        echo "fuzz: no corpus folder tests/fuzz/corpus/$name, starting empty"
    fi
    say "fuzz $t for ${seconds}s"
    "$dir/$exe" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
        -artifact_prefix="$artifacts/$t-" "$corpus"
done
echo "fuzz: ${#exes[@]} targets ran clean"
