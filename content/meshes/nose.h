// The nose of a character by its style.
#pragma once
#include "content/character_def.h"
#include "engine/core/mesh.h"

namespace mw {

// Nose in the nose bone's frame (its base at the origin, sticking out toward -z).
Mesh buildNose(const CharacterDef& d);

}  // namespace mw
