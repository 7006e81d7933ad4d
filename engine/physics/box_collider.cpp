/*
 * Turns a centre and full edge lengths into two opposite local corners for the shared box test,
 * ignoring the sign of size.
 */
#include "engine/physics/box_collider.h"

#include "engine/core/describe.h"

namespace mw {

bool BoxCollider::raycastWorld(const Ray& ray, float maxDistance, RaycastHit& hit) const {
  Vec3 h = glm::abs(size) * 0.5f;
  return raycastLocalBox(ray, maxDistance, center - h, center + h, hit);
}

void BoxCollider::describe(Describer& d) {
  Collider::describe(d);
  d.field("center", center).field("size", size);
}

}  // namespace mw
