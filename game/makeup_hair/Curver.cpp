#include "game/makeup_hair/Curver.h"

#include <cmath>

namespace mw {

namespace {

// Nearest whole number, halves to the even neighbour (2.5 → 2, 3.5 → 4).
double roundHalfEven(double x) {
  double f = std::floor(x), r = x - f;
  if (r > 0.5) return f + 1;
  if (r < 0.5) return f;
  return std::fmod(f, 2.0) == 0 ? f : f + 1;
}

}  // namespace

std::vector<Vec3> Curver::MakeSmoothCurve(const std::vector<Vec3>& points, float smoothness) {
  std::vector<Vec3> out;
  MakeSmoothCurve(points, smoothness, out);
  return out;
}

void Curver::MakeSmoothCurve(const std::vector<Vec3>& points, float smoothness, std::vector<Vec3>& out) {
  out.clear();
  if (points.empty()) return;
  double k = roundHalfEven(std::isnan(smoothness) ? 1.0 : std::max(double(smoothness), 1.0));
  // a finger cannot cross more than a few screens in a frame; keep a broken value from
  // asking for billions of points
  k = std::min(k, 4096.0);
  size_t n = points.size() * size_t(k);
  out.reserve(n);
  std::vector<Vec3> work(points.size());
  for (size_t i = 0; i < n; ++i) {
    float t = n == 1 ? 0.f : float(i) / float(n - 1);
    work.assign(points.begin(), points.end());
    for (size_t len = work.size(); len > 1; --len)
      for (size_t j = 0; j + 1 < len; ++j) work[j] = (1 - t) * work[j] + t * work[j + 1];
    out.push_back(work[0]);
  }
}

}  // namespace mw
