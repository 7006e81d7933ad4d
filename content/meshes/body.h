// The body of a character and its poses.
#pragma once
#include <string>
#include <vector>

#include "content/character_def.h"
#include "engine/core/mesh.h"

namespace mw {

// Body parts in their joint frames: torso (neck at the origin, hanging down), an upper
// arm and a forearm with its hand (both hanging down from the joint at the origin).
Mesh buildTorso(const CharacterDef& d);
Mesh buildUpperArm(const CharacterDef& d);
Mesh buildForearm(const CharacterDef& d);

struct BodyPose {
  std::string name;
  Vec3 lShoulder, lElbow, rShoulder, rElbow;  // Euler degrees
  Vec3 headOffset;                            // head parent shift in the world
  Vec3 headTilt;                              // Euler degrees
};
const std::vector<BodyPose>& bodyPoses();

}  // namespace mw
