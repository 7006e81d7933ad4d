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

# The way in: the logo clip half-way, the loading screen, the selection screen.
MW_DEMO_FRAMES=95 shoot logo
MW_DEMO_FRAMES=20 shoot loading --scene LoadingScreen
MW_DEMO_FRAMES=70 shoot selection --scene CharacterSelection
MW_DEMO_FRAMES=70 shoot selection_de --scene CharacterSelection --language de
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
# The same script on every character, into OUTDIR/NAME/ (@OUT stands for that folder,
# @CHAR for the character); STILLS names what each run's screenshots end in.
play_each() {  # NAME SCRIPT STILLS
  local name="$1" script="$2" stills="$3" dir="$OUT/$1" key
  mkdir -p "$dir"
  for key in Tobrik Zefi Brambolt Wynsa Orlek Quimel; do
    sed "s#@OUT#$dir#g; s#@CHAR#$key#g" "$(dirname "$0")/demo/$script" > "$WORK/${name}_$key.jsonl"
    "$BIN" --headless --screen "${MW_DEMO_SCREEN:-540x960}" --seed 1 \
      --data-dir "$WORK/data-$name-$key" --gallery-dir "$WORK/gallery-$name-$key" \
      --input "$WORK/${name}_$key.jsonl" --log "$dir/$key.log" --character "$key"
    echo "demo: $dir/$key$stills"
  done
}
# A character chosen: the loading overlay half faded in over the selection.
play overlay_fade overlay_fade.jsonl --scene CharacterSelection
play grimace grimace.jsonl --character Tobrik
# The four mouth shapes pulled directly on the face, each with its glow showing.
play mouth_corners mouth_corners.jsonl --character Zefi
play mouth_smile mouth_smile.jsonl --character Tobrik
play mouth_grin mouth_grin.jsonl --character Wynsa
# The matching challenge: the target in its corner and big, a perfect match with its burst, a half match.
play challenge challenge.jsonl --character Tobrik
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
play_each makeup makeup_face.jsonl _painted.png
play hair hair.jsonl --character Tobrik
# The undo button of each workshop, before and after a tap: a stroke, a pull and a
# random grimace, a dye (files undo_*.png).
play undo undo.jsonl --character Tobrik
# The makeup lamp lit on the face; the shower rinsing a cap of bubbles off the hair.
play lamp lamp.jsonl --character Zefi
play shower shower.jsonl --character Tobrik
# Each workshop after its tools slid in, one still in the middle of a slide, the selfie mode.
play workshops workshops.jsonl --character Brambolt --fake-camera front:640x480
# The pose workshop: every background, the selfie mode with the fake front camera, and
# the explanation panel in English and German.
play pose pose.jsonl --character Tobrik --fake-camera front:640x480
# The photo outside and inside the selfie mode in the editor, the share's "saved", and the
# gallery folder the photos went to.
play photo photo.jsonl --character Tobrik --fake-camera front:640x480 --clock 2026-03-05T14:07:09
ls -l "$WORK/gallery-photo/Tobrik Mugwrinkle" > "$OUT/photo_gallery.txt"
echo "demo: $OUT/photo_gallery.txt"
# The label on a photo, typed, coloured, moved, scaled and turned, then shared: in the
# English and the German interface (@LANG: "" and "_de").
for lang in en de; do
  suffix=""; [ "$lang" = en ] || suffix="_$lang"
  sed "s#@LANG#$suffix#g; s#@OUT#$OUT#g" "$(dirname "$0")/demo/photo_label.jsonl" > "$WORK/photo_label_$lang.jsonl"
  "$BIN" --headless --screen "${MW_DEMO_SCREEN:-540x960}" --seed 1 --language "$lang" \
    --data-dir "$WORK/data-photo-label-$lang" --gallery-dir "$WORK/gallery-photo-label-$lang" \
    --input "$WORK/photo_label_$lang.jsonl" --dump "$OUT/photo_label$suffix.json" --log "$OUT/photo_label$suffix.log" \
    --character Tobrik --clock 2026-03-05T14:07:09
  echo "demo: $OUT/photo_label$suffix.png (and _typing, _shared)"
done
# The sticker editor: the menu, each folder open, a photo decorated with five stickers of
# different folders, turned and scaled, and its share.
play stickers stickers.jsonl --character Tobrik --clock 2026-03-05T14:07:09
play pose_rotated pose_rotated.jsonl --character Wynsa --fake-camera front:480x640:270
for lang in en de; do
  sed "s#@OUT#$OUT#g; s#@LANG#$lang#g" "$(dirname "$0")/demo/pose_panel.jsonl" > "$WORK/pose_panel_$lang.jsonl"
  "$BIN" --headless --screen "${MW_DEMO_SCREEN:-540x960}" --seed 1 --language "$lang" \
    --data-dir "$WORK/data-pose_panel_$lang" --gallery-dir "$WORK/gallery-pose_panel_$lang" \
    --input "$WORK/pose_panel_$lang.jsonl" --log "$OUT/pose_panel_$lang.log" --character Zefi
  echo "demo: $OUT/pose_panel_$lang.png"
done
# The options panel in all four languages, the credits, the rate-us panel, the grown-up check.
play options options.jsonl --character Wynsa
# The random-grimace cord half-way down; the background cord at the bottom of its band.
play cords cords.jsonl --character Zefi
# Each character: bubbles on, three hair colours, the pose view (files hair/KEY_*.png).
play_each hair hair_colours.jsonl "_{bubbles,blue,ginger,rainbow,pose}.png"
# A debug run: the frame-rate meter over the character scene, with the debug lines
# (after its second measurement); and one at 20 frames a second, where it turns red and
# the device check falls back to the low-polygon head.
MW_DEMO_FRAMES=60 shoot debug_meter --character Wynsa --debug
MW_DEMO_FRAMES=40 shoot debug_meter_slow --character Wynsa --debug --fixed-dt 0.05
# One character's high- and low-polygon heads, by the memory the device reports, side by side.
shoot head_high --character Zefi --memory-mb 4096
shoot head_low --character Zefi --memory-mb 1500
python3 "$(dirname "$0")/side_by_side.py" "$OUT/heads_high_low.png" "$OUT/head_high.png" "$OUT/head_low.png"
echo "demo: $OUT/heads_high_low.png"
# The debug scene's three camera steps, the light sensor reading 312.5 lux.
play debug_scene debug_scene.jsonl --scene DebugScene --light-lux 312.5
# Every workshop at each screen size of the layout check, on one contact sheet: a row per
# size (540x960, 720x1280, 1080x1920, 1080x2400, 768x1024, 1200x1920), the makeup,
# grimace, hair and pose workshops left to right (stills in OUTDIR/sizes/WxH/).
SHEET="$(dirname "$BIN")/mugwrinkle-contact-sheet"
pics=()
for size in 540x960 720x1280 1080x1920 1080x2400 768x1024 1200x1920; do
  dir="$OUT/sizes/$size"
  mkdir -p "$dir"
  sed "s#@OUT#$dir#g" "$(dirname "$0")/demo/workshops.jsonl" > "$WORK/sizes_$size.jsonl"
  "$BIN" --headless --screen "$size" --seed 1 --data-dir "$WORK/data-sizes-$size" \
    --gallery-dir "$WORK/gallery-sizes-$size" --input "$WORK/sizes_$size.jsonl" \
    --log "$dir/run.log" --character Brambolt --frames 222
  for w in 0_makeup 1_grimace 2_hair 3_pose; do pics+=("$dir/workshop_$w.png"); done
  echo "demo: $dir/workshop_*.png"
done
"$SHEET" "$OUT/contact_sheet.png" 480 4 "${pics[@]}"
