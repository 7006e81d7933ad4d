#!/bin/sh
# One frame of the character scene in each workshop at 1080x1920 (bench_bench_scene's
# BM_CharacterFrameRender1080x1920) beside the bare SDL2 + GLES3 floor program's lit
# 20k-triangle frame at the same size, in the same run, as ratios, RUNS times. The floor
# is timed just before and just after the workshops and the two are averaged, so a
# machine that gets busier or quieter meanwhile skews the ratio less.
# Usage: tools/bench-frame.sh [bench binary] [runs]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
bench="${1:-$root/build/release/bench/bench_bench_scene}"
runs="${2:-3}"
floor=$("$root/tools/bench-floor.sh" --path)
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}"
floor_ms() { "$floor" 1080 1920 60 | sed -n 's/.*frame_ms \([0-9.]*\).*/\1/p'; }
echo "frame (ms of one frame at 1080x1920; floor = gl-floor's frame, same run)"
i=1
while [ "$i" -le "$runs" ]; do
  f0=$(floor_ms)
  out=$("$bench" --benchmark_filter='BM_CharacterFrameRender1080x1920' --benchmark_min_time=1 --benchmark_color=false 2>/dev/null)
  f1=$(floor_ms)
  echo "$out" | awk -v i="$i" -v f0="$f0" -v f1="$f1" '
    /^mw::BM_CharacterFrameRender1080x1920/ {
      f = (f0 + f1) / 2
      printf "frame run %d: %-8s %6.1f ms  floor %5.1f (%.1f, %.1f)  %.2fx\n", i, $NF, $2, f, f0, f1, $2 / f
    }'
  i=$((i + 1))
done
