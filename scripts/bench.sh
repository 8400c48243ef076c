#!/usr/bin/env bash
# Builds the benchmark programs in build-bench/ as Release (-O3 -DNDEBUG, the build the figures
# in docs/performance.md come from) and runs every one of them, build-bench/bench/bench_*.
# BENCH_ARGS adds arguments to each run (default: --benchmark_min_time=0.2).
set -euo pipefail
# shellcheck source=scripts/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
cd "$CRINDLE_ROOT"

dir=build-bench
if [ ! -f bench/CMakeLists.txt ]; then
    echo "bench: bench/CMakeLists.txt does not exist yet, nothing to run"
    exit 0
fi
configureDir "$dir" -DCMAKE_BUILD_TYPE=Release -DCRINDLE_BENCH=ON -DCRINDLE_TESTS=OFF
# Only the benchmark programs and what they link.
mapfile -t benches < <(executablesNamed "$dir" bench_)
if [ ${#benches[@]} -eq 0 ]; then
    echo "bench: no bench_* programs in $dir yet"
    exit 0
fi
buildDir "$dir" "${benches[@]}"
# shellcheck disable=SC2086 # BENCH_ARGS is a list of flags
for b in "${benches[@]}"; do
    say "$dir/$b"
    "$dir/$b" ${BENCH_ARGS:---benchmark_min_time=0.2}
done
