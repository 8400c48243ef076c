#!/usr/bin/env bash
# Runs clang-format -i with the tree's .clang-format over every C++ source outside build folders.
set -euo pipefail
# shellcheck source=scripts/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
cd "$CRINDLE_ROOT"

command -v clang-format >/dev/null 2>&1 || "$CRINDLE_ROOT/scripts/install-deps.sh" clang-format
find . \( -path ./.git -o -path './build*' -o -path ./out -o -path ./.cache \) -prune -o \
    -type f \( -name '*.cpp' -o -name '*.cc' -o -name '*.h' -o -name '*.hpp' -o -name '*.inl' \) \
    -print0 | xargs -0 -r clang-format -i --style=file
echo "format: done"
