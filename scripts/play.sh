#!/usr/bin/env bash
# Builds the game into build/ and runs it: in a window when a display is available, else headless.
# Arguments are passed to the game.
set -euo pipefail
# shellcheck source=scripts/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
cd "$CRINDLE_ROOT"

configureDir build
buildDir build crindle
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
    exec build/app/crindle "$@"
fi
echo "play: no display found, running headless (options for the game go in ARGS, e.g. make play ARGS=\"--frames 3600\")"
exec build/app/crindle --headless "$@"
