#!/usr/bin/env bash
# Builds build/ and runs every benchmark program build/bench/bench_*.
# BENCH_ARGS adds arguments to each run (default: --benchmark_min_time=0.2).
set -euo pipefail
# shellcheck source=scripts/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
cd "$CRINDLE_ROOT"

if [ ! -f bench/CMakeLists.txt ]; then
    echo "bench: bench/CMakeLists.txt does not exist yet, nothing to run"
    exit 0
fi
configureDir build -DCRINDLE_BENCH=ON
buildDir build
mapfile -t benches < <(find build/bench -type f -name 'bench_*' -perm -u+x 2>/dev/null | sort)
if [ ${#benches[@]} -eq 0 ]; then
    echo "bench: no bench_* programs in build/bench yet"
    exit 0
fi
# shellcheck disable=SC2086 # BENCH_ARGS is a list of flags
for b in "${benches[@]}"; do
    say "$b"
    "$b" ${BENCH_ARGS:---benchmark_min_time=0.2}
done
