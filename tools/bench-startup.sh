#!/bin/sh
# Start-up to the first presented frame at 1080x1920 headless, beside the bare SDL2 +
# GLES3 floor program's first frame in the same run: cold (a fresh data folder, nothing
# cached) and warm (the folder a cold start left), RUNS times each, for the logo scene
# (where a run starts: the clip opened and its first picture shown), the character
# selection started directly (its six heads drawn) and a character scene.
# Usage: tools/bench-startup.sh [game binary] [runs]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
bin="${1:-$root/build/release/mugwrinkle}"
runs="${2:-3}"
floor=$("$root/tools/bench-floor.sh" --path)
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
game() {  # $1 = scene, $2 = data folder; prints the ms to the first frame
  "$bin" --headless --scene "$1" --screen 1080x1920 --frames 1 --data-dir "$2" --startup-profile \
    --log "$tmp/log.txt" | sed -n 's/^startup: to first frame *\([0-9.]*\) ms$/\1/p'
}
echo "startup (ms to the first presented frame at 1080x1920; floor = gl-floor's first frame, same run)"
for scene in Logo CharacterSelection Tobrik; do
  i=1
  while [ "$i" -le "$runs" ]; do
    f=$("$floor" 1080 1920 1 | sed -n 's/.*first_frame_ms \([0-9.]*\).*/\1/p')
    rm -rf "$tmp/data"
    c=$(game "$scene" "$tmp/data")
    w=$(game "$scene" "$tmp/data")
    awk -v s="$scene" -v i="$i" -v f="$f" -v c="$c" -v w="$w" 'BEGIN {
      printf "startup %-18s run %d: floor %6.1f  cold %6.1f (%.2fx, floor %+6.1f)  warm %6.1f (%.2fx, floor %+6.1f)\n",
             s, i, f, c, c / f, c - f, w, w / f, w - f }'
    i=$((i + 1))
  done
done
