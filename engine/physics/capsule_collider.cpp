/*
 * Builds a world-space capsule from the object's matrix and casts rays against that same shape, so
 * ray hits and trigger overlaps agree on its extent.
 */
#include "engine/physics/capsule_collider.h"

#include "engine/core/describe.h"

namespace mw {

WorldShape CapsuleCollider::worldShape() const {
  Mat4 m = transform().localToWorld();
  Vec3 sc = matrixAxisScale(m);
  // An out-of-range direction falls back to y.
  int ax = (direction >= 0 && direction < 3) ? direction : 1;
  float radial = 0;
  for (int i = 0; i < 3; ++i)
    if (i != ax) radial = std::max(radial, sc[i]);
  WorldShape s;
  s.kind = WorldShape::Capsule;
  s.center = Vec3(m * Vec4(center, 1));
  s.radius = std::fabs(radius) * radial;
  // Half the height less one cap, held at zero: at scale 1, height 2 and radius 0.5 give 0.5,
  // while height 0.5 gives 0 and leaves a sphere.
  float halfSeg = std::max(0.f, std::fabs(height) * 0.5f * sc[ax] - s.radius);
  Vec3 dir = sc[ax] > 0 ? Vec3(m[ax]) / sc[ax] : Vec3(0);
  s.a = s.center - dir * halfSeg;
  s.b = s.center + dir * halfSeg;
  return s;
}

bool CapsuleCollider::raycastWorld(const Ray& ray, float maxDistance, RaycastHit& hit) const {
  WorldShape s = worldShape();
  float t;
  Vec3 n;
  if (!rayCapsule(ray.origin, ray.direction, s.a, s.b, s.radius, maxDistance, t, n)) return false;
  hit.distance = t;
  hit.point = ray.at(t);
  hit.normal = n;
  return true;
}

void CapsuleCollider::describe(Describer& d) {
  Collider::describe(d);
  d.field("center", center).field("radius", radius).field("height", height).field("direction", direction);
}

}  // namespace mw
