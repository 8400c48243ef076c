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
    echo "play: opening the window (F11 full screen, Esc captures the mouse for looking around)"
    exec build/app/crindle "$@"
fi
echo "play: no display found (DISPLAY and WAYLAND_DISPLAY are unset), so the game runs headless."
echo "      To see it, run 'make play' on a desktop, or under a virtual screen:"
echo "      xvfb-run -s '-screen 0 1280x720x24' build/app/crindle --frames 300 --screenshot shot.png"
echo "      Options for the game go in ARGS, e.g. make play ARGS=\"--frames 3600\"."
exec build/app/crindle --headless "$@"
