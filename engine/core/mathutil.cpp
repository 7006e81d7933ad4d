/*
 * Converts between Euler angles and quaternions, builds look rotations and damps a vector toward a
 * target. eulerDeg and toEulerDeg must keep the same order of axes, or angles no longer survive
 * the round trip.
 */
#include "engine/core/mathutil.h"

#include <glm/gtc/matrix_transform.hpp>

namespace mw {

Quat eulerDeg(const Vec3& deg) {
  Vec3 r = glm::radians(deg);
  Quat qx = glm::angleAxis(r.x, Vec3(1, 0, 0));
  Quat qy = glm::angleAxis(r.y, Vec3(0, 1, 0));
  Quat qz = glm::angleAxis(r.z, Vec3(0, 0, 1));
  return qy * qx * qz;
}

Vec3 toEulerDeg(const Quat& qIn) {
  // Inverse of eulerDeg (Y * X * Z order).
  Quat q = glm::normalize(qIn);
  glm::mat3 m = glm::mat3_cast(q);
  // m = Ry * Rx * Rz ; m[2][1] (col 2,row 1) = -sin(x)
  float sx = -m[2][1];
  // Rounding can push the sine just past 1, where asin gives NaN.
  sx = clampf(sx, -1.f, 1.f);
  float x = std::asin(sx), y, z;
  if (std::fabs(sx) < 0.99999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Near x = 90 or -90 degrees, y and z turn about the same axis, so z is fixed at 0 and y
    // carries the whole turn.
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0;
  }
  Vec3 d = glm::degrees(Vec3(x, y, z));
  for (int i = 0; i < 3; ++i) {
    if (d[i] < 0) d[i] += 360.f;
    // A tiny negative angle such as -1e-6 rounds to exactly 360 in the addition above; this makes
    // it 0.
    if (d[i] >= 360.f) d[i] -= 360.f;
  }
  return d;
}

Quat lookRotation(const Vec3& dirIn, const Vec3& up) {
  float len = glm::length(dirIn);
  if (len < 1e-12f) return Quat(1, 0, 0, 0);
  Vec3 f = dirIn / len;
  Vec3 u = up;
  if (std::fabs(glm::dot(f, glm::normalize(u))) > 0.9999f) u = Vec3(0, 0, 1);
  Vec3 r = glm::normalize(glm::cross(u, f));
  Vec3 uu = glm::cross(f, r);
  glm::mat3 m(r, uu, f);  // columns: right, up, forward
  return glm::normalize(glm::quat_cast(m));
}

Vec3 smoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime, float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.f / smoothTime;
  const float x = omega * dt;
  const float decay = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
  const Vec3 change = current - target;
  const Vec3 temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * decay;
  Vec3 out = target + (change + temp) * decay;
  // past the target: stop on it
  if (glm::dot(target - current, out - target) > 0) {
    out = target;
    velocity = Vec3(0);
  }
  return out;
}

}  // namespace mw
