// The two pull cords on the real scene: where a press takes a cord, what a release at
// each height does, the ratchet's clicks, the tilt, the spring-backs and their times, a
// new grab during a spring-back, and holds that end without a release being read.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "app/object_point.h"
#include "engine/audio/audio_system.h"
#include "engine/anim/animator.h"
#include "engine/core/tween.h"
#include "engine/ui/rect_transform.h"
#include "engine/core/log.h"
#include "engine/ui/image.h"
#include "game/core/DataManager.h"
#include "game/photo/BackgroundScript.h"
#include "tests/support/character_session.h"

using namespace mw;

namespace {

constexpr float kH = 1920;

struct Cords : ::testing::Test {
  std::unique_ptr<CharacterSession> s;
  void SetUp() override {
    DataManager::ResetToDefaults();
    s = std::make_unique<CharacterSession>("Tobrik");
  }
  Vec2 grabPoint(const char* ref) {
    auto p = objectScreenPoint(*s->w, ref);
    EXPECT_TRUE(p) << ref;
    return p ? *p : Vec2(0);
  }
  void press(Vec2 at) { s->frame({TouchEvent{0, TouchPhase::Began, at}}); }
  void move(Vec2 at) { s->frame({TouchEvent{0, TouchPhase::Moved, at}}); }
  void release(Vec2 at) { s->frame({TouchEvent{0, TouchPhase::Ended, at}}); }
  // Grab at the grab point, pull straight down to `y` over a few frames, let go there.
  void pull(const char* ref, float y) {
    Vec2 g = grabPoint(ref);
    press(g);
    for (int i = 1; i <= 6; ++i) move(Vec2(g.x, g.y + (y - g.y) * float(i) / 6));
    release(Vec2(g.x, y));
  }
  std::vector<float> params(const char* emitter, const char* name) {
    std::vector<float> v;
    for (const SoundCall& c : s->w->sys<AudioSystem>().calls())
      if (c.op == "setParameter" && c.parameter == name && c.emitter.find(emitter) != std::string::npos)
        v.push_back(c.value);
    return v;
  }
  void clearSounds() { s->w->sys<AudioSystem>().clearCalls(); }
  Vec2 anchored(const char* name) {
    return s->w->findIncludingInactive(name)->getComponent<ui::RectTransform>()->anchoredPosition();
  }
  int frameTillNoTween(const char* tag, int limit) {
    int n = 0;
    while (s->w->sys<TweenSystem>().countTag(tag) > 0 && n < limit) {
      s->frame();
      ++n;
    }
    return n;
  }
};

}  // namespace

TEST_F(Cords, TheGrimaceCordThrowsAGrimaceOnlyOnAReleaseLowEnough) {
  s->goTo(1);
  const float threshold = 1.1f * s->nav->PullMinHeight * kH;
  struct Case {
    float y;
    bool throws;
  };
  for (Case c : {Case{threshold - 4, true}, Case{threshold + 4, false}, Case{200, true}, Case{1400, false}}) {
    SCOPED_TRACE(c.y);
    s->hub->isResetting = false;
    clearSounds();
    pull("PullReference", c.y);
    EXPECT_FALSE(s->nav->pullStarted());
    EXPECT_EQ(s->hub->isResetting, c.throws);
    std::vector<float> steps = params("StoreEmitter", "CurtainStep");
    EXPECT_EQ(!steps.empty() && steps.back() == 1.0f, c.throws) << "the success sound";
    s->frames(120);  // sprung back, the grimace played out
    EXPECT_NEAR(anchored("Grimace_Random").y, s->nav->originCoordRand().y, 0.5f);
  }
}

TEST_F(Cords, ThePressMustLandWithinAHundredPixelsOfTheGrabPoint) {
  s->goTo(1);
  Vec2 g = grabPoint("PullReference");
  for (Vec2 off : {Vec2(101, 0), Vec2(0, -101), Vec2(-75, 75)}) {
    SCOPED_TRACE(off.x);
    press(g + off);
    EXPECT_FALSE(s->nav->pullStarted());
    release(g + off);
  }
  press(g + Vec2(-99, 0));
  EXPECT_TRUE(s->nav->pullStarted());
  release(g + Vec2(-99, 0));
  // Only in its own workshop.
  s->goTo(2);
  press(grabPoint("PullReference"));
  EXPECT_FALSE(s->nav->pullStarted());
  release(grabPoint("PullReference"));
}

TEST_F(Cords, AGrabSuspendsSwipingEvenWhenTheFingerThenGoesSideways) {
  s->goTo(1);
  Vec2 g = grabPoint("PullReference");
  float backdrop = s->nav->T_Background3D->transform().position().x;
  press(g);
  EXPECT_TRUE(s->nav->B_StopSwipe);
  for (int i = 1; i <= 10; ++i) move(g + Vec2(-60.f * float(i), 0));
  EXPECT_EQ(s->nav->T_Background3D->transform().position().x, backdrop);
  EXPECT_EQ(s->nav->ActualWorkshop, 1);
  // The tilt follows the sideways offset, 300 pixels for a full tilt.
  Animator* a = s->nav->RandomGrimaceAnimator.get();
  ASSERT_NE(a, nullptr);
  move(g + Vec2(300, 0));
  EXPECT_NEAR(a->GetFloat("Blend"), 1.f, 1e-3f);
  move(g + Vec2(-150, 0));
  EXPECT_NEAR(a->GetFloat("Blend"), -0.5f, 1e-3f);
  release(g + Vec2(-150, 0));
  EXPECT_EQ(a->GetFloat("Blend"), 0.f);
}

TEST_F(Cords, TheRatchetWalksOneStepAFrameAndClicksOnlyHighEnough) {
  s->goTo(1);
  Vec2 g = grabPoint("PullReference");
  clearSounds();
  press(g);
  // From the top of the screen to the finger's height, one step and one click a frame.
  std::vector<float> first = params("StoreEmitter", "CurtainStep");
  ASSERT_EQ(first.size(), 1u);
  EXPECT_NEAR(first[0], -0.95f, 1e-5f);
  s->frames(10);
  std::vector<float> run = params("StoreEmitter", "CurtainStep");
  int expected = int(std::lround((1.0f - g.y / kH) / 0.05f));  // steps from -1 to the finger
  EXPECT_NEAR(float(run.size()), float(expected), 1.f);
  EXPECT_EQ(s->nav->curtainstep, -int(std::lround(g.y / kH / 0.05f)));
  for (size_t i = 1; i < run.size(); ++i) EXPECT_NEAR(run[i] - run[i - 1], 0.05f, 1e-5f);
  // Down to the bottom of the screen, slowly: no click above -0.176, and the bottom click
  // once the finger is under the band.
  clearSounds();
  for (float y = g.y; y > 40; y -= 30) move(Vec2(g.x, y));
  s->frames(30);
  std::vector<float> down = params("StoreEmitter", "CurtainStep");
  ASSERT_FALSE(down.empty());
  int bottomClicks = 0;
  for (float v : down) {
    if (std::fabs(v - -0.176f) < 1e-6f) {
      ++bottomClicks;
      continue;
    }
    EXPECT_LE(v, -0.2f + 1e-5f) << "a ratchet click in the lowest part of the screen";
  }
  EXPECT_GE(bottomClicks, 1);
  release(Vec2(g.x, 40));
}

TEST_F(Cords, SpringBacksTakeTheirTimeFromTheHandlesHeight) {
  struct Case {
    int workshop;
    const char* ref;
    const char* handle;
    const char* tag;
    int frames;  // from anchored y -600: |y| / 1200 s and |y| / 200 s at 60 frames a second
  };
  for (Case c : {Case{1, "PullReference", "Grimace_Random", "ResetPull", 30},
                 Case{3, "PullReferenceBackground", "Pose_Background", "ResetPullBackground", 180}}) {
    SCOPED_TRACE(c.handle);
    s->goTo(c.workshop);
    Vec2 g = grabPoint(c.ref);
    float restY = anchored(c.handle).y;
    // The finger that puts the handle at anchored y -600 (the canvas is 1:1 at 1080x1920).
    float y = g.y + (-600.f - restY);
    press(g);
    move(Vec2(g.x, (g.y + y) / 2));
    move(Vec2(g.x, y));
    EXPECT_NEAR(anchored(c.handle).y, -600.f, 1.f);
    release(Vec2(g.x, y));
    int n = frameTillNoTween(c.tag, 400);
    EXPECT_NEAR(n, c.frames, 2);
    EXPECT_NEAR(anchored(c.handle).y, restY, 0.5f);
  }
}

TEST_F(Cords, ANewGrabDuringTheSpringBackTakesTheHandleWhereItIs) {
  s->goTo(3);
  Vec2 g = grabPoint("PullReferenceBackground");
  press(g);
  move(Vec2(g.x, g.y - 300));
  release(Vec2(g.x, g.y - 300));
  s->frames(10);
  ASSERT_EQ(s->w->sys<TweenSystem>().countTag("ResetPullBackground"), 1);
  Vec2 now = grabPoint("PullReferenceBackground");
  press(now);
  EXPECT_TRUE(s->nav->pullStartedBackground());
  EXPECT_EQ(s->w->sys<TweenSystem>().countTag("ResetPullBackground"), 0);
  release(now);
}

TEST_F(Cords, TheBackgroundCordSoundsAtTheGrabTheBottomAndTheChange) {
  s->goTo(3);
  Animator* blind = s->nav->Animator_Store.get();
  ASSERT_NE(blind, nullptr);
  const float bottom = s->nav->PullMinHeightBackground * kH;
  // Released just above the bottom of the band: the grab sound only.
  clearSounds();
  pull("PullReferenceBackground", bottom + 10);
  EXPECT_EQ(params("BackgroundEmitter", "SwitchBG"), (std::vector<float>{0}));
  s->frames(200);
  // Released under it: grab, bottom, change; the blind drops.
  clearSounds();
  pull("PullReferenceBackground", bottom - 10);
  EXPECT_EQ(params("BackgroundEmitter", "SwitchBG"), (std::vector<float>{0, 1, 2}));
  s->frame();
  EXPECT_EQ(blind->currentStateName(0), "Drop");
}

// The picture a child sees changes with each pull let go under the band, on the flat
// image and on the backdrop alike, and the five come round to the first again.
TEST_F(Cords, TheBackgroundCordShowsTheNextPictureAndTheFiveComeRound) {
  s->goTo(3);
  GameObject* holder = s->hub->Sc_BackgroundScript.get();
  BackgroundScript* bg = holder ? holder->getComponent<BackgroundScript>() : nullptr;
  ASSERT_NE(bg, nullptr);
  ASSERT_EQ(bg->Backgrounds.size(), 5u);
  // The name of the picture shown, the flat image's and the backdrop's being the same.
  auto shown = [&]() -> std::string {
    auto t = bg->M_3dSprite ? bg->M_3dSprite->mainTexture() : nullptr;
    auto flat = bg->I_background && bg->I_background->sprite() ? bg->I_background->sprite()->texture : nullptr;
    EXPECT_TRUE(t && t == flat) << "flat picture and backdrop agree";
    return t ? t->name : "";
  };
  const float bottom = s->nav->PullMinHeightBackground * kH;
  const std::string first = shown();
  ASSERT_EQ(first, bg->Backgrounds[0]->texture->name);
  pull("PullReferenceBackground", bottom + 10);
  s->frames(20);
  EXPECT_EQ(shown(), first) << "a release above the bottom of the band keeps the picture";
  std::vector<std::string> seen{first};
  for (size_t i = 1; i <= 5; ++i) {
    SCOPED_TRACE(i);
    pull("PullReferenceBackground", bottom - 10);
    s->frames(20);
    const std::string now = shown();
    EXPECT_NE(now, seen.back());
    EXPECT_EQ(now, bg->Backgrounds[i % 5]->texture->name);
    seen.push_back(now);
  }
  EXPECT_EQ(seen.back(), first);
  for (const std::string& line : Log::lines()) EXPECT_EQ(line.find("no background picture"), std::string::npos) << line;
}

// A hold whose release the per-frame input never reads (swiping switched off meanwhile,
// or the workshop changed under the finger) ends at once: it springs back and throws
// nothing, and swiping is not left suspended.
TEST_F(Cords, AHoldEndsWhenItsReleaseIsNotReadAndThrowsNothing) {
  for (const char* how : {"swiping off", "workshop changed"}) {
    SCOPED_TRACE(how);
    s->goTo(1);
    Vec2 g = grabPoint("PullReference");
    s->hub->isResetting = false;
    press(g);
    move(Vec2(g.x, 300));
    ASSERT_TRUE(s->nav->pullStarted());
    if (std::string(how) == "swiping off") {
      s->nav->B_CanSwipe = false;
      release(Vec2(g.x, 300));
    } else {
      s->nav->GoToWorkShop(2);
      s->frame({TouchEvent{0, TouchPhase::Moved, Vec2(g.x, 300)}});
      release(Vec2(g.x, 300));
    }
    s->frame();
    EXPECT_FALSE(s->nav->pullStarted());
    EXPECT_FALSE(s->hub->isResetting);
    s->nav->B_CanSwipe = true;
    s->frames(60);
    EXPECT_FALSE(s->nav->B_StopSwipe);
  }
}
