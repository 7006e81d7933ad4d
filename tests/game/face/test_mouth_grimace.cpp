// The mouth grimace system in the character scene, driven frame by frame on a 1080x1920
// phone (a tenth of the screen height is 192 px): what the mouth remembers between drags
// when something else has moved it, and the gestures of one and two fingers.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/prefs.h"
#include "engine/core/random.h"
#include "game/core/DataManager.h"
#include "engine/anim/animator.h"
#include "game/face/ChooseMouthMode.h"
#include "game/face/ConstraintController.h"
#include "game/face/NewGrimaceSystem.h"
#include "tests/support/character_session.h"

namespace mw {
namespace {

constexpr float kUnit = 192;  // pixels of drag per unit of a mouth controller

struct Mouth {
  Vec3 mouth, smile, grin, zigzag;
};

struct MouthFixture : ::testing::Test {
  std::unique_ptr<CharacterSession> s;
  NewGrimaceSystem* mouth = nullptr;

  void SetUp() override {
    DataManager::ResetToDefaults();
    Prefs::instance().deleteAll();
    Random::seed(11);
    s = std::make_unique<CharacterSession>("Tobrik");
    mouth = s->hub->Sc_NewGrimaceSystem.get();
    ASSERT_NE(mouth, nullptr);
    s->goTo(1);
  }
  void TearDown() override { Prefs::instance().deleteAll(); }

  Transform& ctl(const ObjRef& r) { return r->transform(); }
  Mouth now() {
    GameManagerScript& h = *s->hub;
    return {ctl(h.MouthController_base).localPosition(), ctl(h.SmileController_base).localPosition(),
            ctl(h.GrinController_base).localPosition(), ctl(h.ZigzagController_base).localPosition()};
  }
  ConstraintController& limits(const ObjRef& r) { return *r->getComponent<ConstraintController>(); }
  Vec2 centre() { return s->screenOf(mouth->Trs_Collider->transform().position()); }
  // One finger from `side` px beside the mouth's centre, moved by `by` over a few frames,
  // held a frame, lifted.
  void drag(float side, Vec2 by) {
    Vec2 at = centre() + Vec2(side, 0);
    s->touch(TouchPhase::Began, at);
    for (int i = 1; i <= 4; ++i) s->touch(TouchPhase::Moved, at + by * (float(i) / 4));
    s->touch(TouchPhase::Moved, at + by);
    s->touch(TouchPhase::Ended, at + by);
    s->frame();
  }
};

// Whatever moves the mouth, the next drag on one corner starts from where the mouth is:
// the other corner, both stretches, the smile and the zigzag stay put.
TEST_F(MouthFixture, TheFirstDragAfterSomethingElseMovedTheMouthStartsFromTheMouthAsItIs) {
  GameManagerScript& h = *s->hub;
  const float mx = limits(h.MouthController_base).maxX, my = limits(h.MouthController_base).maxY;
  const float gx = limits(h.GrinController_base).maxX, gy = limits(h.GrinController_base).maxY;
  const float sy = limits(h.SmileController_base).maxY, zy = limits(h.ZigzagController_base).maxY;
  struct Case {
    const char* what;
    std::function<void()> move;
    bool remembered;  // the mouth system has taken the new mouth before any touch
  };
  const Case cases[] = {
      {"a pose loaded as the grimace workshop opens",
       [&] {
         s->goTo(0);
         const std::pair<int, Vec2> face[] = {{1, Vec2(0.4f * mx, -0.5f * my)},
                                              {2, Vec2(0, 0.3f * sy)},
                                              {3, Vec2(0.35f * gx, 0.45f * gy)},
                                              {4, Vec2(0, 0.3f * zy)}};
         for (auto [i, v] : face) {
           Prefs::instance().setFloat(GameManagerScript::snapshotKey(i, 0, -1), v.x);
           Prefs::instance().setFloat(GameManagerScript::snapshotKey(i, 1, -1), v.y);
         }
         s->goTo(1);
       },
       true},
      {"a reset", [&] { h.Reset(); s->frames(40); }, true},
      {"a random grimace", [&] { h.SetRandomPose(); s->frames(40); }, true},
      {"a handle drag",
       [&] {
         ctl(h.MouthController_base).setLocalPosition(Vec3(-0.3f * mx, 0.6f * my, 0));
         ctl(h.GrinController_base).setLocalPosition(Vec3(0.5f * gx, 0.2f * gy, 0));
         s->frames(2);
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Drags stay inside the limits, where a controller let go would spring back: a
    // corner moves toward the middle of its range, a stretch toward the middle of its own.
    auto toward = [](float v, float max, float part) { return (v > 0 ? -part : part) * max; };
    auto stretch = [](float v, float max, float part) { return (v > 0.5f * max ? -part : part) * max; };
    // earlier drags of both corners leave the mouth system values of its own
    Mouth m = now();
    drag(-60, Vec2(-stretch(m.grin.x, gx, 0.2f), toward(m.mouth.y, my, 0.3f)) * kUnit);
    m = now();
    drag(60, Vec2(stretch(m.grin.y, gy, 0.1f), toward(m.mouth.x, mx, 0.25f)) * kUnit);
    c.move();
    const Mouth before = now();
    if (c.remembered) {
      Json f = describeOf(*mouth).fieldsJson();
      const std::pair<const char*, float> held[] = {
          {"F_MouthXValue", before.mouth.x},     {"F_MouthYValue", before.mouth.y},
          {"F_LastMouthXValue", before.mouth.x}, {"F_LastMouthYValue", before.mouth.y},
          {"F_GrinLeftValue", before.grin.x},    {"F_GrinRightValue", before.grin.y},
          {"F_LastGrinLeftValue", before.grin.x}, {"F_LastGrinRightValue", before.grin.y},
          {"F_LastSmileXValue", before.smile.x}, {"F_LastSmileYValue", before.smile.y},
          {"F_ZigZagYValue", before.zigzag.y},   {"F_LastZigZagYValue", before.zigzag.y}};
      for (auto [name, v] : held) EXPECT_NEAR(f[name].get<float>(), v, 1e-4f) << name;
    }
    // the right corner a fifth of its range, its stretch a tenth
    const float up = toward(before.mouth.x, mx, 0.2f);
    const float out = stretch(before.grin.y, gy, 0.1f);
    drag(60, Vec2(out, up) * kUnit);
    Mouth after = now();
    EXPECT_NEAR(after.mouth.x, before.mouth.x + up, 1e-3f) << "the dragged corner";
    EXPECT_NEAR(after.grin.y, std::max(before.grin.y + out, 0.f), 1e-3f) << "its stretch";
    EXPECT_NEAR(after.mouth.y, before.mouth.y, 1e-4f) << "the other corner jumped";
    EXPECT_NEAR(after.grin.x, before.grin.x, 1e-4f) << "the other stretch jumped";
    EXPECT_NEAR(after.smile.y, before.smile.y, 1e-4f);
    EXPECT_NEAR(after.zigzag.y, before.zigzag.y, 1e-4f);
    // and then the left corner, from there
    const float down = toward(before.mouth.y, my, 0.2f);
    drag(-60, Vec2(0, down) * kUnit);
    Mouth left = now();
    EXPECT_NEAR(left.mouth.y, before.mouth.y + down, 1e-3f);
    EXPECT_NEAR(left.mouth.x, after.mouth.x, 1e-4f);
    EXPECT_NEAR(left.grin.y, after.grin.y, 1e-4f);
    EXPECT_NEAR(left.grin.x, before.grin.x, 1e-4f);
  }
}

// Two fingers in every arrangement the mouth knows: side by side or one above the other,
// spreading or pinching (a smile, scaled by the ratio of their distance to the starting
// one), moving up or down together (a zigzag by their mean travel), the second finger far
// from the mouth; the mode is taken once, in the first frame the distance changes, and the
// shape follows the fingers frame by frame, not only at the end.
TEST_F(MouthFixture, TwoFingersPullEachShapeTheirArrangementAsks) {
  GameManagerScript& h = *s->hub;
  const float smileMaxX = limits(h.SmileController_base).maxX, smileMaxY = limits(h.SmileController_base).maxY;
  const float zigMax = limits(h.ZigzagController_base).maxY;
  struct Case {
    const char* what;
    Vec2 second;      // from the first finger
    Vec2 moveA, moveB;  // per frame
    int mode;         // 1 smile, 0 zigzag
    bool alongX;      // a smile widened (x) rather than raised (y)
  };
  const Case cases[] = {
      {"side by side, spreading", Vec2(100, 0), Vec2(-5, 0), Vec2(5, 0), 1, true},
      {"side by side, pinching", Vec2(100, 0), Vec2(4, 0), Vec2(-4, 0), 1, true},
      {"one above the other, pinching", Vec2(0, 100), Vec2(0, 4), Vec2(0, -4), 1, false},
      {"one above the other, spreading", Vec2(0, 100), Vec2(0, -5), Vec2(0, 5), 1, false},
      {"the second finger far off the mouth, spreading", Vec2(420, 60), Vec2(-4, 0), Vec2(8, 0), 1, true},
      {"on a slant, a little more above than beside, spreading", Vec2(60, 80), Vec2(-3, -4), Vec2(3, 4), 1, false},
      {"on a slant, a little more beside than above, pinching", Vec2(80, -60), Vec2(4, -3), Vec2(-4, 3), 1, true},
      {"side by side, up together", Vec2(100, 0), Vec2(0, 14), Vec2(2, 14), 0, true},
      {"one above the other, down together", Vec2(0, 100), Vec2(0, -15), Vec2(0, -17), 0, true},
  };
  const char* masks[] = {"MouthMask_Zigzag", "MouthMask_Smile"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    s->frames(30);  // a shape let go past its release limit has sprung back
    for (const ObjRef* r : {&h.SmileController_base, &h.ZigzagController_base}) ctl(*r).setLocalPosition(Vec3(0));
    s->frames(2);
    const Mouth start = now();
    const Vec2 a0 = centre() + Vec2(-40, 0), b0 = a0 + c.second;
    s->frame({TouchEvent{0, TouchPhase::Began, a0}});
    s->frame({TouchEvent{1, TouchPhase::Began, b0}});
    ASSERT_NE(mouth->V3_StartPos, Vec3(0));
    EXPECT_EQ(mouth->V3_SecondStartPos, Vec3(b0, 0));
    EXPECT_EQ(mouth->I_MouthMode, -1) << "no mode before they move";
    Vec2 a = a0, b = b0;
    for (int step = 1; step <= 3; ++step) {
      a += c.moveA;
      b += c.moveB;
      s->frame({TouchEvent{0, TouchPhase::Moved, a}, TouchEvent{1, TouchPhase::Moved, b}});
      ASSERT_EQ(mouth->I_MouthMode, c.mode) << "step " << step;
      ASSERT_EQ(mouth->Sc_MouthMode->OpenMasks.size(), 1u);
      EXPECT_EQ(mouth->Sc_MouthMode->OpenMasks[0]->gameObject()->name(), masks[c.mode]);
      Mouth m = now();
      if (c.mode == 1) {
        const float grow = 2 * (glm::length(a - b) / glm::length(b0 - a0) * smileMaxX - smileMaxX);
        if (c.alongX) {
          EXPECT_NEAR(m.smile.x, std::clamp(start.smile.x + grow, -smileMaxX, smileMaxX), 1e-4f) << "step " << step;
          EXPECT_NEAR(m.smile.y, start.smile.y, 1e-5f);
        } else {
          EXPECT_NEAR(m.smile.y, std::clamp(start.smile.y - grow, -smileMaxY, smileMaxY), 1e-4f) << "step " << step;
          EXPECT_NEAR(m.smile.x, start.smile.x, 1e-5f);
        }
        EXPECT_NEAR(m.zigzag.y, start.zigzag.y, 1e-5f);
      } else {
        const float mean = ((a.y - a0.y) + (b.y - b0.y)) / 2;
        EXPECT_NEAR(m.zigzag.y, std::clamp(start.zigzag.y + mean / kUnit, -zigMax, zigMax), 1e-4f) << "step " << step;
        EXPECT_NEAR(m.smile.x, start.smile.x, 1e-5f);
        EXPECT_NEAR(m.smile.y, start.smile.y, 1e-5f);
      }
      EXPECT_NEAR(m.mouth.x, start.mouth.x, 1e-5f) << "the plain mouth stays";
    }
    // The mode stays what it was taken as, whatever the fingers do next.
    const Mouth decided = now();
    for (int step = 0; step < 2; ++step) {
      a += c.mode == 1 ? Vec2(0, 25) : Vec2(-12, 0);
      b += c.mode == 1 ? Vec2(0, 25) : Vec2(12, 0);
      s->frame({TouchEvent{0, TouchPhase::Moved, a}, TouchEvent{1, TouchPhase::Moved, b}});
    }
    EXPECT_EQ(mouth->I_MouthMode, c.mode);
    if (c.mode == 0) {
      EXPECT_NEAR(now().smile.x, decided.smile.x, 1e-5f) << "a zigzag that spreads is no smile";
    } else {
      EXPECT_NEAR(now().zigzag.y, decided.zigzag.y, 1e-5f) << "a smile moved up is no zigzag";
    }
    s->frame({TouchEvent{0, TouchPhase::Ended, a}, TouchEvent{1, TouchPhase::Ended, b}});
    s->frame();
    EXPECT_EQ(mouth->V3_StartPos, Vec3(0));
    EXPECT_EQ(mouth->V3_SecondStartPos, Vec3(0));
    EXPECT_TRUE(mouth->Sc_MouthMode->OpenMasks.empty());
  }
}

}  // namespace
}  // namespace mw
