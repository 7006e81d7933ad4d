/*
 * Ties a collider's enabled state to the physics system's list and supplies the box geometry that
 * derived shapes share. Ray tests go into local space through the inverse matrix, while overlap
 * shapes are carried out to world space as a centre, unit axes and half extents.
 */
#include "engine/physics/collider.h"

#include <cmath>

#include "engine/core/describe.h"
#include "engine/core/world.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"

namespace mw {

Vec3 matrixAxisScale(const Mat4& m) {
  return Vec3(glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2])));
}

Rigidbody* Collider::attachedRigidbody() const {
  // The walk starts at the collider's own object, so a body there wins over one on an ancestor.
  for (const Transform* t = &transform(); t; t = t->parent())
    if (auto* rb = t->gameObject()->getComponent<Rigidbody>()) return rb;
  return nullptr;
}

void Collider::onEnable() { world().sys<PhysicsSystem>().addCollider(this); }
void Collider::onDisable() {
  // Looks the system up without creating it, since without one there is no list to leave.
  if (auto* ps = world().sysIfAny<PhysicsSystem>()) ps->removeCollider(this);
}

void Collider::describe(Describer& d) { d.field("isTrigger", isTrigger); }

bool Collider::raycastLocalBox(const Ray& ray, float maxDistance, const Vec3& mn, const Vec3& mx,
                               RaycastHit& hit) const {
  Mat4 m = transform().localToWorld();
  glm::mat3 m3(m);
  if (std::fabs(glm::determinant(m3)) < 1e-18f) return false;  // flattened to nothing
  Mat4 inv = glm::inverse(m);
  // Same parameter t on both sides: the local ray is the world ray mapped linearly.
  Vec3 o = Vec3(inv * Vec4(ray.origin, 1)), d = Vec3(inv * Vec4(ray.direction, 0));
  float t;
  Vec3 n;
  if (!rayAabb(o, d, mn, mx, maxDistance, t, n)) return false;
  hit.distance = t;
  hit.point = ray.at(t);
  // The inverse transpose keeps the normal perpendicular to its face under uneven scale.
  Vec3 wn = glm::transpose(glm::inverse(m3)) * n;
  hit.normal = glm::length(wn) > 0 ? glm::normalize(wn) : -ray.direction;
  if (t == 0) hit.normal = -ray.direction;
  hit.textureCoord = Vec2(0);
  hit.triangleIndex = -1;
  return true;
}

WorldShape Collider::worldBox(const Vec3& center, const Vec3& size) const {
  Mat4 m = transform().localToWorld();
  WorldShape s;
  s.kind = WorldShape::Box;
  s.center = Vec3(m * Vec4(center, 1));
  Vec3 sc = matrixAxisScale(m);
  for (int i = 0; i < 3; ++i) {
    s.axis[i] = sc[i] > 0 ? Vec3(m[i]) / sc[i] : Vec3(0);
    s.axis[i][i] += sc[i] > 0 ? 0.f : 1.f;  // keep a unit axis for a zero scale
    // Half extents are in world units: size 2 on an axis scaled by 3 gives 3.
    s.half[i] = std::fabs(size[i]) * 0.5f * sc[i];
  }
  return s;
}

}  // namespace mw
