#!/usr/bin/env bash
# Runs clang-format with the tree's .clang-format over every C++ source outside build folders.
# Usage: scripts/format.sh          rewrite the files in place
#        scripts/format.sh --check  change nothing; list unformatted files and fail if any
set -euo pipefail
# shellcheck source=scripts/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
cd "$CRINDLE_ROOT"

check=false
case ${1:-} in
"") ;;
--check) check=true ;;
*) die "usage: scripts/format.sh [--check]" ;;
esac

command -v clang-format >/dev/null 2>&1 || "$CRINDLE_ROOT/scripts/install-deps.sh" clang-format
sources() {
    find . \( -path ./.git -o -path './build*' -o -path ./out -o -path ./.cache \) -prune -o \
        -type f \( -name '*.cpp' -o -name '*.cc' -o -name '*.h' -o -name '*.hpp' -o -name '*.inl' \) \
        -print0
}
if ! $check; then
    sources | xargs -0 -r clang-format -i --style=file
    echo "format: done"
    exit 0
fi
# --dry-run --Werror names each file that formatting would change, one error per change.
status=0
report=$(sources | xargs -0 -r -n 50 -P "$(cpuCount)" clang-format --dry-run --Werror --style=file 2>&1) ||
    status=$?
unformatted=$(sed -n 's/^\(\.\/[^:]*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' <<<"$report" |
    sort -u)
if [ -n "$unformatted" ]; then
    echo "format: these files are not formatted (run 'make format'):"
    sed 's/^/  /' <<<"$unformatted"
    exit 1
fi
if [ "$status" -ne 0 ]; then
    printf '%s\n' "$report"
    die "clang-format failed"
fi
echo "format: every source is formatted"
