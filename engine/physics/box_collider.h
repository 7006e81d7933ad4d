// A box collider: a local axis-aligned box carried by the object's full world matrix.
#pragma once
#include "engine/physics/collider.h"

namespace mw {

class BoxCollider : public Collider {
  MW_COMPONENT(BoxCollider)
 public:
  Vec3 center{0, 0, 0};  // local
  Vec3 size{1, 1, 1};    // local, full edge lengths

  bool raycastWorld(const Ray& ray, float maxDistance, RaycastHit& hit) const override;
  WorldShape worldShape() const override { return worldBox(center, size); }
  void describe(Describer& d) override;
};

}  // namespace mw
