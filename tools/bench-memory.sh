#!/bin/sh
# Peak resident memory of a headless run of every character at full size: FRAMES frames
# (600) at 1080x1920 from a fresh data folder (nothing cached, the heaviest start), the
# workshops visited in turn (makeup, grimace, hair, pose, back to makeup), each
# character's peak printed beside the budget (150 MB), and whether all stayed under it.
# Usage: tools/bench-memory.sh [game binary] [frames] [characters…]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
bin="${1:-$root/build/release/mugwrinkle}"
frames="${2:-600}"
[ $# -ge 2 ] && shift 2 || shift $#
characters="${*:-Tobrik Zefi Brambolt Wynsa Orlek Quimel}"
budget_mb=150
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# A workshop every 120 frames (the camera's glide and the tools' slides end well within).
step=$((frames / 5))
{
  printf '{"at": %d, "click": "NextWorkShopButton"}\n' "$step" $((step * 2)) $((step * 3))
  printf '{"at": %d, "invoke": "MenusAnimationsManager.GoToWorkShop", "args": [0]}\n' $((step * 4))
} >"$tmp/visit.jsonl"
echo "memory (peak resident MB, $frames frames at 1080x1920, cold start, every workshop; budget $budget_mb MB)"
over=0
for key in $characters; do
  rm -rf "$tmp/data"
  # GNU time's %M: the largest resident set of the run, in KB.
  kb=$(/usr/bin/time -f '%M' -o "$tmp/peak" "$bin" --headless --screen 1080x1920 --character "$key" \
         --frames "$frames" --input "$tmp/visit.jsonl" --data-dir "$tmp/data" --gallery-dir "$tmp/gallery" \
         --log "$tmp/log.txt" >/dev/null && tail -n 1 "$tmp/peak") || {
    echo "memory $key: the run failed (log: $(tail -n 3 "$tmp/log.txt" | tr '\n' ' '))"
    over=1
    continue
  }
  awk -v k="$key" -v kb="$kb" -v b="$budget_mb" 'BEGIN {
    mb = kb / 1024; printf "memory %-9s %6.1f MB  %s\n", k, mb, (mb <= b ? "ok" : "OVER the budget") }'
  [ "$kb" -le $((budget_mb * 1024)) ] || over=1
done
[ "$over" -eq 0 ] && echo "memory: every character at or under $budget_mb MB" || echo "memory: over the budget"
