#!/usr/bin/env bash
# Checks that every #include of the game's code points down the layers
#   app → content → game → engine → platform
# and that the engine's modules (engine/core, serial, physics, render, anim, ui, audio)
# include one another without a loop; the frame (engine/*.h, engine/*.cpp) sits on top
# of them and no module includes it. Backends (platform/sdl, platform/headless) are
# chosen in app/ only, and only platform/sdl includes SDL.
#   tools/check-layers.sh [SOURCE_ROOT]
# Prints each broken include as FILE:LINE: what is wrong, and exits 1 if there is any.
set -euo pipefail
ROOT="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
cd "$ROOT"

# Module includes left out of the loop check, as "from to" (one line each). A pair
# here that no include needs any more is reported, so the list only shrinks
# (MW_LAYERS_ALLOWED replaces the list, for the checker's own tests). Empty: no loop is left.
ALLOWED_MODULE_EDGES="${MW_LAYERS_ALLOWED-}"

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
trap 'rm -f "$edges_file"' EXIT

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

if [ "$problems" -gt 0 ]; then
  echo "check-layers: $problems broken include rule(s)"
  exit 1
fi
echo "check-layers: every include points down (app > content > game > engine > platform), engine modules form no loop"
