// The mouth of a character with the blend shapes of the eight mouth parameters.
#pragma once
#include "content/character_def.h"
#include "content/head_shape.h"
#include "engine/core/mesh.h"

namespace mw {

// Face-plane layout of the mouth at a pose; shared by the rest mesh and its shapes.
struct MouthPose {
  float rightUp = 0, leftUp = 0;     // mouth_x, mouth_y (corner heights)
  float spread = 0, smile = 0;       // smile_x, smile_y
  float grinLeft = 0, grinRight = 0; // grin_x, grin_y
  float crook = 0, zig = 0;          // zigzag_x, zigzag_y
};
// Head space; 20 blend shapes (two per face parameter but the eyebrows', which the
// brow mesh carries). Limits scale nothing: a shape is the full pose at a limit.
Mesh buildMouth(const CharacterDef& d, const HeadShape& head);

}  // namespace mw
