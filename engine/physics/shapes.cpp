/*
 * Answers two questions about world-space shapes: do two of them overlap, and where does a ray
 * first enter one. Overlap tests begin with axis-aligned bounds, then reduce to a closest distance
 * compared with the radii, except box against box, which looks for a separating axis. The ray
 * tests share one convention: an origin inside the solid reports t = 0 with the reversed direction
 * as normal, and t and n are meaningful only when the function returns true.
 */
#include "engine/physics/shapes.h"

#include <algorithm>
#include <cmath>

namespace mw {

namespace {
// Half size of the axis-aligned bounds: each box axis adds its absolute reach per world axis. A
// box with half sizes 1 turned 45 degrees about z reaches about 1.414 in x and y, and 1 in z.
Vec3 boxExtent(const WorldShape& s) {
  Vec3 e(0);
  for (int i = 0; i < 3; ++i) e += glm::abs(s.axis[i]) * s.half[i];
  return e;
}
// Zero for a point inside the box (up to rounding), because closestOnBox then gives back the point
// itself.
float distanceToBox(const Vec3& p, const WorldShape& box) {
  return glm::length(p - closestOnBox(p, box));
}
}  // namespace

Vec3 WorldShape::boundsMin() const {
  switch (kind) {
    case Sphere: return center - Vec3(radius);
    case Capsule: return glm::min(a, b) - Vec3(radius);
    case Box: return center - boxExtent(*this);
  }
  return center;
}
Vec3 WorldShape::boundsMax() const {
  switch (kind) {
    case Sphere: return center + Vec3(radius);
    case Capsule: return glm::max(a, b) + Vec3(radius);
    case Box: return center + boxExtent(*this);
  }
  return center;
}

Vec3 closestOnSegment(const Vec3& p, const Vec3& a, const Vec3& b) {
  Vec3 ab = b - a;
  float l2 = glm::dot(ab, ab);
  // A segment with no length would divide by zero; either end serves as the answer.
  if (l2 < 1e-20f) return a;
  float s = clampf(glm::dot(p - a, ab) / l2, 0.f, 1.f);
  return a + ab * s;
}

// Closest points of two segments (after Ericson, Real-Time Collision Detection 5.1.9).
float segmentSegmentDistance(const Vec3& p1, const Vec3& q1, const Vec3& p2, const Vec3& q2) {
  Vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
  float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
  float s = 0, t = 0;
  const float eps = 1e-12f;
  if (a <= eps && e <= eps) return glm::length(r);
  // The first segment is a point, so s stays 0 and only t has to be found.
  if (a <= eps) {
    t = clampf(f / e, 0, 1);
  } else {
    float c = glm::dot(d1, r);
    if (e <= eps) {
      s = clampf(-c / a, 0, 1);
    } else {
      float b = glm::dot(d1, d2), denom = a * e - b * b;
      // Parallel segments have no unique closest pair, so s = 0 is taken as a start and t follows
      // from it.
      s = denom > eps ? clampf((b * f - c * e) / denom, 0, 1) : 0;
      t = (b * s + f) / e;
      // Once t is clamped to an end of the second segment, the earlier s no longer matches it and
      // is solved again for that end.
      if (t < 0) {
        t = 0;
        s = clampf(-c / a, 0, 1);
      } else if (t > 1) {
        t = 1;
        s = clampf((b - c) / a, 0, 1);
      }
    }
  }
  return glm::length((p1 + d1 * s) - (p2 + d2 * t));
}

Vec3 closestOnBox(const Vec3& p, const WorldShape& box) {
  Vec3 d = p - box.center, q = box.center;
  for (int i = 0; i < 3; ++i) {
    // Clamping happens in the box's own axes. With the centre at the origin, half sizes 1 and
    // unrotated axes, (3, 0.5, 0) becomes (1, 0.5, 0).
    float x = clampf(glm::dot(d, box.axis[i]), -box.half[i], box.half[i]);
    q += box.axis[i] * x;
  }
  return q;
}

namespace {
bool boxBox(const WorldShape& A, const WorldShape& B) {
  // Separating axis test of two oriented boxes (Ericson 4.4.1).
  float R[3][3], AbsR[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      R[i][j] = glm::dot(A.axis[i], B.axis[j]);
      // Near-parallel edges give a cross product close to zero; the small bias keeps rounding from
      // reporting a false gap on such an axis.
      AbsR[i][j] = std::fabs(R[i][j]) + 1e-6f;
    }
  Vec3 tw = B.center - A.center;
  float t[3] = {glm::dot(tw, A.axis[0]), glm::dot(tw, A.axis[1]), glm::dot(tw, A.axis[2])};
  const Vec3& a = A.half;
  const Vec3& b = B.half;
  float ra, rb;
  // The face normals of A come first, then those of B; any axis with a gap proves the boxes apart.
  for (int i = 0; i < 3; ++i) {
    ra = a[i];
    rb = b[0] * AbsR[i][0] + b[1] * AbsR[i][1] + b[2] * AbsR[i][2];
    if (std::fabs(t[i]) > ra + rb) return false;
  }
  for (int i = 0; i < 3; ++i) {
    ra = a[0] * AbsR[0][i] + a[1] * AbsR[1][i] + a[2] * AbsR[2][i];
    rb = b[i];
    if (std::fabs(t[0] * R[0][i] + t[1] * R[1][i] + t[2] * R[2][i]) > ra + rb) return false;
  }
  // The nine cross products of edges catch boxes that meet edge to edge, where no face normal
  // separates them.
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      int i1 = (i + 1) % 3, i2 = (i + 2) % 3, j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      ra = a[i1] * AbsR[i2][j] + a[i2] * AbsR[i1][j];
      rb = b[j1] * AbsR[i][j2] + b[j2] * AbsR[i][j1];
      if (std::fabs(t[i2] * R[i1][j] - t[i1] * R[i2][j]) > ra + rb) return false;
    }
  return true;
}

// Distance from a segment to a box: the distance of a point moving along the segment to
// a convex set is convex in the segment parameter, so a ternary search finds its minimum.
float segmentBoxDistance(const Vec3& a, const Vec3& b, const WorldShape& box) {
  float lo = 0, hi = 1;
  // Each pass keeps two thirds of the interval, so 48 passes leave about 3.5e-9 of the segment.
  for (int it = 0; it < 48; ++it) {
    float m1 = lo + (hi - lo) / 3, m2 = hi - (hi - lo) / 3;
    if (distanceToBox(glm::mix(a, b, m1), box) < distanceToBox(glm::mix(a, b, m2), box)) hi = m2;
    else lo = m1;
  }
  return distanceToBox(glm::mix(a, b, (lo + hi) / 2), box);
}
}  // namespace

bool shapesOverlap(const WorldShape& s, const WorldShape& t) {
  Vec3 smn = s.boundsMin(), smx = s.boundsMax(), tmn = t.boundsMin(), tmx = t.boundsMax();
  for (int i = 0; i < 3; ++i)
    if (smx[i] < tmn[i] || tmx[i] < smn[i]) return false;
  // Ordering the kinds means the switch handles each mixed pair once; the swapped call cannot swap
  // again.
  if (s.kind > t.kind) return shapesOverlap(t, s);  // Sphere < Capsule < Box
  switch (s.kind) {
    case WorldShape::Sphere:
      if (t.kind == WorldShape::Sphere) return glm::length(s.center - t.center) <= s.radius + t.radius;
      if (t.kind == WorldShape::Capsule)
        return glm::length(s.center - closestOnSegment(s.center, t.a, t.b)) <= s.radius + t.radius;
      return distanceToBox(s.center, t) <= s.radius;
    case WorldShape::Capsule:
      if (t.kind == WorldShape::Capsule)
        return segmentSegmentDistance(s.a, s.b, t.a, t.b) <= s.radius + t.radius;
      return segmentBoxDistance(s.a, s.b, t) <= s.radius;
    case WorldShape::Box:
      return boxBox(s, t);
  }
  return false;
}

bool raySphere(const Vec3& o, const Vec3& dir, const Vec3& c, float r, float tMax, float& t, Vec3& n) {
  Vec3 oc = o - c;
  // The quadratic's leading coefficient is 1 only because dir is unit length. From (0, 0, -5)
  // along +z at a unit sphere on the origin, b = -5, cc = 24, disc = 1 and the hit is at t = 4.
  float b = glm::dot(oc, dir), cc = glm::dot(oc, oc) - r * r;
  if (cc <= 0) {
    t = 0;
    n = -dir;
    return true;
  }
  float disc = b * b - cc;
  // The origin is outside by now, so b > 0 means the sphere lies behind the ray.
  if (disc < 0 || b > 0) return false;
  float th = -b - std::sqrt(disc);
  if (th < 0 || th > tMax) return false;
  t = th;
  n = glm::normalize(o + dir * th - c);
  return true;
}

bool rayCapsule(const Vec3& o, const Vec3& dir, const Vec3& a, const Vec3& b, float r, float tMax,
                float& t, Vec3& n) {
  Vec3 onAxis = closestOnSegment(o, a, b);
  if (glm::length(o - onAxis) <= r) {
    t = 0;
    n = -dir;
    return true;
  }
  bool hit = false;
  // Each candidate that hits lowers best, which then limits the later tests, so the nearest
  // surface wins whatever the order.
  float best = tMax;
  float th;
  Vec3 nh;
  if (raySphere(o, dir, a, r, best, th, nh)) { best = th; n = nh; hit = true; }
  if (raySphere(o, dir, b, r, best, th, nh)) { best = th; n = nh; hit = true; }
  Vec3 ba = b - a;
  float l2 = glm::dot(ba, ba);
  if (l2 > 1e-20f) {
    Vec3 oa = o - a;
    // Removing the parts along the axis leaves a ray against a circle in the perpendicular plane,
    // an endless cylinder for now.
    Vec3 dp = dir - ba * (glm::dot(dir, ba) / l2);
    Vec3 op = oa - ba * (glm::dot(oa, ba) / l2);
    float qa = glm::dot(dp, dp), qb = glm::dot(op, dp), qc = glm::dot(op, op) - r * r;
    float disc = qb * qb - qa * qc;
    // A ray parallel to the axis has qa near zero and can enter only through the end spheres,
    // already tested.
    if (qa > 1e-20f && disc >= 0) {
      th = (-qb - std::sqrt(disc)) / qa;
      if (th >= 0 && th <= best) {
        Vec3 p = o + dir * th;
        float s = glm::dot(p - a, ba) / l2;
        // Only the stretch between a and b is real cylinder wall; beyond it the end spheres
        // decide.
        if (s >= 0 && s <= 1) {
          best = th;
          n = glm::normalize(p - (a + ba * s));
          hit = true;
        }
      }
    }
  }
  if (hit) t = best;
  return hit;
}

bool rayAabb(const Vec3& o, const Vec3& dir, const Vec3& mn, const Vec3& mx, float tMax, float& t,
             Vec3& n) {
  float tNear = -INFINITY, tFar = INFINITY;
  int axis = -1;
  float sign = 0;
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(dir[i]) < 1e-30f) {
      // A ray parallel to this pair of faces never crosses them, so it misses unless it already
      // runs between them.
      if (o[i] < mn[i] || o[i] > mx[i]) return false;
      continue;
    }
    float inv = 1.0f / dir[i];
    // The ray is inside the box where its intervals for the three axes overlap. From x = -5 with
    // dir (2, 0, 0) and faces at -1 and 1, they are crossed at t = 2 and 3, in units of dir.
    float t0 = (mn[i] - o[i]) * inv, t1 = (mx[i] - o[i]) * inv;
    float s = -1;  // entering through the min face: outward normal -axis
    if (t0 > t1) {
      std::swap(t0, t1);
      s = 1;
    }
    if (t0 > tNear) {
      tNear = t0;
      axis = i;
      sign = s;
    }
    tFar = std::min(tFar, t1);
    if (tNear > tFar) return false;
  }
  if (tFar < 0) return false;
  if (tNear < 0 || axis < 0) {  // origin inside
    t = 0;
    n = -dir;
    return true;
  }
  if (tNear > tMax) return false;
  t = tNear;
  n = Vec3(0);
  n[axis] = sign;
  return true;
}

}  // namespace mw
