// A float curve over time: keyframes joined linearly, smoothly (cubic Hermite, with
// tangents given per key or chosen automatically) or held as steps.
#pragma once
#include <cmath>
#include <vector>

namespace mw {

struct Keyframe {
  float time = 0;
  float value = 0;
  // Slopes (value per second) on each side; NaN picks an automatic slope that passes
  // smoothly through the neighbours and is flat at the ends and at local extremes.
  float inTangent = NAN;
  float outTangent = NAN;
};

enum class CurveMode { Linear, Smooth, Constant };

class AnimationCurve {
 public:
  AnimationCurve() = default;
  AnimationCurve(std::vector<Keyframe> keys, CurveMode mode = CurveMode::Smooth);
  static AnimationCurve constant(float value);
  static AnimationCurve linear(float t0, float v0, float t1, float v1);

  // Before the first key: its value; after the last: the last value.
  float evaluate(float t) const;
  float duration() const { return keys_.empty() ? 0 : keys_.back().time; }
  const std::vector<Keyframe>& keys() const { return keys_; }
  CurveMode mode() const { return mode_; }
  void addKey(const Keyframe& k);  // keeps keys in time order

 private:
  float slopeOut(size_t i) const;
  float slopeIn(size_t i) const;
  float autoSlope(size_t i) const;

  std::vector<Keyframe> keys_;
  CurveMode mode_ = CurveMode::Smooth;
};

}  // namespace mw
