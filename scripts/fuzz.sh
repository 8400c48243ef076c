#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz/ and runs each `fuzz_*` one for a short
# while on a scratch copy of its corpus tests/fuzz/corpus/<name without fuzz_>/.
# FUZZ_SECONDS sets the time per target (default 10). Skips when clang or fuzz targets are absent.
# The fuzzers' progress lines go to build-fuzz/logs/<target>.log; a failure prints the log's end.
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
mapfile -t exes < <(executablesNamed "$dir" fuzz_)
if [ ${#exes[@]} -eq 0 ]; then
    echo "fuzz: no fuzz_* targets in $dir yet, skipping"
    exit 0
fi
buildDir "$dir" "${exes[@]}"

exportSymbolizer
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
artifacts="$dir/artifacts"
logs="$dir/logs"
mkdir -p "$artifacts" "$logs"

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
    log="$logs/$t.log"
    say "fuzz $t for ${seconds}s (progress in $log)"
    if ! "$dir/$exe" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
        -artifact_prefix="$artifacts/$t-" "$corpus" >"$log" 2>&1; then
        echo "fuzz: $t failed; the end of $log:"
        tail -n 60 "$log"
        echo "fuzz: the failing input is kept under $artifacts/ (rerun: $dir/$exe <input>)"
        exit 1
    fi
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    echo "fuzz: $t ran ${runs:-?} inputs clean"
done
echo "fuzz: ${#exes[@]} targets ran clean"
