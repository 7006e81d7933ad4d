/*
 * Reduces the collider to a world-space sphere, used for both the overlap shape and the ray test.
 */
#include "engine/physics/sphere_collider.h"

#include "engine/core/describe.h"

namespace mw {

WorldShape SphereCollider::worldShape() const {
  Mat4 m = transform().localToWorld();
  Vec3 sc = matrixAxisScale(m);
  WorldShape s;
  s.kind = WorldShape::Sphere;
  s.center = Vec3(m * Vec4(center, 1));
  // A radius of 0.5 under scale (1, 3, 2) becomes 1.5; a negative radius counts by its size.
  s.radius = std::fabs(radius) * std::max(sc.x, std::max(sc.y, sc.z));
  return s;
}

bool SphereCollider::raycastWorld(const Ray& ray, float maxDistance, RaycastHit& hit) const {
  WorldShape s = worldShape();
  float t;
  Vec3 n;
  if (!raySphere(ray.origin, ray.direction, s.center, s.radius, maxDistance, t, n)) return false;
  // The value of t is a world distance only for a unit-length ray direction, which raySphere
  // requires.
  hit.distance = t;
  hit.point = ray.at(t);
  hit.normal = n;
  return true;
}

void SphereCollider::describe(Describer& d) {
  Collider::describe(d);
  d.field("center", center).field("radius", radius);
}

}  // namespace mw
