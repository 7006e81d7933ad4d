#!/usr/bin/env bash
# tools/check-layers.sh on small made-up trees: a tree whose includes all point down
# passes, and each kind of broken include is caught and named.
set -uo pipefail
CHECK="$(cd "$(dirname "$0")/../.." && pwd)/tools/check-layers.sh"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0

# A sound tree: every layer, two engine modules (render uses core), the frame on top, two
# game folders (face uses core, and holds a pointer to the hub), content looks the hub up.
make_tree() {
  rm -rf "$work/tree"
  mkdir -p "$work/tree"/{app,content,game/core,game/face,engine/core,engine/render,engine/physics,engine/anim,platform/sdl}
  cd "$work/tree"
  echo '#include "content/scene.h"' >app/main.cpp
  echo '#include "platform/sdl/SdlPlatform.h"' >>app/main.cpp
  echo '#include "game/core/thing.h"' >content/scene.h
  echo '#include "engine/render/mesh.h"' >game/core/thing.h
  echo 'class GameManagerScript;' >game/core/GameManagerScript.h
  echo 'GameManagerScript* findHub();' >>game/core/GameManagerScript.h
  echo '#include "game/core/GameManagerScript.h"' >game/core/GameManagerScript.cpp
  echo '#include "game/core/thing.h"' >game/face/look.h
  echo 'struct Look { GameManagerScript* hub; };' >>game/face/look.h
  echo '#include "game/face/look.h"' >game/face/look.cpp
  echo '#include "game/core/GameManagerScript.h"' >content/scene.cpp
  echo 'GameManagerScript* h = findHub();' >>content/scene.cpp
  echo '#include "engine/core/world.h"' >engine/render/mesh.h
  echo '#include "engine/physics/ray.h"' >>engine/render/mesh.h
  echo '#include "engine/core/world.h"' >engine/physics/ray.h
  echo '#include "engine/render/mesh.h"' >engine/anim/clip.h
  echo '#include "platform/platform.h"' >engine/core/world.h
  echo '#include "engine/render/mesh.h"' >engine/frame.cpp
  echo '#include <SDL.h>' >platform/sdl/SdlPlatform.cpp
  echo '#include <vector>' >platform/platform.h
  cd - >/dev/null
}

# case name | module pairs allowed to loop | game folder pairs allowed (";" between
#   pairs; "" = the tree's own "face core") | file to add a line to | the line |
#   text the report must hold ("" = passes)
cases=(
  "sound tree||||| "
  "engine includes game|||engine/core/world.h|#include \"game/core/thing.h\"|engine/ includes \"game/core/thing.h\", a layer above it"
  "platform includes engine|||platform/platform.h|#include \"engine/core/world.h\"|platform/ includes \"engine/core/world.h\""
  "game includes content|||game/core/thing.h|#include \"content/scene.h\"|game/ includes \"content/scene.h\""
  "two modules in a loop|||engine/physics/ray.h|#include \"engine/render/mesh.h\"|engine modules include each other in a loop"
  "a loop of three|||engine/physics/ray.h|#include \"engine/anim/clip.h\"|engine/anim includes engine/render"
  "a module includes the frame|||engine/physics/ray.h|#include \"engine/engine.h\"|the frame above every module"
  "game includes a backend|||game/core/thing.h|#include \"platform/sdl/SdlPlatform.h\"|backends are chosen in app/"
  "SDL outside platform/sdl|||engine/render/mesh.h|#include <SDL.h>|only platform/sdl sees SDL"
  "an include without its folder|||game/core/thing.h|#include \"thing2.h\"|without its folder"
  "an allowed pair may loop|physics render||engine/physics/ray.h|#include \"engine/render/mesh.h\"| "
  "an allowed pair that is not used|physics render|||| is no longer used; remove it"
  "a new include between game folders|||game/core/thing.h|#include \"game/face/look.h\"|game/core includes \"game/face/look.h\", a game/face include not in GAME_FOLDER_EDGES"
  "a listed game folder pair may be included||face core;core face|game/core/thing.h|#include \"game/face/look.h\"| "
  "a game folder pair that is not used||face core;core face||| the game folder pair \"core face\" is no longer used"
  "the hub's header where the hub is not used|||game/core/thing.h|#include \"game/core/GameManagerScript.h\"|includes the hub's header \"game/core/GameManagerScript.h\" but never uses the hub"
  "the hub's header where a member points at the hub|||game/face/look.cpp|#include \"game/core/GameManagerScript.h\"| "
)
for c in "${cases[@]}"; do
  IFS='|' read -r name allowed game_pairs file line want <<<"$c"
  want="${want# }"
  game_pairs="$(tr ';' '\n' <<<"${game_pairs:-face core}")"
  make_tree
  [ -n "$file" ] && echo "$line" >>"$work/tree/$file"
  out="$(MW_LAYERS_ALLOWED="$allowed" MW_GAME_EDGES_ALLOWED="$game_pairs" "$CHECK" "$work/tree" 2>&1)"
  status=$?
  if [ -z "$want" ]; then
    if [ "$status" -eq 0 ]; then echo "ok   $name"; else
      echo "FAIL $name: expected a pass, got:"
      echo "$out"
      failures=$((failures + 1))
    fi
  elif [ "$status" -eq 0 ] || ! grep -qF "$want" <<<"$out"; then
    echo "FAIL $name: expected exit 1 and \"$want\", got exit $status:"
    echo "$out"
    failures=$((failures + 1))
  else
    echo "ok   $name"
  fi
done
[ "$failures" -eq 0 ] || exit 1
