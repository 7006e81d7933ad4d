// Rays and ray-cast results shared by physics queries, cameras and the texture painter,
// plus the layer-mask helper: bit n of a mask stands for object layer n (0..31).
#pragma once
#include <cstdint>

#include "engine/core/mathutil.h"

namespace mw {

class Collider;
class GameObject;

struct Ray {
  Vec3 origin{0, 0, 0};
  Vec3 direction{0, 0, 1};  // queries normalise it; a zero direction hits nothing
  Vec3 at(float t) const { return origin + direction * t; }
};

struct RaycastHit {
  Collider* collider = nullptr;
  GameObject* object = nullptr;
  Vec3 point{0, 0, 0};
  Vec3 normal{0, 0, 0};     // unit, world space, facing back along the ray
  float distance = 0;       // world units from the ray's origin
  Vec2 textureCoord{0, 0};  // mesh colliders: the mesh UVs interpolated at the hit
  int triangleIndex = -1;   // mesh colliders: the triangle hit; -1 otherwise
};

// Mask with only `layer` set; layers outside 0..31 have no bit.
inline uint32_t layerBit(int layer) {
  return (layer >= 0 && layer < 32) ? (uint32_t(1) << layer) : 0u;
}

}  // namespace mw
