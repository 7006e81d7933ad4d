/*
 * Computes eased progress from t with closed-form curves and keeps no state between calls. ease()
 * settles both ends itself, then picks the formula: the power curves share three helpers, the
 * bounces all derive from outBounce(), and back and elastic go to their public functions with
 * default parameters. Easing::operator() is the way in for a curve with its own parameters; it
 * fills in standard values for unset ones and hands the remaining kinds to ease(). Names are
 * looked up in one table in both directions, so easeName() and parseEase() agree.
 */
#include "engine/core/easing.h"

#include <cmath>
#include <cstring>

namespace mw {

namespace {
constexpr float kPi = 3.14159265358979f;

// Four parabolas of equal steepness, 7.5625 = 2.75², so the first reaches 1 at t = 1/2.75. Each
// later one is centred on its own stretch and lifted so that it meets 1 at both edges: the second
// is 0.5/2.75 wide on either side, which gives 0.25 + 0.75 = 1.
float outBounce(float t) {
  if (t < 1 / 2.75f) return 7.5625f * t * t;
  if (t < 2 / 2.75f) {
    // For t = 0.5 this leaves about -0.045, and the result is 0.0156 + 0.75 = 0.7656.
    t -= 1.5f / 2.75f;
    return 7.5625f * t * t + 0.75f;
  }
  if (t < 2.5f / 2.75f) {
    t -= 2.25f / 2.75f;
    return 7.5625f * t * t + 0.9375f;
  }
  t -= 2.625f / 2.75f;
  return 7.5625f * t * t + 0.984375f;
}

// Phase shift and amplitude of the elastic curves (the standard rule: an amplitude that
// cannot reach the change is raised to it).
void elasticShape(float amplitude, float& period, float& a, float& s) {
  // Written as a negation so NaN is replaced too. period is a reference because the callers divide
  // by the corrected value afterwards.
  if (!(period > 0)) period = kElasticPeriod;
  if (!(amplitude > 1.0f)) {
    a = 1.0f;
    // A quarter period puts the sine at -1 where the swing joins the end of the change.
    s = period / 4;
  } else {
    a = amplitude;
    // Keeps a * sin(-s * 2π / period) at -1 for larger amplitudes, so the curve still joins up. a
    // = 2 gives asin(0.5) = π/6 and s = period / 12. asin needs 1/a ≤ 1, which the branch ensures.
    s = period / (2 * kPi) * std::asin(1.0f / a);
  }
}

float pw(float t, int n) {
  float r = 1;
  for (int i = 0; i < n; ++i) r *= t;
  return r;
}
float inPow(float t, int n) { return pw(t, n); }
// inPow turned around both axes: t = 0.5 with n = 2 gives 1 - 0.25 = 0.75.
float outPow(float t, int n) {
  return 1 - pw(1 - t, n);
}
// Two half-size copies that meet at 0.5. With n = 2, t = 0.25 gives 0.125 and t = 0.75 gives
// 0.875.
float inOutPow(float t, int n) {
  if (t < 0.5f) return 0.5f * pw(2 * t, n);
  return 1 - 0.5f * pw(2 - 2 * t, n);
}

struct NameOf {
  Ease e;
  const char* n;
};
// A new curve needs a row here, or easeName() gives "?" and parseEase() rejects it.
const NameOf kNames[] = {
    {Ease::Linear, "linear"},
    {Ease::InQuad, "inQuad"},       {Ease::OutQuad, "outQuad"},       {Ease::InOutQuad, "inOutQuad"},
    {Ease::InCubic, "inCubic"},     {Ease::OutCubic, "outCubic"},     {Ease::InOutCubic, "inOutCubic"},
    {Ease::InQuart, "inQuart"},     {Ease::OutQuart, "outQuart"},     {Ease::InOutQuart, "inOutQuart"},
    {Ease::InQuint, "inQuint"},     {Ease::OutQuint, "outQuint"},     {Ease::InOutQuint, "inOutQuint"},
    {Ease::InSine, "inSine"},       {Ease::OutSine, "outSine"},       {Ease::InOutSine, "inOutSine"},
    {Ease::InExpo, "inExpo"},       {Ease::OutExpo, "outExpo"},       {Ease::InOutExpo, "inOutExpo"},
    {Ease::InCirc, "inCirc"},       {Ease::OutCirc, "outCirc"},       {Ease::InOutCirc, "inOutCirc"},
    {Ease::InBack, "inBack"},       {Ease::OutBack, "outBack"},       {Ease::InOutBack, "inOutBack"},
    {Ease::InElastic, "inElastic"}, {Ease::OutElastic, "outElastic"}, {Ease::InOutElastic, "inOutElastic"},
    {Ease::InBounce, "inBounce"},   {Ease::OutBounce, "outBounce"},   {Ease::InOutBounce, "inOutBounce"},
};
}  // namespace

float easeInElastic(float t, float amplitude, float period) {
  // The formula only comes near 0 here (about -0.0005 with the defaults), so the ends are returned
  // exactly.
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  float a, s;
  elasticShape(amplitude, period, a, s);
  // Now runs from -1 to 0, so the factor 2^(10t) grows to 1 at the end.
  t -= 1;
  return -(a * std::pow(2.0f, 10 * t) * std::sin((t - s) * (2 * kPi) / period));
}

float easeOutElastic(float t, float amplitude, float period) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  float a, s;
  elasticShape(amplitude, period, a, s);
  return a * std::pow(2.0f, -10 * t) * std::sin((t - s) * (2 * kPi) / period) + 1;
}

float easeInOutElastic(float t, float amplitude, float period) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  float a, s;
  elasticShape(amplitude, period, a, s);
  // Now runs from -1 to 1; both branches tend to 0.5 at the middle, so there is no jump.
  t = 2 * t - 1;
  if (t < 0) return -0.5f * (a * std::pow(2.0f, 10 * t) * std::sin((t - s) * (2 * kPi) / period));
  return a * std::pow(2.0f, -10 * t) * std::sin((t - s) * (2 * kPi) / period) * 0.5f + 1;
}

float easeInBack(float t, float s) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  // Negative while t < s / (s + 1), about 0.63 for the standard overshoot; t = 0.5 gives about
  // -0.088.
  return t * t * ((s + 1) * t - s);
}
float easeOutBack(float t, float s) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  t -= 1;
  return t * t * ((s + 1) * t + s) + 1;
}
float easeInOutBack(float t, float s) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  // Each half is drawn at half height, so the overshoot is enlarged to keep the dip near 10 %:
  // 1.70158 becomes about 2.595, whose dip of 0.2 is halved to 0.1.
  s *= 1.525f;
  t *= 2;
  if (t < 1) return 0.5f * (t * t * ((s + 1) * t - s));
  t -= 2;
  return 0.5f * (t * t * ((s + 1) * t + s) + 2);
}

float ease(Ease e, float t) {
  if (!(t > 0)) return 0;  // also NaN
  // Without these exits the exponential curves would miss their ends by 1/1024 or more. They also
  // keep the square roots below from getting a negative argument.
  if (t >= 1) return 1;
  switch (e) {
    case Ease::Linear: return t;
    case Ease::InQuad: return inPow(t, 2);
    case Ease::OutQuad: return outPow(t, 2);
    case Ease::InOutQuad: return inOutPow(t, 2);
    case Ease::InCubic: return inPow(t, 3);
    case Ease::OutCubic: return outPow(t, 3);
    case Ease::InOutCubic: return inOutPow(t, 3);
    case Ease::InQuart: return inPow(t, 4);
    case Ease::OutQuart: return outPow(t, 4);
    case Ease::InOutQuart: return inOutPow(t, 4);
    case Ease::InQuint: return inPow(t, 5);
    case Ease::OutQuint: return outPow(t, 5);
    case Ease::InOutQuint: return inOutPow(t, 5);
    case Ease::InSine: return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine: return std::sin(t * kPi / 2);
    case Ease::InOutSine: return -0.5f * (std::cos(kPi * t) - 1);
    case Ease::InExpo: return std::pow(2.0f, 10 * (t - 1));
    case Ease::OutExpo: return 1 - std::pow(2.0f, -10 * t);
    case Ease::InOutExpo:
      if (t < 0.5f) return 0.5f * std::pow(2.0f, 10 * (2 * t - 1));
      return 0.5f * (2 - std::pow(2.0f, -10 * (2 * t - 1)));
    case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc: return std::sqrt(1 - (t - 1) * (t - 1));
    case Ease::InOutCirc:
      if (t < 0.5f) return 0.5f * (1 - std::sqrt(1 - 4 * t * t));
      return 0.5f * (std::sqrt(1 - (2 * t - 2) * (2 * t - 2)) + 1);
    case Ease::InBack: return easeInBack(t);
    case Ease::OutBack: return easeOutBack(t);
    case Ease::InOutBack: return easeInOutBack(t);
    case Ease::InElastic: return easeInElastic(t);
    case Ease::OutElastic: return easeOutElastic(t);
    case Ease::InOutElastic: return easeInOutElastic(t);
    case Ease::InBounce: return 1 - outBounce(1 - t);
    case Ease::OutBounce: return outBounce(t);
    case Ease::InOutBounce:
      // The mirrored bounce in half size: t = 0.25 gives 0.5 * (1 - 0.7656), about 0.117.
      if (t < 0.5f) return 0.5f * (1 - outBounce(1 - 2 * t));
      return 0.5f * outBounce(2 * t - 1) + 0.5f;
  }
  return t;
}

// As 0 means unset, an overshoot of exactly 0 (a plain cubic) can only be had by calling the back
// functions directly. A negative elastic amplitude passes through and is raised to 1 in
// elasticShape().
float Easing::operator()(float t) const {
  switch (kind) {
    case Ease::InBack: return easeInBack(t, a != 0 ? a : kBackOvershoot);
    case Ease::OutBack: return easeOutBack(t, a != 0 ? a : kBackOvershoot);
    case Ease::InOutBack: return easeInOutBack(t, a != 0 ? a : kBackOvershoot);
    case Ease::InElastic: return easeInElastic(t, a != 0 ? a : 1.0f, b > 0 ? b : kElasticPeriod);
    case Ease::OutElastic: return easeOutElastic(t, a != 0 ? a : 1.0f, b > 0 ? b : kElasticPeriod);
    case Ease::InOutElastic:
      // The in-out curve has its own, longer standard period.
      return easeInOutElastic(t, a != 0 ? a : 1.0f, b > 0 ? b : kElasticPeriodInOut);
    default: return ease(kind, t);
  }
}

const char* easeName(Ease e) {
  for (auto& n : kNames)
    if (n.e == e) return n.n;
  return "?";
}
// Matches the exact spelling, case included. On failure out keeps its value, so a caller can set a
// fallback beforehand.
bool parseEase(const char* name, Ease& out) {
  if (!name) return false;
  for (auto& n : kNames)
    if (std::strcmp(n.n, name) == 0) {
      out = n.e;
      return true;
    }
  return false;
}

}  // namespace mw
