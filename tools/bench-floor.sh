#!/bin/sh
# Builds the bare SDL2 + GLES3 floor program into build/ and runs it at a portrait phone
# size, to set beside bench_bench_render's BM_DrawLitMesh1080x1920 figure.
# Usage: tools/bench-floor.sh [width height frames]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
src=/work/shared/tools/gl-floor.cpp
out="$root/build/gl-floor"
mkdir -p "$root/build"
# The build line the floor program documents: g++ -O2 gl-floor.cpp $(sdl2-config --cflags --libs) -lGLESv2
g++ -O2 "$src" $(sdl2-config --cflags --libs) -lGLESv2 -o "$out"
SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}" "$out" "${1:-1080}" "${2:-1920}" "${3:-60}"
