/*
 * Holds the engine's easing curves against reference values computed in double precision. Single
 * points come from a table, while the elastic and back curves, which take shape parameters, are
 * also compared with two local formulas over several settings. The plain functions and the Easing
 * object are both called, so a parameter lost between them would show. The last test walks the
 * Ease values by number to pin exact ends, clamping and the round trip through names.
 */
#include "engine/core/easing.h"

#include <gtest/gtest.h>

#include <cmath>

namespace mw {
namespace {

constexpr double kPi = 3.14159265358979323846;

// The standard curves written out in double precision, independently of the engine's.
double outElastic(double t, double a, double p) {
  double s;
  if (a < 1) {
    // Below 1 the arcsine of 1/a has no real value, so a becomes 1 and the shift p/4, which is
    // also what the other branch gives for a = 1.
    a = 1;
    s = p / 4;
  } else {
    s = p / (2 * kPi) * std::asin(1 / a);
  }
  return a * std::pow(2, -10 * t) * std::sin((t - s) * 2 * kPi / p) + 1;
}
double outBack(double t, double s) {
  t -= 1;
  // With s = 0 this is the plain cubic. With s = 3 at t = 0.5, t becomes -0.5 and the result is
  // 0.25 * (4 * -0.5 + 3) + 1 = 1.25.
  return t * t * ((s + 1) * t + s) + 1;
}

struct Point {
  Ease e;
  float t;
  double want;
};

TEST(Easing, StandardCurvesAtChosenPoints) {
  // The In rows mirror the Out rows: InElastic at 0.9 is 1 - 1.25 = -0.25, and InBounce at 0.5 is
  // 1 - 0.765625.
  const Point table[] = {
      {Ease::Linear, 0.3f, 0.3},
      {Ease::InQuad, 0.5f, 0.25},
      {Ease::OutQuad, 0.5f, 0.75},
      {Ease::OutQuad, 0.25f, 0.4375},
      {Ease::InOutQuad, 0.25f, 0.125},
      {Ease::InOutQuad, 0.75f, 0.875},
      {Ease::InCubic, 0.5f, 0.125},
      {Ease::OutCubic, 0.5f, 0.875},
      {Ease::InOutCubic, 0.25f, 0.0625},
      {Ease::InQuart, 0.5f, 0.0625},
      {Ease::OutQuint, 0.5f, 0.96875},
      {Ease::InSine, 0.5f, 1 - std::cos(kPi / 4)},
      {Ease::OutSine, 0.5f, std::sin(kPi / 4)},
      {Ease::InOutSine, 0.25f, -0.5 * (std::cos(kPi / 4) - 1)},
      {Ease::InExpo, 0.5f, 1.0 / 32},
      {Ease::OutExpo, 0.5f, 1 - 1.0 / 32},
      {Ease::InOutExpo, 0.25f, 0.5 / 32},
      {Ease::InCirc, 0.5f, 1 - std::sqrt(0.75)},
      {Ease::OutCirc, 0.5f, std::sqrt(0.75)},
      {Ease::InBack, 0.5f, 0.25 * (2.70158 * 0.5 - 1.70158)},
      {Ease::OutBack, 0.5f, outBack(0.5, 1.70158)},
      {Ease::OutBack, 0.8f, outBack(0.8, 1.70158)},
      {Ease::OutElastic, 0.1f, 1.25},  // s = p/4: sin(π/6) / 2 + 1
      {Ease::OutElastic, 0.37f, outElastic(0.37, 1, 0.3)},
      {Ease::InElastic, 0.9f, -0.25},
      {Ease::OutBounce, 0.2f, 7.5625 * 0.04},
      {Ease::OutBounce, 0.5f, 0.765625},
      {Ease::InBounce, 0.5f, 0.234375},
  };
  for (const Point& p : table)
    EXPECT_NEAR(ease(p.e, p.t), p.want, 1e-5) << easeName(p.e) << " at " << p.t;
}

TEST(Easing, DefaultIsOutQuad) {
  EXPECT_EQ(kDefaultEase, Ease::OutQuad);
  Easing def;
  for (float t : {0.1f, 0.3f, 0.9f}) EXPECT_FLOAT_EQ(def(t), 1 - (1 - t) * (1 - t));
}

TEST(Easing, OutElasticAmplitudeAndPeriod) {
  struct Case {
    float a, p, t;
  };
  // The last row has an amplitude below 1 and so takes the reference's other branch.
  const Case table[] = {{1.0f, 0.3f, 0.2f}, {2.0f, 0.3f, 0.1f}, {2.0f, 0.3f, 0.45f},
                        {1.0f, 0.5f, 0.25f}, {1.5f, 0.4f, 0.6f}, {0.9f, 0.3f, 0.33f}};
  for (const Case& c : table) {
    EXPECT_NEAR(easeOutElastic(c.t, c.a, c.p), outElastic(c.t, c.a, c.p), 1e-5)
        << "a=" << c.a << " p=" << c.p << " t=" << c.t;
    EXPECT_NEAR((Easing{Ease::OutElastic, c.a, c.p})(c.t), outElastic(c.t, c.a, c.p), 1e-5);
  }
  // Hand-checked: amplitude 2 puts the first crest (value 2) at t = 0.1.
  EXPECT_NEAR(easeOutElastic(0.1f, 2.0f, 0.3f), 2.0, 1e-5);
  // An amplitude below 1 cannot reach the target and is the standard curve.
  EXPECT_FLOAT_EQ(easeOutElastic(0.33f, 0.9f), easeOutElastic(0.33f, 1.0f));
  // A zero period would divide by zero: the standard period instead.
  EXPECT_FLOAT_EQ(easeOutElastic(0.33f, 1.0f, 0.0f), easeOutElastic(0.33f));
}

TEST(Easing, OutBackOvershoot) {
  for (float s : {0.0f, 1.70158f, 3.0f})
    for (float t : {0.2f, 0.5f, 0.9f}) EXPECT_NEAR(easeOutBack(t, s), outBack(t, s), 1e-6);
  EXPECT_NEAR(easeOutBack(0.5f, 3.0f), 1.25, 1e-6);
  // The default overshoot goes about 10 % past the end.
  float peak = 0;
  // Steps of 0.001 land close enough to the crest, near t = 0.58, for the 0.001 tolerance.
  for (int i = 0; i <= 1000; ++i) peak = std::max(peak, ease(Ease::OutBack, i / 1000.0f));
  EXPECT_NEAR(peak, 1.1, 0.001);
}

TEST(Easing, EveryCurveEndsAtZeroAndOneAndClamps) {
  // The cast relies on Ease values running without gaps from 0, and a value placed after
  // InOutBounce would not be visited.
  for (int i = 0; i <= int(Ease::InOutBounce); ++i) {
    Ease e = Ease(i);
    EXPECT_EQ(ease(e, 0), 0.0f) << easeName(e);
    EXPECT_EQ(ease(e, 1), 1.0f) << easeName(e);
    EXPECT_EQ(ease(e, -0.5f), 0.0f) << easeName(e);
    EXPECT_EQ(ease(e, 7), 1.0f) << easeName(e);
    EXPECT_EQ(ease(e, std::nanf("")), 0.0f) << easeName(e);
    // The bare elastic formula gives about 1.00098 here, so an exact 1 needs the end handled apart
    // from the formula.
    EXPECT_EQ((Easing{e, 2.0f, 0.4f})(1), 1.0f) << easeName(e);
    Ease back;
    ASSERT_TRUE(parseEase(easeName(e), back)) << easeName(e);
    EXPECT_EQ(back, e);
  }
  Ease x;
  EXPECT_FALSE(parseEase("wobbly", x));
  EXPECT_FALSE(parseEase(nullptr, x));
}

}  // namespace
}  // namespace mw
