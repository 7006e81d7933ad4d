/*
 * Stateless geometry that mirrors one finger into a second touch and picks the gesture's mode; the
 * caller must keep both start points for the whole gesture.
 */
#include "game/face/OneFingerMouth.h"

#include <cmath>

#include <glm/geometric.hpp>

namespace mw::one_finger_mouth {

Vec3 partnerStart(const Vec3& start, const Vec3& centre, float minHalfGap) {
  float side = start.x >= centre.x ? 1.f : -1.f;
  // With the middle at 300, a minimum of 40 and a touch at 310, the partner starts at 260.
  float half = std::max(std::fabs(start.x - centre.x), minHalfGap);
  return Vec3(centre.x - side * half, start.y, 0);
}

Touch partner(const Touch& finger, const Vec3& start, const Vec3& partnerStart) {
  Touch t;
  t.id = finger.id + 1;
  t.phase = finger.phase;
  Vec2 moved = finger.position - Vec2(start.x, start.y);
  t.position = Vec2(partnerStart.x - moved.x, partnerStart.y + moved.y);
  t.deltaPosition = Vec2(-finger.deltaPosition.x, finger.deltaPosition.y);
  return t;
}

int mode(const Vec3& start, const Vec3& partnerStart, const Touch& finger, const Touch& partner, float minMove) {
  Vec2 a(start.x, start.y), b(partnerStart.x, partnerStart.y);
  float travel = glm::length(finger.position - a);
  if (travel < minMove) return -1;
  // Ten pixels sideways change the gap by 20, giving 1; ten pixels straight up leave it unchanged,
  // giving 0.
  float spread = std::fabs(glm::length(a - b) - glm::length(finger.position - partner.position));
  return spread > travel ? 1 : 0;
}

}  // namespace mw::one_finger_mouth
