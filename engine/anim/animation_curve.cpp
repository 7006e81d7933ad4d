/*
 * Evaluates a float curve by finding the two keys around a time and blending between them
 * according to the mode. The search relies on keys_ being in time order, which the constructor and
 * addKey() both maintain. Only the smooth mode uses slopes: a given tangent is taken as it is, and
 * NaN falls back to autoSlope().
 */
#include "engine/anim/animation_curve.h"

#include <algorithm>

namespace mw {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys, CurveMode mode)
    : keys_(std::move(keys)), mode_(mode) {
  // Stable, so keys that share a time keep their given order and can form a sudden jump.
  std::stable_sort(keys_.begin(), keys_.end(),
                   [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::constant(float value) {
  return AnimationCurve({Keyframe{0, value}}, CurveMode::Constant);
}
AnimationCurve AnimationCurve::linear(float t0, float v0, float t1, float v1) {
  return AnimationCurve({Keyframe{t0, v0}, Keyframe{t1, v1}}, CurveMode::Linear);
}

void AnimationCurve::addKey(const Keyframe& k) {
  auto it = std::upper_bound(keys_.begin(), keys_.end(), k.time,
                             [](float t, const Keyframe& e) { return t < e.time; });
  keys_.insert(it, k);
}

float AnimationCurve::autoSlope(size_t i) const {
  if (i == 0 || i + 1 >= keys_.size()) return 0;
  const Keyframe &p = keys_[i - 1], &k = keys_[i], &n = keys_[i + 1];
  // A peak or a valley stays flat, so the curve never overshoots its keys.
  if ((k.value - p.value) * (n.value - k.value) <= 0) return 0;
  // Keys at 0, 1 and 3 s with values 0, 1 and 2 give the middle one a slope of 2 / 3.
  float dt = n.time - p.time;
  return dt > 0 ? (n.value - p.value) / dt : 0;
}
float AnimationCurve::slopeOut(size_t i) const {
  return std::isnan(keys_[i].outTangent) ? autoSlope(i) : keys_[i].outTangent;
}
float AnimationCurve::slopeIn(size_t i) const {
  return std::isnan(keys_[i].inTangent) ? autoSlope(i) : keys_[i].inTangent;
}

float AnimationCurve::evaluate(float t) const {
  if (keys_.empty()) return 0;
  if (!(t > keys_.front().time)) return keys_.front().value;  // NaN lands here too
  if (t >= keys_.back().time) return keys_.back().value;
  // Both ends have returned above, so i1 is at least 1 and still a valid index.
  size_t i1 = size_t(std::upper_bound(keys_.begin(), keys_.end(), t,
                                      [](float x, const Keyframe& e) { return x < e.time; }) -
                     keys_.begin());
  size_t i0 = i1 - 1;
  const Keyframe &a = keys_[i0], &b = keys_[i1];
  float h = b.time - a.time;
  if (h <= 0) return b.value;
  float s = (t - a.time) / h;
  switch (mode_) {
    case CurveMode::Constant: return a.value;
    case CurveMode::Linear: return a.value + (b.value - a.value) * s;
    case CurveMode::Smooth: break;
  }
  // Tangents are slopes per second, so they are scaled by h to match s, which runs from 0 to 1.
  float s2 = s * s, s3 = s2 * s;
  float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
  return h00 * a.value + h10 * h * slopeOut(i0) + h01 * b.value + h11 * h * slopeIn(i1);
}

}  // namespace mw
