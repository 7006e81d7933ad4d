#!/usr/bin/env bash
# Peak resident memory of the game at 1080x1920 headless through ten photos in a row:
# each one taken with the pose workshop's camera button, shared from the editor, the editor closed. The
# peak (VmHWM) is read from /proc while the game runs, the last reading a few frames
# before it ends; the gallery and share folders are listed to show every file came.
# Usage: tools/bench-photo-memory.sh [game binary] [photos]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin="${1:-$root/build/release/mugwrinkle}"
photos="${2:-10}"
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# run N: the peak resident kB of a run with N photos, its gallery file count, its failures
run() {
  local n="$1" script="$tmp/photos$1.jsonl" at=80 i
  {
    echo '{"at": 1, "answer": {"permission": "android.permission.CAMERA", "with": "granted"}}'
    echo '{"at": 1, "answer": {"permission": "android.permission.WRITE_EXTERNAL_STORAGE", "with": "granted"}}'
    echo '{"at": 1, "invoke": "MenusAnimationsManager.GoToWorkShop", "args": [3]}'
    for ((i = 0; i < n; i++)); do
      echo "{\"at\": $at, \"click\": \"CameraBtn\"}"
      echo "{\"at\": $((at + 20)), \"click\": \"ShareBtn\"}"
      echo "{\"at\": $((at + 45)), \"click\": \"CancelBtn\"}"
      at=$((at + 100))
    done
  } > "$script"
  "$bin" --headless --character Tobrik --screen 1080x1920 --seed 1 --frames $((at + 120)) --data-dir "$tmp/data$n" \
    --gallery-dir "$tmp/gallery$n" --input "$script" --log "$tmp/log$n.txt" &
  local pid=$! peak=0 hwm rc=0
  while kill -0 "$pid" 2>/dev/null; do
    hwm=$(sed -n 's/^VmHWM:[[:space:]]*\([0-9]*\) kB/\1/p' "/proc/$pid/status" 2>/dev/null || true)
    [ -n "$hwm" ] && peak=$hwm
    sleep 0.05
  done
  wait "$pid" || rc=$?
  local files fails
  files=$( (find "$tmp/gallery$n" -name '*.png' 2>/dev/null || true) | wc -l)
  fails=$(grep -c 'could not be s' "$tmp/log$n.txt" || true)
  echo "$peak $files $fails $rc"
}

read -r base _ _ brc < <(run 0)
read -r peak files fails rc < <(run "$photos")
awk -v b="$base" -v p="$peak" -v n="$photos" -v s="$files" -v f="$fails" 'BEGIN {
  printf "photo memory at 1080x1920: peak resident %.1f MB through %d photos and shares (%.1f MB without a photo; %+.1f MB); %d gallery files, %d failures\n",
         p / 1024, n, b / 1024, (p - b) / 1024, s, f }'
[ "$rc" = 0 ] && [ "$brc" = 0 ] && [ "$files" = $((2 * photos)) ] && [ "$fails" = 0 ]
