#!/usr/bin/env bash
# The window renderer's benchmark: the room of N props (N = 200, 1,000, 5,000; written by
# bench/render/make_room.py, which checks its props against the known sums) and the game's level
# (the family house), each drawn by `crindle --fps --uncapped --step 1/60` at 1280x720 for 125
# frames on Mesa's software rasteriser under Xvfb, with Xvfb and the game pinned to two cores
# (taskset -c 0,1: llvmpipe sizes its threads from the affinity). Each is run RUNS times (3
# unless set) in fresh processes; the table gives the median frame rate over frames 30-119 and
# the draw calls, triangles and peak memory of that run. The game is the Release build in
# build-bench/.
set -euo pipefail
# shellcheck source=scripts/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
cd "$CRINDLE_ROOT"

for tool in Xvfb xvfb-run taskset python3; do
    command -v "$tool" >/dev/null || { echo "bench-render: $tool is missing (make deps installs it)"; exit 1; }
done
dir=build-bench
configureDir "$dir" -DCMAKE_BUILD_TYPE=Release -DCRINDLE_BENCH=ON -DCRINDLE_TESTS=OFF
buildDir "$dir" crindle
work="$dir/render"
mkdir -p "$work"
runs=${RUNS:-3}

# One run: "<fps> <draw calls> <triangles> <peak MB>".
measure() {
    local project=$1 out
    out=$(LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=llvmpipe timeout 300 taskset -c 0,1 \
        xvfb-run -a -s "-screen 0 1280x720x24" \
        "$dir/app/crindle" --project "$project" --data-dir "$work/data" --size 1280x720 \
        --frames 125 --fps --uncapped --step 0.0166667 2>&1) || { echo "$out" >&2; return 1; }
    local fps calls
    fps=$(sed -n 's/^fps: frames 30-119 \([0-9.]*\) fps$/\1/p' <<<"$out")
    calls=$(sed -n 's/^fps: per frame \([0-9]*\) draw calls, \([0-9]*\) triangles; peak memory \([0-9]*\) MB$/\1 \2 \3/p' <<<"$out")
    [ -n "$fps" ] && [ -n "$calls" ] || { echo "$out" >&2; return 1; }
    echo "$fps $calls"
}

# The median run of RUNS, by frame rate.
median() {
    local project=$1 i
    for ((i = 0; i < runs; i++)); do measure "$project"; done | sort -n | sed -n "$(((runs + 1) / 2))p"
}

say "the room, checked against the known sums"
python3 bench/render/make_room.py --check
rows=()
for n in 200 1000 5000; do
    python3 bench/render/make_room.py "$n" "$work/room-$n" >/dev/null
    read -r fps calls tris mem < <(median "$work/room-$n/project.json")
    rows+=("| room, N = $n | $fps | $calls | $tris | $mem |")
done
python3 bench/render/make_room.py --level "$work/level"
read -r fps calls tris mem < <(median "$work/level/project.json")
rows+=("| the family house | $fps | $calls | $tris | $mem |")

say "median of $runs runs each, load average $(cut -d' ' -f1-3 /proc/loadavg)"
echo "| scene | fps (frames 30-119) | draw calls/frame | triangles/frame | peak memory MB |"
echo "|---|---:|---:|---:|---:|"
printf '%s\n' "${rows[@]}"
