// Smooth curves through a finger's path: the texture painter fills a fast stroke with
// the points of the Bézier curve of the path's points, evenly spread in the curve's
// parameter.
#pragma once
#include <vector>

#include "engine/core/mathutil.h"

namespace mw {

class Curver {
 public:
  // k = max(smoothness, 1) rounded to the nearest whole number (halves to even); the
  // result is (number of points) × k points of the curve at t = i / (n - 1), both ends
  // included (t = 0 when there is one point).
  static std::vector<Vec3> MakeSmoothCurve(const std::vector<Vec3>& points, float smoothness);
  // The same into `out` (cleared first), reusing its storage.
  static void MakeSmoothCurve(const std::vector<Vec3>& points, float smoothness, std::vector<Vec3>& out);
};

}  // namespace mw
