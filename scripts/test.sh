#!/usr/bin/env bash
# Checks the formatting, then builds and tests every configuration, stopping at the first
# failure: format, main (build/), asan (build-asan/), tsan (build-tsan/), fuzz (build-fuzz/).
# Usage: scripts/test.sh [STAGE...] (default: all five, in that order). Deps are make's job.
# The time of each stage is printed at the end, also when a stage fails.
set -euo pipefail
# shellcheck source=scripts/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
cd "$CRINDLE_ROOT"

# Tests never need a sound card; without a display SDL draws offscreen.
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen}
fi

# Any sanitizer report fails the test that caused it, and names functions, not addresses.
exportSymbolizer
asanOptions="halt_on_error=1:detect_leaks=1:check_initialization_order=1:strict_init_order=1"
ubsanOptions="halt_on_error=1:print_stacktrace=1"
tsanOptions="halt_on_error=1:second_deadlock_stack=1:suppressions=$CRINDLE_ROOT/tests/tsan.supp"

# runTests DIR [PREFIX...]: ctest in DIR, run through PREFIX; ctestArgs adds ctest arguments.
ctestArgs=()
runTests() {
    local dir=$1
    shift
    "$@" ctest --test-dir "$dir" --output-on-failure --no-tests=error -j "$(testJobs)" --timeout 300 \
        "${ctestArgs[@]}"
}

# ThreadSanitizer only finds races between threads, and the game's other threads are the
# sandbox services' worker and the window's sound device (frontend_audio_tests and
# frontend_tests). These test programs run on one thread (program:sources), so the tsan stage
# leaves them to the main and asan stages and builds neither them nor their sources: a good
# part of a build on a small CI machine. A program whose sources come to use
# the sandboxes or a thread of their own is built and run under ThreadSanitizer again.
singleThreadedTests=(
    scenefile_tests:tests/engine/scenefile
    engine_ui_tests:tests/engine/ui
    engine_audio_tests:tests/engine/audio
    engine_animation_tests:tests/engine/animation
    engine_random_tests:tests/engine/random
    game_tests:tests/game
    presentation_tests:tests/presentation
)
threadPattern='Sandboxes|AnswerScheduler|installSandboxServices|std::thread|std::jthread|std::async|pthread_create'

# The programs of singleThreadedTests whose sources still start no thread.
tsanSkips() {
    local entry program sources
    for entry in "${singleThreadedTests[@]}"; do
        program=${entry%%:*}
        sources=${entry#*:}
        [ -d "$sources" ] || continue
        grep -rqE "$threadPattern" "$sources" || echo "$program"
    done
}

stageFormat() {
    stageStart "format (clang-format --dry-run)"
    "$CRINDLE_ROOT/scripts/format.sh" --check
    stageEnd
}

stageMain() {
    stageStart "build/ (RelWithDebInfo)"
    configureDir build -DCRINDLE_TESTS=ON
    buildDir build
    runTests build
    stageEnd
}

stageAsan() {
    stageStart "build-asan/ (address;undefined)"
    configureDir build-asan -DCRINDLE_TESTS=ON -DCRINDLE_SANITIZE='address;undefined' -DCRINDLE_BENCH=OFF
    buildDir build-asan
    ASAN_OPTIONS="$asanOptions${ASAN_OPTIONS:+:$ASAN_OPTIONS}" \
        UBSAN_OPTIONS="$ubsanOptions${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}" runTests build-asan
    stageEnd
}

stageTsan() {
    stageStart "build-tsan/ (thread)"
    configureDir build-tsan -DCRINDLE_TESTS=ON -DCRINDLE_SANITIZE=thread -DCRINDLE_BENCH=OFF
    local skips=() targets=() exe skip name
    mapfile -t skips < <(tsanSkips)
    for exe in $(executablesNamed build-tsan ""); do
        skip=false
        for name in "${skips[@]}"; do [ "$(basename "$exe")" = "$name" ] && skip=true; done
        $skip || targets+=("$exe")
    done
    if [ ${#skips[@]} -gt 0 ]; then
        echo "tsan: single-threaded, left to the other stages: ${skips[*]}"
        ctestArgs=(-E "^($(IFS='|'; echo "${skips[*]}"))\$")
    fi
    buildDir build-tsan "${targets[@]}"
    # ThreadSanitizer cannot map its shadow memory under the high address randomisation of
    # newer kernels; running without randomisation works everywhere, where setarch allows it.
    local noAslr=()
    if setarch "$(uname -m)" -R true 2>/dev/null; then noAslr=(setarch "$(uname -m)" -R); fi
    TSAN_OPTIONS="$tsanOptions${TSAN_OPTIONS:+:$TSAN_OPTIONS}" runTests build-tsan "${noAslr[@]}"
    ctestArgs=()
    stageEnd
}

stageFuzz() {
    stageStart "build-fuzz/ (libFuzzer, clang)"
    "$CRINDLE_ROOT/scripts/fuzz.sh"
    stageEnd
}

stages=("$@")
[ ${#stages[@]} -gt 0 ] || stages=(format main asan tsan fuzz)
for s in "${stages[@]}"; do
    case $s in
    format | main | asan | tsan | fuzz) ;;
    *) die "unknown stage '$s' (stages: format main asan tsan fuzz)" ;;
    esac
done
# The times also when a stage fails: that one is marked, and the exit code kept.
trap 'status=$?; printTimes; exit $status' EXIT
for s in "${stages[@]}"; do
    case $s in
    format) stageFormat ;;
    main) stageMain ;;
    asan) stageAsan ;;
    tsan) stageTsan ;;
    fuzz) stageFuzz ;;
    esac
done
