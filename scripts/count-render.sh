#!/usr/bin/env bash
# Counts the instructions a frame of a window scene costs, by part:
#
#     scripts/count-render.sh PROJECT [FROM TO] [crindle options]
#
# Frame rates on a machine whose cores are shared with other guests vary by up to a half from
# one minute to the next, too much to tell a change of a few per cent; two counts of one build
# agree within a few per cent (not to the instruction), and a count cannot see what an
# instruction costs (a vector gather is one), so time what a count favours. This runs the Release
# `crindle` of build-bench/ (`make bench-render` builds it) under valgrind's callgrind twice, for
# FROM and for TO frames (30 and 46 unless given), with Mesa's software rasteriser drawing on the
# main thread (LP_NUM_THREADS=0, so no thread waits or spins) and its shader cache off (both runs
# compile the same shaders), and prints the difference per frame: the driver's own code (vertex
# set-up, binning, rasterising), the shaders it compiled, the game, and the rest. Start FROM past
# the frames where the driver still compiles shader variants (the "shader compiler" line then
# shows nothing). A run takes a few minutes. CRINDLE_GAME=path counts another build of the game
# (to compare two).
set -euo pipefail
# shellcheck source=scripts/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

[ $# -ge 1 ] || die "usage: scripts/count-render.sh PROJECT [FROM TO] [crindle options]"
project=$1
shift
from=30 to=46
if [ $# -ge 2 ] && [[ $1 =~ ^[0-9]+$ ]] && [[ $2 =~ ^[0-9]+$ ]]; then
    from=$1 to=$2
    shift 2
fi
[ "$to" -gt "$from" ] || die "TO must be more frames than FROM"
for tool in valgrind xvfb-run python3; do
    command -v "$tool" >/dev/null || die "$tool is missing"
done
game=${CRINDLE_GAME:-$CRINDLE_ROOT/build-bench/app/crindle}
[ -x "$game" ] || die "no $game: run make bench-render first"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One run of N frames; callgrind writes one file per process (the largest is the game's).
run() {
    local frames=$1
    shift
    LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=llvmpipe LP_NUM_THREADS=0 MESA_SHADER_CACHE_DISABLE=true \
        xvfb-run -a -s "-screen 0 1280x720x24" \
        valgrind --tool=callgrind --callgrind-out-file="$work/$frames.%p" \
        "$game" --project "$project" --data-dir "$CRINDLE_ROOT/build-bench/render/data" \
        --size 1280x720 --frames "$frames" --uncapped --step 0.0166667 "$@" >"$work/$frames.log" 2>&1 ||
        { cat "$work/$frames.log" >&2; die "the run of $frames frames failed"; }
}
say "counting frames $from to $to of $project"
run "$from" "$@" &
first=$!
# xvfb-run -a picks a free display; give the first one time to take its own.
sleep 2
run "$to" "$@"
wait "$first"

python3 - "$work" "$from" "$to" "$(basename "$game")" <<'PY'
import glob, os, re, sys

work, start, end, game = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]

def part(name):
    base = os.path.basename(name)
    if base == game: return "the game"
    if base.startswith("swrast_dri"): return "the driver's own code"
    if base.startswith("libLLVM"): return "shader compiler"
    if name in ("???", ""): return "shaders (compiled by the driver)"
    return "libraries"

def totals(frames):
    path = max(glob.glob(f"{work}/{frames}.*[0-9]"), key=os.path.getsize)
    names, out, current, skip = {}, {}, None, False
    define = re.compile(r"^c?ob=\((\d+)\)(?: (.*))?$")
    for line in open(path, errors="replace"):
        m = define.match(line.rstrip("\n"))
        if m:
            if m.group(2) is not None: names[m.group(1)] = m.group(2)
            if line.startswith("ob="): current = m.group(1)
            continue
        if line.startswith("calls="):
            skip = True  # the next cost line is the call's, counted where it is spent
            continue
        if line[:1].isdigit() or line[:1] in "+-*":
            if skip:
                skip = False
                continue
            fields = line.split()
            if len(fields) >= 2 and current is not None:
                out[current] = out.get(current, 0) + int(fields[1])
    parts = {}
    for key, count in out.items():
        p = part(names.get(key, "???"))
        parts[p] = parts.get(p, 0) + count
    return parts

a, b = totals(start), totals(end)
frames = end - start
rows = sorted(((b.get(k, 0) - a.get(k, 0)) / frames / 1e6, k) for k in set(a) | set(b))
total = sum(v for v, _ in rows)
print(f"instructions a frame over frames {start} to {end}: {total:.1f} M")
for v, k in reversed(rows):
    print(f"  {v:8.1f} M  {100 * v / total:5.1f} %  {k}")
PY
