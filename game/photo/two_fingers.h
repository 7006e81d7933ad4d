// The two-finger gesture's measures, shared by the photo's stickers and its label: the
// angle in degrees of the line from finger 1 to finger 0, and the fingers' distance.
#pragma once
#include <cmath>

#include "engine/core/input.h"

namespace mw {

inline float fingersAngle(const Touch& a, const Touch& b) {
  return std::atan2(a.position.y - b.position.y, a.position.x - b.position.x) * 57.29578f;
}
inline float fingersDistance(const Touch& a, const Touch& b) { return glm::length(a.position - b.position); }

}  // namespace mw
