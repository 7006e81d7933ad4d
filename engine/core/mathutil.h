// Small maths shared by every layer: colours, approximate comparison, clamping.
#pragma once
#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace mw {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;
using Color = glm::vec4;  // r, g, b, a in [0, 1]

// Two floats are equal when they differ by less than one millionth of the larger
// magnitude, with a tiny absolute floor near zero.
inline bool approxEqual(float a, float b) {
  float m = std::max(std::fabs(a), std::fabs(b));
  return std::fabs(a - b) < std::max(1e-6f * m, 8 * 1.17549435e-38f);
}
inline bool approxEqual(const Vec3& a, const Vec3& b) {
  return approxEqual(a.x, b.x) && approxEqual(a.y, b.y) && approxEqual(a.z, b.z);
}
inline float clampf(float v, float lo, float hi) { return std::max(lo, std::min(hi, v)); }

// One step of critically damped smoothing from `current` toward `target`: `velocity` is
// the running velocity (updated), `smoothTime` about the time to reach the target, no
// speed limit. It never steps past the target: arriving there stops it exactly.
Vec3 smoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime, float dt);

// Rotation from Euler angles in degrees, applied z, then x, then y (the usual game
// engine convention for a left-handed-style editor; kept consistent everywhere).
Quat eulerDeg(const Vec3& deg);
Vec3 toEulerDeg(const Quat& q);
// Rotation whose forward (+z) looks along dir, with up as close to `up` as possible.
Quat lookRotation(const Vec3& dir, const Vec3& up = Vec3(0, 1, 0));

}  // namespace mw
