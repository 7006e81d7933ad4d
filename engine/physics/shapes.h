// World-space collision shapes and the exact geometric tests between them: ray hits and
// overlaps of spheres, capsules and oriented boxes. Colliders reduce to these.
#pragma once
#include "engine/core/mathutil.h"

namespace mw {

struct WorldShape {
  enum Kind { Sphere, Capsule, Box };
  Kind kind = Sphere;
  // Sphere: center, radius. Capsule: segment a..b, radius. Box: center, unit axes, half sizes.
  Vec3 center{0, 0, 0};
  float radius = 0;
  Vec3 a{0, 0, 0}, b{0, 0, 0};
  Vec3 axis[3] = {Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 1)};
  Vec3 half{0, 0, 0};
  // Axis-aligned bounds, for a quick reject.
  Vec3 boundsMin() const;
  Vec3 boundsMax() const;
};

bool shapesOverlap(const WorldShape& s, const WorldShape& t);

// Ray tests. `dir` is unit length; on a hit within [0, tMax] they set t and the unit
// outward normal. A ray starting inside a solid hits it at t = 0, normal = -dir.
bool raySphere(const Vec3& o, const Vec3& dir, const Vec3& c, float r, float tMax, float& t, Vec3& n);
bool rayCapsule(const Vec3& o, const Vec3& dir, const Vec3& a, const Vec3& b, float r, float tMax,
                float& t, Vec3& n);
// Axis-aligned box in the ray's own space; `dir` need not be unit (t is in its units).
bool rayAabb(const Vec3& o, const Vec3& dir, const Vec3& mn, const Vec3& mx, float tMax, float& t,
             Vec3& n);

// Closest distance helpers.
Vec3 closestOnSegment(const Vec3& p, const Vec3& a, const Vec3& b);
float segmentSegmentDistance(const Vec3& p1, const Vec3& q1, const Vec3& p2, const Vec3& q2);
Vec3 closestOnBox(const Vec3& p, const WorldShape& box);

}  // namespace mw
