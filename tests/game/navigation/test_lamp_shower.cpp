// The makeup lamp and the hair workshop's shower on the real character scene: the lamp's
// rise, settling and fall in every phase, its sound and its switch-off when makeup
// closes; the shower's reach, band and tilt, the wash spheres, the release sequence, a
// second grab, the rinse and its one reaction, and three ways the shower used to go wrong
// (a release during a backdrop move, the camera held still by the end wait, a blink
// reopening the eyes under the water).
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/animator.h"
#include "engine/audio/audio_system.h"
#include "engine/core/random.h"
#include "engine/core/tween.h"
#include "engine/render/particle_system.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_camera.h"
#include "game/core/CameraSystem.h"
#include "game/core/DataManager.h"
#include "game/face/EyeControllerScript.h"
#include "game/makeup_hair/BubbleScript.h"
#include "game/makeup_hair/HairSystemScript.h"
#include "game/sound/SoundManager.h"
#include "tests/support/character_session.h"

namespace mw {
namespace {

constexpr int kFps = 60;
int frames(float seconds) { return int(std::lround(seconds * kFps)); }

struct LampShower : ::testing::Test {
  std::unique_ptr<CharacterSession> s;
  MenusAnimationsManager* nav = nullptr;
  EyeControllerScript* eyes = nullptr;
  HairSystemScript* hair = nullptr;

  void SetUp() override {
    Random::seed(11);
    DataManager::FxOn = true;
    s = std::make_unique<CharacterSession>("Tobrik");
    nav = s->nav;
    ASSERT_NE(nav, nullptr);
    eyes = s->hub->Sc_EyeController.get();
    hair = s->hub->Sc_HairSystem.get();
    ASSERT_NE(eyes, nullptr);
    ASSERT_NE(hair, nullptr);
    ASSERT_NE(nav->LightMaterial, nullptr);
    ASSERT_NE(nav->T_ShowerReference, nullptr);
    ASSERT_FALSE(nav->List_Ps_ShowerFxs.empty());
  }
  void TearDown() override {
    s.reset();
    DataManager::FxOn = false;
  }
  // A new scene for the next case of a table; the old one goes first (the sound manager
  // is one per process: a second one met while the first lives removes itself).
  void fresh() {
    TearDown();
    SetUp();
  }

  float tintAlpha() const { return nav->LightMaterial->getColor("_TintColor").a; }
  int soundCalls(const std::string& emitter, const std::string& op) const {
    int n = 0;
    for (const SoundCall& c : s->w->sys<AudioSystem>().calls())
      n += c.op == op && c.emitter.size() >= emitter.size() &&
           c.emitter.compare(c.emitter.size() - emitter.size(), emitter.size(), emitter) == 0;
    return n;
  }
  Vec2 grabPoint() const {
    return ui::worldToScreen(s->hub->UICamera.get(), nav->T_ShowerReference->transform().position());
  }
  void press(Vec2 at) { s->touch(TouchPhase::Began, at); }
  void hold(Vec2 at) { s->touch(TouchPhase::Moved, at); }
  void release(Vec2 at) { s->touch(TouchPhase::Ended, at); }
  ParticleSystem* fx(size_t i) const { return nav->List_Ps_ShowerFxs[i].get(); }
  float fullRate(size_t i) const { return float(nav->List_I_MaxParticleNumber[i]); }
  // Grabbed in the hair workshop and held still for n frames (the press frame counts).
  Vec2 grabAndHold(int n) {
    Vec2 g = grabPoint();
    press(g);
    for (int i = 1; i < n; ++i) hold(g);
    return g;
  }
};

// ---------------------------------------------------------------- the lamp

TEST_F(LampShower, TheLampRisesToHalfIn035sAndSettlesAtOneFifthTheTintFollowingEveryFrame) {
  EXPECT_EQ(nav->AlphaLight, 0.f);
  EXPECT_EQ(tintAlpha(), 0.f);  // applied at start-up
  nav->LightUp();
  EXPECT_EQ(soundCalls("LightEmitter", "play"), 1);
  float peak = 0;
  for (int i = 0; i < frames(1.2f); ++i) {
    s->frame();
    ASSERT_EQ(tintAlpha(), nav->AlphaLight) << "frame " << i;
    peak = std::max(peak, nav->AlphaLight);
    if (i + 1 == frames(0.35f)) { EXPECT_NEAR(nav->AlphaLight, 0.5f, 0.01f); }
    if (i + 1 >= frames(0.85f) + 1) { EXPECT_NEAR(nav->AlphaLight, 0.2f, 0.001f) << "frame " << i; }
  }
  EXPECT_NEAR(peak, 0.5f, 0.01f);
  Animator* head = s->hub->Tobrik_anim.get();
  EXPECT_TRUE(head->isInState(0, "Lamp") || head->isInState(0, "tobrik_idle"));
}

// Off in any phase falls from where the light stands to 0 in 0.5 s; on again rises,
// straight from where the fall stands or from dark.
TEST_F(LampShower, OffInEveryPhaseFallsFromWhereItStandsAndOnAgainRises) {
  struct Case { float offAt; float onAgainAt; float peakBelow; };
  const Case cases[] = {
      {0.2f, -1, 0.5f},    // during the rise: never reaches 0.5
      {0.6f, -1, 0.51f},   // during the settling
      {0.6f, 0.8f, 0.51f}, // on again while falling: straight back up
      {0.6f, 1.2f, 0.51f}, // on again once dark
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "off at " << c.offAt << " on again at " << c.onAgainAt);
    fresh();
    nav->LightUp();
    s->frames(frames(c.offAt));
    float at = nav->AlphaLight;
    ASSERT_GT(at, 0.f);
    nav->LightDown();
    float highest = 0;
    for (int i = 0; i < frames(0.2f); ++i) {
      s->frame();
      highest = std::max(highest, nav->AlphaLight);
      ASSERT_EQ(tintAlpha(), nav->AlphaLight);
    }
    EXPECT_LE(highest, at);
    EXPECT_LT(highest, c.peakBelow);
    if (c.onAgainAt < 0) {
      s->frames(frames(0.3f) + 2);
      EXPECT_EQ(nav->AlphaLight, 0.f);
      EXPECT_EQ(tintAlpha(), 0.f);
    } else {
      s->frames(frames(c.onAgainAt) - frames(c.offAt) - frames(0.2f));
      float from = nav->AlphaLight;
      EXPECT_EQ(from == 0.f, c.onAgainAt >= c.offAt + 0.5f) << "the fall takes 0.5 s";
      nav->LightUp();
      s->frame();
      EXPECT_GT(nav->AlphaLight, from);  // the fall was dropped
      s->frames(frames(0.35f) - 1);
      EXPECT_NEAR(nav->AlphaLight, 0.5f, 0.01f);
      s->frames(frames(0.6f));
      EXPECT_NEAR(nav->AlphaLight, 0.2f, 0.001f);
      EXPECT_EQ(tintAlpha(), nav->AlphaLight);
    }
  }
}

TEST_F(LampShower, EveryOffStopsTheLampSoundEvenWithEffectsOff) {
  SoundManager* sm = SoundManager::instance.get();
  ASSERT_NE(sm, nullptr);
  sm->FXOn = false;
  nav->LightUp();
  EXPECT_EQ(soundCalls("LightEmitter", "play"), 0);
  s->frames(5);
  nav->LightDown();
  nav->LightDown();
  EXPECT_EQ(soundCalls("LightEmitter", "stop"), 2);
}

TEST_F(LampShower, TheLampButtonsSwitchOnAndOffAndLeavingMakeupSwitchesItOff) {
  auto* on = s->w->findIncludingInactive("Makeup_Lamp")->getComponent<ui::Button>();
  GameObject* offObj = s->w->findIncludingInactive("CloseLampButton");
  ASSERT_NE(on, nullptr);
  ASSERT_NE(offObj, nullptr);
  on->onClick.invoke();
  EXPECT_TRUE(offObj->activeSelf());
  s->frames(frames(0.5f));
  ASSERT_GT(nav->AlphaLight, 0.f);
  nav->GoToWorkShop(1);
  EXPECT_EQ(soundCalls("LightEmitter", "stop"), 1);
  EXPECT_FALSE(offObj->activeSelf());
  s->frames(frames(0.5f) + 2);
  EXPECT_EQ(nav->AlphaLight, 0.f);
  // an unlit lamp is left alone when makeup closes again
  nav->GoToWorkShop(0);
  s->frames(40);
  nav->GoToWorkShop(1);
  EXPECT_EQ(soundCalls("LightEmitter", "stop"), 1);
}

// ---------------------------------------------------------------- the shower

TEST_F(LampShower, APressWithin100PixelsOfTheGrabPointTakesTheShowerOnlyInTheHairWorkshop) {
  struct Case { Vec2 offset; bool takes; };
  const Case cases[] = {{{0, 0}, true},     {{99, 0}, true},     {{0, -99}, true},  {{60, 60}, true},
                        {{-70, 70}, true},  {{101, 0}, false},   {{0, 101}, false}, {{75, 75}, false},
                        {{-150, 0}, false}, {{0, -300}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "offset " << c.offset.x << ", " << c.offset.y);
    fresh();
    s->goTo(2);
    Vec2 at = grabPoint() + c.offset;
    press(at);
    EXPECT_EQ(nav->showerStarted(), c.takes);
    EXPECT_EQ(nav->B_StopSwipe, c.takes);
    EXPECT_EQ(eyes->EyesClosed, c.takes);
    EXPECT_EQ(soundCalls("ShowerEmitter", "play"), c.takes ? 1 : 0);
    release(at);
  }
  for (int workshop : {0, 1, 3}) {
    SCOPED_TRACE(testing::Message() << "workshop " << workshop);
    fresh();
    if (workshop) s->goTo(workshop);
    Vec2 g = grabPoint();
    press(g);
    EXPECT_FALSE(nav->showerStarted());
    EXPECT_EQ(soundCalls("ShowerEmitter", "play"), 0);
    release(g);
  }
}

TEST_F(LampShower, OneWashSphereEveryFourthFrameEachGoneOneSecondAfterItsThrow) {
  s->goTo(2);
  ASSERT_EQ(nav->washSphereCount(), 0);
  struct Step { int heldFrames; int spheres; };
  Vec2 g = grabPoint();
  press(g);
  int held = 1;
  for (Step st : {Step{3, 0}, Step{4, 1}, Step{8, 2}}) {
    while (held < st.heldFrames) {
      hold(g);
      ++held;
    }
    EXPECT_EQ(nav->washSphereCount(), st.spheres) << "after " << st.heldFrames << " frames";
  }
  // each is a child of the container, pushed along the spray
  for (Transform* t : nav->T_WashSphereContainer->transform().children()) EXPECT_TRUE(t->gameObject()->activeInHierarchy());
  int lo = 100, hi = 0;
  for (; held < frames(4.f); ++held) {
    hold(g);
    if (held >= frames(2.f)) {
      lo = std::min(lo, nav->washSphereCount());
      hi = std::max(hi, nav->washSphereCount());
    }
  }
  EXPECT_GE(lo, 14);
  EXPECT_LE(hi, 16);
  release(g);
  s->frames(frames(1.f) + 1);
  EXPECT_EQ(nav->washSphereCount(), 0);
}

TEST_F(LampShower, TheHandleKeepsToItsHeightBandAndTiltsWithTheHorizontalDrag) {
  s->goTo(2);
  const float H = float(s->w->screenHeight());
  Vec2 g = grabPoint();
  press(g);
  struct Case { float y; float expectY; };
  const Case cases[] = {{H * 0.99f, H * nav->ShowerMaxHeight},
                        {H * 0.05f, H * nav->ShowerMinHeight},
                        {H * 0.6f, H * 0.6f},
                        {H * nav->ShowerMaxHeight + 40, H * nav->ShowerMaxHeight}};
  for (const Case& c : cases) {
    hold(Vec2(g.x, c.y));
    s->frame();
    EXPECT_NEAR(grabPoint().y, c.expectY, 1.5f) << "finger at " << c.y;
    EXPECT_NEAR(grabPoint().x, g.x, 0.5f);
  }
  Animator* a = nav->Animator_Hair_Shower.get();
  ASSERT_NE(a, nullptr);
  for (float dx : {150.f, -90.f, 0.f}) {
    hold(Vec2(g.x + dx, H * 0.6f));
    EXPECT_NEAR(a->GetFloat("Blend"), dx / 300.f, 1e-4f);
  }
}

TEST_F(LampShower, LetGoTheSprayThinsOutOverASecondAndTheEyesOpenAt175s) {
  s->goTo(2);
  Vec2 g = grabAndHold(30);
  hold(g + Vec2(120, 0));
  ASSERT_NEAR(nav->Animator_Hair_Shower->GetFloat("Blend"), 0.4f, 1e-4f);
  EXPECT_TRUE(fx(0)->isPlaying());
  for (size_t i = 0; i < nav->List_Ps_ShowerFxs.size(); ++i) EXPECT_EQ(fx(i)->getEmissionRate(), fullRate(i));
  release(g + Vec2(120, 0));
  EXPECT_FALSE(nav->showerStarted());
  EXPECT_NEAR(nav->F_ShowerBlend, 0.4f, 1e-4f);
  EXPECT_EQ(soundCalls("ShowerEmitter", "stop"), 1);
  EXPECT_TRUE(eyes->EyesClosed);
  s->frames(frames(0.25f));
  // the tilt eases back out-quad: 7/16 of the way at a quarter, 3/4 at half time
  EXPECT_NEAR(nav->F_ShowerBlend, 0.4f * (1 - 0.4375f), 0.015f);
  s->frames(frames(0.25f));
  EXPECT_NEAR(nav->F_ShowerBlend, 0.4f * 0.25f, 0.015f);
  for (size_t i = 0; i < nav->List_Ps_ShowerFxs.size(); ++i)
    EXPECT_NEAR(fx(i)->getEmissionRate(), 0.5f * fullRate(i), 0.04f * fullRate(i));
  EXPECT_NEAR(nav->Animator_Hair_Shower->GetFloat("Blend"), nav->F_ShowerBlend, 1e-6f);
  s->frames(frames(0.5f) + 1);
  EXPECT_FALSE(fx(0)->isPlaying());  // stopped at the end of the fade
  EXPECT_NEAR(nav->Animator_Hair_Shower->GetFloat("Blend"), 0.f, 1e-6f);
  EXPECT_TRUE(eyes->EyesClosed);
  s->frames(frames(0.75f) - 3);
  EXPECT_TRUE(eyes->EyesClosed);
  s->frames(4);
  EXPECT_FALSE(eyes->EyesClosed);
  EXPECT_FALSE(nav->B_StopSwipe);
  // the fade ends dry: no effect trickles on at a sliver of its rate
  for (size_t i = 0; i < nav->List_Ps_ShowerFxs.size(); ++i) EXPECT_EQ(fx(i)->getEmissionRate(), 0.f) << "effect " << i;
  s->frames(frames(3.f));
  for (size_t i = 0; i < nav->List_Ps_ShowerFxs.size(); ++i) EXPECT_EQ(fx(i)->particleCount(), 0) << "effect " << i;
}

TEST_F(LampShower, ASecondGrabBeforeTheEyesOpenKeepsThemShutAndTheSprayFull) {
  s->goTo(2);
  Vec2 g = grabAndHold(20);
  release(g);
  s->frames(frames(1.2f) - 1);  // the fade is over, the end wait runs
  ASSERT_FALSE(fx(0)->isPlaying());
  press(g);
  EXPECT_TRUE(nav->showerStarted());
  EXPECT_TRUE(fx(0)->isPlaying());
  for (int i = 0; i < frames(1.f); ++i) {
    hold(g);
    ASSERT_TRUE(eyes->EyesClosed) << "frame " << i;  // the first shower's end never comes
    for (size_t k = 0; k < nav->List_Ps_ShowerFxs.size(); ++k) ASSERT_EQ(fx(k)->getEmissionRate(), fullRate(k));
  }
  release(g);
  s->frames(frames(1.75f) + 2);
  EXPECT_FALSE(eyes->EyesClosed);
}

// The spray rinses a whole cap off the hair; the reaction comes once, when the eyes open.
TEST_F(LampShower, RinsedCleanTheCharacterReactsOnceAt175sAndNotOnTheNextShower) {
  eyes->setEnabled(false);  // no random blink in the timing
  s->goTo(2);
  hair->SpawnBubles("pink");
  s->frames(kFps);
  Animator* head = s->hub->Tobrik_anim.get();
  head->dumpState();  // clears the record of triggers
  auto shampooOvers = [&] {
    Json st = head->dumpState();
    int n = 0;
    for (const Json& t : st["triggersSinceDump"]) n += t == "ShampooOver";
    return n;
  };
  const float H = float(s->w->screenHeight());
  Vec2 g = grabPoint();
  press(g);
  // up and down over the head until the hair is clean (at most 12 s)
  int held = 0;
  int bubbles = 1;
  while (held < frames(12.f) && bubbles > 0) {
    float phase = float(held % 120) / 120.f;
    float y = H * (0.45f + 0.35f * std::fabs(phase * 2 - 1));
    hold(Vec2(g.x - 60, y));
    ++held;
    bubbles = hair->HeadParent->transform().childCount() - hair->I_InitialHeadChildren;
  }
  ASSERT_EQ(bubbles, 0) << "the shower did not rinse the cap off in 12 s";
  s->frames(frames(1.f));  // the last ones fade
  int before = shampooOvers();
  EXPECT_EQ(before, 0);  // the eyes are shut: the reaction waits
  EXPECT_TRUE(hair->B_NeedShower);
  release(g);
  int total = 0, at = -1;
  for (int i = 0; i < frames(2.5f); ++i) {
    s->frame();
    int n = shampooOvers();
    if (n && at < 0) at = i + 1;
    total += n;
  }
  EXPECT_EQ(total, 1);
  EXPECT_NEAR(at, frames(1.75f), 3);
  EXPECT_FALSE(hair->B_NeedShower);
  // the next shower over clean hair: nothing more
  grabAndHold(30);
  release(g);
  for (int i = 0; i < frames(2.5f); ++i) {
    s->frame();
    total += shampooOvers();
  }
  EXPECT_EQ(total, 1);
}

// ---------------------------------------------------------------- mended faults

// The clean-hair reaction and its star burst belong to the last bubble rinsed away in the
// hair workshop. A cap taken away by leaving the workshop (before a shower, during its end
// wait) is no rinse, and neither is showering the bare hair afterwards; a reaction owed
// when the workshop closes does not play in the next one.
TEST_F(LampShower, TheCleanHairReactionComesOnlyFromRinsingInTheHairWorkshop) {
  struct Case {
    const char* what;
    bool rinseAll;    // every bubble popped while the shower holds the eyes shut
    bool leaveFirst;  // out of the hair workshop before the shower
    int leaveTo;      // the workshop gone to in the shower's end wait (-1: stay)
    int reactions;
  };
  const Case cases[] = {
      {"rinsed clean and waited for in the hair workshop", true, false, -1, 1},
      {"foam taken away by leaving, then the bare hair showered", false, true, -1, 0},
      {"left for the grimace workshop in the end wait, foam still on", false, false, 1, 0},
      {"left for the makeup workshop in the end wait, foam still on", false, false, 0, 0},
      {"rinsed clean but left for the grimace workshop in the end wait", true, false, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    eyes->setEnabled(false);  // no random blink in the timing
    s->goTo(2);
    hair->SpawnBubles("blue");
    s->frames(kFps);
    ASSERT_TRUE(hair->B_NeedShower);
    Animator* head = s->hub->Tobrik_anim.get();
    ParticleSystem* stars = nav->StarCleaning.get();
    ASSERT_NE(stars, nullptr);
    head->dumpState();  // clears the record of triggers
    int reactions = 0, starFrames = 0;
    auto watch = [&](int n) {
      for (int i = 0; i < n; ++i) {
        s->frame();
        Json st = head->dumpState();
        for (const Json& t : st["triggersSinceDump"]) reactions += t == "ShampooOver";
        starFrames += stars->isPlaying() || stars->particleCount() > 0;
      }
    };
    if (c.leaveFirst) {
      s->goTo(0);
      s->goTo(2);
      EXPECT_EQ(hair->HeadParent->transform().childCount(), hair->I_InitialHeadChildren) << "the foam went";
    }
    Vec2 g = grabAndHold(10);
    if (c.rinseAll) {
      for (Transform* b : hair->HeadParent->transform().children())
        if (auto* bubble = b->gameObject()->getComponent<BubbleScript>()) bubble->LauchDestruction(b->position());
      for (int i = 0; i < frames(1.1f); ++i) hold(g);  // they fade while the eyes are shut
      ASSERT_EQ(hair->HeadParent->transform().childCount(), hair->I_InitialHeadChildren);
    }
    release(g);
    watch(frames(1.f) + 5);  // the spray fades; the end wait has begun
    EXPECT_EQ(reactions, 0) << "before the eyes open";
    if (c.leaveTo >= 0) {
      nav->GoToWorkShop(c.leaveTo);
      watch(frames(2.5f));
      s->goTo(2);
      // and a shower over what is left on the head, now or later
      Vec2 again = grabAndHold(10);
      release(again);
    }
    watch(frames(3.f));
    EXPECT_EQ(reactions, c.reactions);
    EXPECT_EQ(starFrames > 0, c.reactions > 0) << "the star burst goes with the reaction";
    EXPECT_FALSE(hair->B_NeedShower);
  }
}

// A second finger on the arrow starts a backdrop move, during which the navigation reads
// no input at all: the release of the shower finger used to go unseen.
TEST_F(LampShower, ReleasedWhileTheBackdropMovesTheShowerStillStops) {
  s->goTo(2);
  Vec2 g = grabAndHold(10);
  nav->NextWorkshop();  // what the second finger's tap on the arrow does
  ASSERT_FALSE(nav->B_CanSwipe);
  release(g);
  s->frame();
  EXPECT_FALSE(nav->showerStarted());
  EXPECT_EQ(soundCalls("ShowerEmitter", "stop"), 1);
  int spheres = nav->washSphereCount();
  s->frames(8);
  EXPECT_LE(nav->washSphereCount(), spheres);  // no more are thrown
  s->frames(frames(1.75f));
  EXPECT_FALSE(eyes->EyesClosed);
  EXPECT_EQ(nav->washSphereCount(), 0);
}

// The end wait used to be a tween of the main camera's own position: a camera glide
// started then stood still for 0.75 s.
TEST_F(LampShower, TheEndWaitLeavesACameraGlideMoving) {
  s->goTo(2);
  Vec2 g = grabAndHold(10);
  release(g);
  s->frames(frames(1.f) + 2);  // the end wait has begun
  ASSERT_TRUE(eyes->EyesClosed);
  CameraSystem* rig = s->w->findComponent<CameraSystem>();
  ASSERT_NE(rig, nullptr);
  GameObject* cam = rig->MainCamera.get();
  ASSERT_NE(cam, nullptr);
  Vec3 before = cam->transform().position();
  rig->go("go close");
  s->frames(10);
  EXPECT_GT(glm::length(cam->transform().position() - before), 0.05f);
  EXPECT_TRUE(eyes->EyesClosed);  // still inside the wait
}

// A blink's reopening (its "OpenEye" tween) used to clear the shower's EyesClosed.
TEST_F(LampShower, AGrabDuringABlinkKeepsTheEyesShut) {
  s->goTo(2);
  eyes->Blink();
  ASSERT_TRUE(eyes->EyesClosed);
  s->frame();
  Vec2 g = grabAndHold(1);
  for (int i = 0; i < frames(0.5f); ++i) {
    hold(g);
    ASSERT_TRUE(eyes->EyesClosed) << "frame " << i;
  }
  release(g);
}

}  // namespace
}  // namespace mw
