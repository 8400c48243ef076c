#!/usr/bin/env bash
# Configures and builds one build folder with Ninja (RelWithDebInfo by default).
# Usage: scripts/build.sh [DIR [CMAKE_ARG...]]; CRINDLE_TARGETS="a b" builds only those targets.
set -euo pipefail
# shellcheck source=scripts/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

dir=${1:-build}
if [ $# -gt 0 ]; then shift; fi
cd "$CRINDLE_ROOT"
configureDir "$dir" "$@"
# shellcheck disable=SC2086 # the target list is meant to split on spaces
buildDir "$dir" ${CRINDLE_TARGETS:-}
