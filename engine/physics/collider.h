// Base of every collider: a shape on a scene object, placed by the object's world
// transform (scale included), hit by ray casts and tested against trigger volumes.
// While enabled on an active object it is listed in the world's PhysicsSystem.
#pragma once
#include "engine/core/object.h"
#include "engine/core/ray.h"
#include "engine/physics/shapes.h"

namespace mw {

class Rigidbody;

class Collider : public Component {
 public:
  // A trigger volume reports entering colliders instead of blocking anything.
  bool isTrigger = false;

  // The ray's direction is unit length. Fills every hit field but `collider`/`object`.
  virtual bool raycastWorld(const Ray& ray, float maxDistance, RaycastHit& hit) const = 0;
  // The shape in world space, for trigger overlaps.
  virtual WorldShape worldShape() const = 0;
  // False while there is nothing to collide with (a mesh collider without triangles).
  virtual bool hasShape() const { return true; }

  // The body on this object or its nearest ancestor, if any.
  Rigidbody* attachedRigidbody() const;

  void onEnable() override;
  void onDisable() override;
  void describe(Describer& d) override;

 protected:
  // Ray against an axis-aligned local box under the object's matrix (boxes, mesh bounds).
  bool raycastLocalBox(const Ray& ray, float maxDistance, const Vec3& mn, const Vec3& mx,
                       RaycastHit& hit) const;
  // Oriented box in world space from a local axis-aligned box.
  WorldShape worldBox(const Vec3& center, const Vec3& size) const;
};

// Column lengths of the upper 3x3 (the scale along each local axis, in world units).
Vec3 matrixAxisScale(const Mat4& m);

}  // namespace mw
