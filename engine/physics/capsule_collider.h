// A capsule collider: a segment along one local axis with a radius. Its radius grows
// by the larger of the two other axes' scales, its height by its own axis' scale.
#pragma once
#include "engine/physics/collider.h"

namespace mw {

class CapsuleCollider : public Collider {
  MW_COMPONENT(CapsuleCollider)
 public:
  Vec3 center{0, 0, 0};  // local
  float radius = 0.5f;
  float height = 2.0f;   // end to end, caps included
  int direction = 1;     // local axis: 0 x, 1 y, 2 z

  bool raycastWorld(const Ray& ray, float maxDistance, RaycastHit& hit) const override;
  WorldShape worldShape() const override;
  void describe(Describer& d) override;
};

}  // namespace mw
