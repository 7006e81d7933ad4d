#!/usr/bin/env bash
# Checks that every #include of the game's code points down the layers
#   app → content → game → engine → platform
# and that the engine's modules (engine/core, serial, physics, render, anim, ui, audio)
# include one another without a loop; the frame (engine/*.h, engine/*.cpp) sits on top
# of them and no module includes it. Backends (platform/sdl, platform/headless) are
# chosen in app/ only, and only platform/sdl includes SDL. Between the game's folders
# (game/core, face, makeup_hair …) only the includes listed below may be, and the hub's
# header (game/core/GameManagerScript.h) is included only by files that use the hub.
#   tools/check-layers.sh [SOURCE_ROOT]
# Prints each broken include as FILE:LINE: what is wrong, and exits 1 if there is any.
set -euo pipefail
ROOT="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
cd "$ROOT"

# Module includes left out of the loop check, as "from to" (one line each). A pair
# here that no include needs any more is reported, so the list only shrinks
# (MW_LAYERS_ALLOWED replaces the list, for the checker's own tests). Empty: no loop is left.
ALLOWED_MODULE_EDGES="${MW_LAYERS_ALLOWED-}"

# Includes from one game/ folder into another, as "from to": the ones the game's code
# holds today. A pair not listed fails the check, and a listed pair that no include
# needs any more is reported, so the list only shrinks (MW_GAME_EDGES_ALLOWED replaces
# it, for the checker's own tests). Most lean on the hub (core) and on the workshop
# navigation; core reaches back into every workshop through the hub's references.
GAME_FOLDER_EDGES="${MW_GAME_EDGES_ALLOWED-core face
core makeup_hair
core navigation
core photo
core settings
core sound
core startup
face core
face navigation
face sound
face startup
makeup_hair core
makeup_hair face
makeup_hair navigation
makeup_hair sound
navigation core
navigation face
navigation makeup_hair
navigation photo
navigation settings
navigation sound
photo core
photo navigation
photo settings
photo sound
settings core
settings photo
settings sound
sound core
startup settings
startup sound}"

# The hub: a file that includes its header names it (or findHub), in itself or, for a
# source file, in its own header (a member that points at the hub).
HUB_HEADER="game/core/GameManagerScript.h"
HUB_NAMES='GameManagerScript|findHub|Sc_GameManager'

layer_rank() {  # higher may include lower or equal
  case "$1" in
    app) echo 5 ;; content) echo 4 ;; game) echo 3 ;; engine) echo 2 ;; platform) echo 1 ;;
    *) echo 0 ;;
  esac
}

# The engine module of a path under engine/: core, render, … or "frame" for engine/*.
engine_module() {
  local rest="${1#engine/}"
  case "$rest" in
    */*) echo "${rest%%/*}" ;;
    *) echo frame ;;
  esac
}

problems=0
report() {
  echo "$1"
  problems=$((problems + 1))
}
edges_file="$(mktemp)"
game_edges_file="$(mktemp)"
trap 'rm -f "$edges_file" "$game_edges_file"' EXIT

# Whether FILE names the hub anywhere but on its include lines.
names_hub() {
  [ -f "$1" ] && awk -v re="$HUB_NAMES" '!/^[[:space:]]*#[[:space:]]*include/ && $0 ~ re { found = 1; exit }
                        END { exit !found }' "$1"
}

# FILE:LINE:TARGET for every quoted include, and FILE:LINE:<TARGET> for angle ones.
while IFS= read -r hit; do
  file="${hit%%:*}"
  rest="${hit#*:}"
  line="${rest%%:*}"
  text="${rest#*:}"
  if [[ "$text" =~ \#[[:space:]]*include[[:space:]]*\"([^\"]+)\" ]]; then
    target="${BASH_REMATCH[1]}"
  elif [[ "$text" =~ \#[[:space:]]*include[[:space:]]*\<([^\>]+)\> ]]; then
    target="<${BASH_REMATCH[1]}>"
    case "$target" in
      "<SDL"*) [[ "$file" == platform/sdl/* ]] || report "$file:$line: includes $target (only platform/sdl sees SDL)" ;;
    esac
    continue
  else
    continue
  fi
  from_layer="${file%%/*}"
  to_layer="${target%%/*}"
  if [[ "$target" != */* ]]; then
    report "$file:$line: includes \"$target\" without its folder (the source root is the include root)"
    continue
  fi
  to_rank="$(layer_rank "$to_layer")"
  [ "$to_rank" -eq 0 ] && continue  # not one of ours (tests/support is for tests only)
  if [ "$to_rank" -gt "$(layer_rank "$from_layer")" ]; then
    report "$file:$line: $from_layer/ includes \"$target\", a layer above it"
    continue
  fi
  case "$target" in
    platform/sdl/* | platform/headless/*)
      if [ "$from_layer" != app ] && [ "${target%/*}" != "${file%/*}" ]; then
        report "$file:$line: includes the backend \"$target\" (backends are chosen in app/)"
      fi ;;
  esac
  if [ "$target" = "$HUB_HEADER" ] && [ "$file" != "${HUB_HEADER%.h}.cpp" ]; then
    names_hub "$file" || { [[ "$file" == *.cpp ]] && names_hub "${file%.cpp}.h"; } ||
      report "$file:$line: includes the hub's header \"$target\" but never uses the hub"
  fi
  if [ "$from_layer" = game ] && [ "$to_layer" = game ]; then
    from_dir="${file#game/}"
    to_dir="${target#game/}"
    from_dir="${from_dir%%/*}"
    to_dir="${to_dir%%/*}"
    if [ "$from_dir" != "$to_dir" ] && [[ "$file" == game/*/* ]] && [[ "$target" == game/*/* ]]; then
      echo "$from_dir $to_dir $file:$line" >>"$game_edges_file"
      grep -qxF "$from_dir $to_dir" <<<"$GAME_FOLDER_EDGES" ||
        report "$file:$line: game/$from_dir includes \"$target\", a game/$to_dir include not in GAME_FOLDER_EDGES (tools/check-layers.sh)"
    fi
  fi
  if [ "$from_layer" = engine ] && [ "$to_layer" = engine ]; then
    from_mod="$(engine_module "$file")"
    to_mod="$(engine_module "$target")"
    if [ "$to_mod" = frame ] && [ "$from_mod" != frame ]; then
      report "$file:$line: engine/$from_mod includes \"$target\", the frame above every module"
    elif [ "$from_mod" != "$to_mod" ] && [ "$from_mod" != frame ]; then
      echo "$from_mod $to_mod $file:$line" >>"$edges_file"
    fi
  fi
done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include' app content game engine platform \
           --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.inl' | LC_ALL=C sort)

# Loops between engine modules: tsort names the modules on a cycle.
allowed() {
  [ -n "$ALLOWED_MODULE_EDGES" ] && grep -qxF "$1 $2" <<<"$ALLOWED_MODULE_EDGES"
}
graph="$(while read -r a b _; do allowed "$a" "$b" || echo "$a $b"; done <"$edges_file" | sort -u)"
if [ -n "$graph" ]; then
  loop="$(tsort <<<"$graph" 2>&1 >/dev/null | sed -n 's/^tsort: //p' | grep -v 'input contains a loop' || true)"
  if [ -n "$loop" ]; then
    mods="$(tr '\n' ' ' <<<"$loop")"
    report "engine modules include each other in a loop: $mods"
    for m in $loop; do
      while read -r a b where; do
        allowed "$a" "$b" && continue
        grep -qxF "$b" <<<"$loop" && [ "$a" = "$m" ] && echo "  $where: engine/$a includes engine/$b"
      done <"$edges_file"
    done
  fi
fi

# Allowed pairs that no include needs any more are reported too, so the list shrinks.
while read -r a b; do
  [ -z "$a" ] && continue
  grep -q "^$a $b " "$edges_file" || report "tools/check-layers.sh: the allowed pair \"$a $b\" is no longer used; remove it"
done <<<"$ALLOWED_MODULE_EDGES"

while read -r a b; do
  [ -z "$a" ] && continue
  grep -q "^$a $b " "$game_edges_file" || report "tools/check-layers.sh: the game folder pair \"$a $b\" is no longer used; remove it from GAME_FOLDER_EDGES"
done <<<"$GAME_FOLDER_EDGES"

if [ "$problems" -gt 0 ]; then
  echo "check-layers: $problems broken include rule(s)"
  exit 1
fi
echo "check-layers: every include points down (app > content > game > engine > platform), engine modules form no loop, game folders include only the listed pairs, the hub's header only where the hub is used"
