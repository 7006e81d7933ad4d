// An ear of a character by its style.
#pragma once
#include "content/character_def.h"
#include "engine/core/mesh.h"

namespace mw {

// Ear in the ear bone's frame (base at the origin, the ear reaches toward +x for the
// left ear, -x for the right one).
Mesh buildEar(const CharacterDef& d, bool left);

}  // namespace mw
