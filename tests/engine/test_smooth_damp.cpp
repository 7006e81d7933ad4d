// Critically damped smoothing: from rest it closes in without ever passing the target;
// arriving with speed it stops on the target instead of swinging past it.
#include <gtest/gtest.h>

#include "engine/core/mathutil.h"

namespace mw {
namespace {

TEST(SmoothDamp, FromRestItClosesInAndGetsThereInAboutItsSmoothingTime) {
  Vec3 p(0), v(0);
  const Vec3 target(0, 2, -3);
  float last = glm::length(target - p);
  int frames = 0;
  while (glm::length(target - p) > 1e-5f && frames < 2000) {
    p = smoothDamp(p, target, v, 0.35f, 1.f / 60);
    float d = glm::length(target - p);
    EXPECT_LE(d, last);
    last = d;
    ++frames;
  }
  EXPECT_LT(frames, 2000);
  // about 90 % of the way after two smoothing times
  Vec3 q(0), w(0);
  for (int i = 0; i < 42; ++i) q = smoothDamp(q, target, w, 0.35f, 1.f / 60);
  EXPECT_GT(glm::length(q) / glm::length(target), 0.85f);
}

TEST(SmoothDamp, ArrivingFastItStopsOnTheTargetInsteadOfSwingingPast) {
  Vec3 p(0), v(0, 0, 25);  // rushing toward a near target
  const Vec3 target(0, 0, 1);
  for (int i = 0; i < 240; ++i) {
    p = smoothDamp(p, target, v, 0.35f, 1.f / 60);
    EXPECT_LE(p.z, 1.f) << "frame " << i;
  }
  EXPECT_EQ(p, target);
  EXPECT_EQ(v, Vec3(0));
}

}  // namespace
}  // namespace mw
