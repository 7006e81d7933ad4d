// The eyebrows of a character with the blend shapes of the two eyebrow parameters,
// pushed toward the camera where the hair or the eyes would hide them.
#pragma once
#include "content/character_def.h"
#include "content/head_shape.h"
#include "engine/core/mesh.h"

namespace mw {

// Head space.
Mesh buildEyebrows(const CharacterDef& d, const HeadShape& head);

}  // namespace mw
