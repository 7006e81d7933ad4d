// A sphere collider. Under a non-uniform scale it stays a sphere whose radius grows by
// the largest scale axis (so overlaps and ray hits agree with each other).
#pragma once
#include "engine/physics/collider.h"

namespace mw {

class SphereCollider : public Collider {
  MW_COMPONENT(SphereCollider)
 public:
  Vec3 center{0, 0, 0};  // local
  float radius = 0.5f;   // local

  bool raycastWorld(const Ray& ray, float maxDistance, RaycastHit& hit) const override;
  WorldShape worldShape() const override;
  void describe(Describer& d) override;
};

}  // namespace mw
