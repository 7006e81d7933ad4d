#!/usr/bin/env bash
# Headless demo: renders screenshots (and a state dump) of the game into OUTDIR.
#   tools/demo.sh BIN OUTDIR
# Each `shoot NAME [flags…]` runs the binary offscreen for a few frames and keeps the
# last drawn frame as OUTDIR/NAME.png. Every character scene is shot in turn.
set -euo pipefail
if [ $# -ne 2 ]; then
  echo "usage: tools/demo.sh BIN OUTDIR" >&2
  exit 2
fi
BIN="$1"
OUT="$2"
mkdir -p "$OUT"
OUT="$(cd "$OUT" && pwd)"
WORK="$(mktemp -d "${TMPDIR:-/tmp}/mugwrinkle-demo.XXXXXX")"
trap 'rm -rf "$WORK"' EXIT
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}"

shoot() {  # NAME [flags…]
  local name="$1"; shift
  local frames="${MW_DEMO_FRAMES:-30}"
  printf '{"at": %d, "screenshot": "%s"}\n' "$frames" "$OUT/$name.png" > "$WORK/$name.jsonl"
  "$BIN" --headless --screen "${MW_DEMO_SCREEN:-540x960}" --seed 1 \
    --data-dir "$WORK/data-$name" --gallery-dir "$WORK/gallery-$name" \
    --input "$WORK/$name.jsonl" --dump "$OUT/$name.json" --log "$OUT/$name.log" "$@"
  echo "demo: $OUT/$name.png"
}

shoot start
for key in Tobrik Zefi Brambolt Wynsa Orlek Quimel; do
  shoot "character_$key" --character "$key"
done

# A few moments of play, from scripts in tools/demo/ (@OUT stands for the output folder).
play() {  # NAME SCRIPT [flags…]
  local name="$1" script="$2"; shift 2
  sed "s#@OUT#$OUT#g" "$(dirname "$0")/demo/$script" > "$WORK/$name.jsonl"
  "$BIN" --headless --screen "${MW_DEMO_SCREEN:-540x960}" --seed 1 \
    --data-dir "$WORK/data-$name" --gallery-dir "$WORK/gallery-$name" \
    --input "$WORK/$name.jsonl" --dump "$OUT/$name.json" --log "$OUT/$name.log" "$@"
  echo "demo: $OUT/$name (screenshots named in tools/demo/$script)"
}
play grimace grimace.jsonl --character Tobrik
# The four mouth shapes pulled directly on the face, each with its glow showing.
play mouth_corners mouth_corners.jsonl --character Zefi
play mouth_smile mouth_smile.jsonl --character Tobrik
play mouth_grin mouth_grin.jsonl --character Wynsa
play mouth_zigzag mouth_zigzag.jsonl --character Orlek
# A random grimace on each character, thrown with the key P in the grimace workshop.
for key in Tobrik Zefi Brambolt Wynsa Orlek Quimel; do
  sed "s#@CHAR#$key#g" "$(dirname "$0")/demo/random_grimace.jsonl" > "$WORK/random_grimace_$key.src.jsonl"
  sed "s#@OUT#$OUT#g" "$WORK/random_grimace_$key.src.jsonl" > "$WORK/random_grimace_$key.jsonl"
  "$BIN" --headless --screen "${MW_DEMO_SCREEN:-540x960}" --seed 1 \
    --data-dir "$WORK/data-random_grimace_$key" --gallery-dir "$WORK/gallery-random_grimace_$key" \
    --input "$WORK/random_grimace_$key.jsonl" --dump "$OUT/random_grimace_$key.json" \
    --log "$OUT/random_grimace_$key.log" --character "$key"
  echo "demo: $OUT/random_grimace_$key.png"
done
# Each character's painted face: a big pink blush, a middle purple stripe with a sponged
# gap, a small black moustache, a middle cyan zigzag (files makeup/KEY_painted.png).
mkdir -p "$OUT/makeup"
for key in Tobrik Zefi Brambolt Wynsa Orlek Quimel; do
  sed "s#@OUT#$OUT/makeup#g; s#@CHAR#$key#g" "$(dirname "$0")/demo/makeup_face.jsonl" > "$WORK/makeup_$key.jsonl"
  "$BIN" --headless --screen "${MW_DEMO_SCREEN:-540x960}" --seed 1 \
    --data-dir "$WORK/data-makeup-$key" --gallery-dir "$WORK/gallery-makeup-$key" \
    --input "$WORK/makeup_$key.jsonl" --log "$OUT/makeup/$key.log" --character "$key"
  echo "demo: $OUT/makeup/${key}_painted.png"
done
play hair hair.jsonl --character Tobrik
# The makeup lamp lit on the face; the shower rinsing a cap of bubbles off the hair.
play lamp lamp.jsonl --character Zefi
play shower shower.jsonl --character Tobrik
# Each workshop after its tools slid in, one still in the middle of a slide, the selfie mode.
play workshops workshops.jsonl --character Brambolt
# Each character: bubbles on, three hair colours, the pose view (files hair/KEY_*.png).
mkdir -p "$OUT/hair"
for key in Tobrik Zefi Brambolt Wynsa Orlek Quimel; do
  sed "s#@OUT#$OUT/hair#g; s#@CHAR#$key#g" "$(dirname "$0")/demo/hair_colours.jsonl" > "$WORK/hair_$key.jsonl"
  "$BIN" --headless --screen "${MW_DEMO_SCREEN:-540x960}" --seed 1 \
    --data-dir "$WORK/data-hair-$key" --gallery-dir "$WORK/gallery-hair-$key" \
    --input "$WORK/hair_$key.jsonl" --log "$OUT/hair/$key.log" --character "$key"
  echo "demo: $OUT/hair/${key}_{bubbles,blue,ginger,rainbow,pose}.png"
done
