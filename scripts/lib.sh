# Shared helpers for the scripts in this folder: repo root, job counts, stage timing, configure+build.
# Sourced, not run.
# shellcheck shell=bash

CRINDLE_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

say() { printf '\n==> %s\n' "$*"; }
die() { printf 'error: %s\n' "$*" >&2; exit 1; }

# Test jobs: every core. Compile jobs: every core too, but at most 4 on machines with under
# 8 GiB of memory, where more parallel C++ compiles start to swap. CRINDLE_JOBS overrides both.
cpuCount() { nproc 2>/dev/null || echo 2; }
compileJobs() {
    if [ -n "${CRINDLE_JOBS:-}" ]; then echo "$CRINDLE_JOBS"; return; fi
    local cpus memKb
    cpus=$(cpuCount)
    memKb=$(awk '/^MemTotal:/ {print $2}' /proc/meminfo 2>/dev/null || echo 0)
    if [ "${memKb:-0}" -lt $((8 * 1024 * 1024)) ] && [ "$cpus" -gt 4 ]; then cpus=4; fi
    echo "$cpus"
}
testJobs() { echo "${CRINDLE_JOBS:-$(cpuCount)}"; }

# The benchmarks are built in build/ once bench/ has its CMakeLists.txt; until then the
# top-level add_subdirectory(bench) would fail the configure.
benchOption() {
    if [ -f "$CRINDLE_ROOT/bench/CMakeLists.txt" ]; then echo -DCRINDLE_BENCH=ON; else echo -DCRINDLE_BENCH=OFF; fi
}

# The sanitizers turn addresses into function names with llvm-symbolizer. Debian's llvm-14
# package installs it only as llvm-symbolizer-14 and under /usr/lib/llvm-14/bin, where the
# sanitizers do not look by themselves, so tell them where it is. Prints the path, or fails.
symbolizerPath() {
    local c
    for c in "${LLVM_SYMBOLIZER:-}" "$(command -v llvm-symbolizer 2>/dev/null)" \
        "$(command -v llvm-symbolizer-14 2>/dev/null)"; do
        if [ -n "$c" ] && [ -x "$c" ]; then echo "$c"; return 0; fi
    done
    # Any other installed version, newest first.
    for c in $(printf '%s\n' /usr/lib/llvm-*/bin/llvm-symbolizer | sort -t- -k2 -rn); do
        if [ -x "$c" ]; then echo "$c"; return 0; fi
    done
    return 1
}

# Exports the symbolizer for ASan, UBSan and TSan (unless the caller set one already).
exportSymbolizer() {
    local path
    if ! path=$(symbolizerPath); then
        echo "note: no llvm-symbolizer found (Debian package llvm-14); sanitizer reports will show bare addresses"
        return 0
    fi
    export ASAN_SYMBOLIZER_PATH=${ASAN_SYMBOLIZER_PATH:-$path}
    export UBSAN_SYMBOLIZER_PATH=${UBSAN_SYMBOLIZER_PATH:-$path}
    export TSAN_SYMBOLIZER_PATH=${TSAN_SYMBOLIZER_PATH:-$path}
}

# The executables of a configured Ninja folder whose file names start with PREFIX, as paths
# inside the folder (e.g. bench/bench_runtime), from the linker rules Ninja knows about.
executablesNamed() {
    local dir=$1 prefix=$2
    ninja -C "$dir" -t targets all |
        sed -n "s/^\\(\\([^:]*\\/\\)\\{0,1\\}${prefix}[^:/]*\\): C\\(XX\\)\\{0,1\\}_EXECUTABLE_LINKER.*/\\1/p" |
        sort -u
}

# configureDir DIR [CMAKE_ARG...]: configure DIR with Ninja; extra arguments are cache settings.
# The caller's arguments come last, so they win over the bench default.
# A folder configured earlier with another generator is reset, since CMake refuses to switch.
configureDir() {
    local dir=$1
    shift
    if [ -f "$dir/CMakeCache.txt" ] && ! grep -q '^CMAKE_GENERATOR:INTERNAL=Ninja$' "$dir/CMakeCache.txt"; then
        echo "$dir was configured with another generator; resetting its CMake cache"
        rm -rf "$dir/CMakeCache.txt" "$dir/CMakeFiles"
    fi
    cmake -S "$CRINDLE_ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$(benchOption)" "$@"
}

# buildDir DIR [TARGET...]
buildDir() {
    local dir=$1
    shift
    if [ $# -gt 0 ]; then
        cmake --build "$dir" -j "$(compileJobs)" --target "$@"
    else
        cmake --build "$dir" -j "$(compileJobs)"
    fi
}

# Stage timing, printed at the end so a slow stage is easy to spot on a small CI machine.
# A stage still open when the script ends is the one that failed; printTimes says so.
CRINDLE_TIMES=()
CRINDLE_STAGE=
stageStart() { CRINDLE_STAGE=$1; CRINDLE_STAGE_T0=$SECONDS; say "$1"; }
stageEnd() {
    CRINDLE_TIMES+=("$(printf '%-34s %4ds' "$CRINDLE_STAGE" $((SECONDS - CRINDLE_STAGE_T0)))")
    CRINDLE_STAGE=
}
printTimes() {
    say "times"
    local line
    for line in "${CRINDLE_TIMES[@]}"; do echo "  $line"; done
    if [ -n "$CRINDLE_STAGE" ]; then
        printf '  %-34s %4ds  FAILED\n' "$CRINDLE_STAGE" $((SECONDS - CRINDLE_STAGE_T0))
    fi
    printf '  %-34s %4ds\n' total "$SECONDS"
}
