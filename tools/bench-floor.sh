#!/bin/sh
# Builds the bare SDL2 + GLES3 floor program into build/ and runs it at a portrait phone
# size, to set beside bench_bench_render's BM_DrawLitMesh1080x1920 figure. With --path it
# only makes sure the program is built (again when its source is newer) and prints where
# it is, for the benchmarks that time it beside their own figures.
# Usage: tools/bench-floor.sh [width height frames]
#        tools/bench-floor.sh --path
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
src=/work/shared/tools/gl-floor.cpp
out="$root/build/gl-floor"
mkdir -p "$root/build"
if [ ! -x "$out" ] || [ "$src" -nt "$out" ] || [ "${1:-}" != "--path" ]; then
  # The build line the floor program documents: g++ -O2 gl-floor.cpp $(sdl2-config --cflags --libs) -lGLESv2
  g++ -O2 "$src" $(sdl2-config --cflags --libs) -lGLESv2 -o "$out"
fi
if [ "${1:-}" = "--path" ]; then echo "$out"; exit 0; fi
SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}" "$out" "${1:-1080}" "${2:-1920}" "${3:-60}"
