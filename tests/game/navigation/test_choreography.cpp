// The workshops' choreography on the real character scene, in this process: the tools'
// slides, what each workshop does on entry and exit, the grimace kept between visits, the
// selfie mode, the photo editor, the reset animation, and the faults it mends.
#include <gtest/gtest.h>

#include <utility>

#include "engine/anim/animator.h"
#include "engine/core/easing.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/sound_emitter.h"
#include "engine/physics/sphere_collider.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/core/CameraSystem.h"
#include "game/face/EyeControllerScript.h"
#include "game/makeup_hair/BubbleScript.h"
#include "game/makeup_hair/ChooseBrush.h"
#include "game/makeup_hair/HairSystemScript.h"
#include "game/makeup_hair/TexturePainter.h"
#include "game/sound/SoundManager.h"
#include "tests/support/character_session.h"
#include "tests/support/workshop_tools.h"

namespace mw {
namespace {

struct Tool {
  const tools::ToolCase* c;
  GameObject* obj;
  ui::RectTransform* rt;
  Vec2 rest;
};

struct Choreo : ::testing::Test {
  std::unique_ptr<CharacterSession> s;
  std::vector<Tool> tools;
  float d = 0;

  void SetUp() override {
    s = std::make_unique<CharacterSession>("Tobrik");
    Describer desc;
    s->nav->describe(desc);
    Json f = desc.fieldsJson();
    d = s->nav->AnimationDistance;
    for (const tools::ToolCase& c : tools::all()) {
      GameObject* g = s->w->findIncludingInactive(c.object);
      ASSERT_NE(g, nullptr) << c.object;
      tools.push_back({&c, g, g->getComponent<ui::RectTransform>(), Vec2(f[c.origin][0].get<float>(), f[c.origin][1].get<float>())});
    }
    s->frames(60);  // the start's slides and reset are over
  }
  Vec2 out(const Tool& t) const { return t.rest + Vec2(t.c->ox, t.c->oy) * d; }
  // Every tool of workshop w in, at rest; every other one hidden at its slide-out place.
  void expectToolsOf(int w) {
    for (const Tool& t : tools) {
      SCOPED_TRACE(t.c->object);
      bool mine = t.c->workshop == w;
      EXPECT_EQ(t.obj->activeSelf(), mine);
      Vec2 at = t.rt->anchoredPosition(), want = mine ? t.rest : out(t);
      EXPECT_NEAR(at.x, want.x, 1e-3f);
      EXPECT_NEAR(at.y, want.y, 1e-3f);
    }
  }
  GameObject* obj(const char* n) { return s->w->findIncludingInactive(n); }
  bool pupilCollidersOn() {
    bool l = s->hub->L_Eye->getComponent<SphereCollider>()->enabled();
    bool r = s->hub->R_Eye->getComponent<SphereCollider>()->enabled();
    EXPECT_EQ(l, r);
    return l;
  }
  ChooseBrush* brush() { return s->hub->BrushManager->getComponent<ChooseBrush>(); }
  // The last value the ambience's "Room" was set to.
  float room() {
    float v = NAN;
    for (const SoundCall& c : s->w->sys<AudioSystem>().calls())
      if (c.op == "setParameter" && c.parameter == "Room" && c.emitter.find("AmbianceEmitter") != std::string::npos)
        v = c.value;
    return v;
  }
  Vec3 nose() { return s->hub->NoseController->transform().localPosition(); }
};

TEST_F(Choreo, AtStartTheMakeupToolsRestAndTheOthersAreHiddenAtTheirOffsets) {
  expectToolsOf(0);
  EXPECT_FLOAT_EQ(s->nav->F_StopBlend, 1.f);
  EXPECT_FLOAT_EQ(s->hub->Tobrik_anim->GetFloat("Move"), 1.f);
  EXPECT_FALSE(pupilCollidersOn());
  EXPECT_FLOAT_EQ(room(), 1.3f) << "the scene's first makeup visit";
  EXPECT_EQ(brush()->ActualBrush, "mid") << "no brush routine parks anything at the start";
}

// Each change, settled: the workshop's tools in and the others out, the face open to
// touch in grimace only with the pupils grabbable there, the camera sent where the
// workshop looks from, the brush parked and the painter off outside makeup.
TEST_F(Choreo, WorkshopChangesTable) {
  struct Case { int to; float room; bool modify; const char* way; };
  const Case cases[] = {{1, 2, true, "none"}, {2, 3, false, "none"}, {3, 4, false, "go start"},
                        {2, 3, false, "go end"}, {0, 1, false, "none"}};
  int from = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE("to " + std::to_string(c.to));
    std::string before = s->hub->CameraSystemManager->way;
    s->nav->GoToWorkShop(c.to);
    EXPECT_EQ(s->hub->CameraSystemManager->way, std::string(c.way) == "none" ? before : c.way);
    EXPECT_FLOAT_EQ(room(), c.room);
    s->frames(45);
    EXPECT_EQ(s->nav->ActualWorkshop, c.to);
    expectToolsOf(c.to);
    EXPECT_EQ(s->hub->canModify, c.modify);
    EXPECT_EQ(pupilCollidersOn(), c.to == 1);
    EXPECT_EQ(s->hub->PainterManager->enabled(), c.to == 0);
    EXPECT_EQ(s->hub->PainterManager->B_CanPaint, false);
    if (from == 0) {
      EXPECT_EQ(brush()->ActualBrush, "NoBrush");
      EXPECT_EQ(brush()->BrushWhenSwipe, "mid");
    }
    EXPECT_FLOAT_EQ(s->nav->F_StopBlend, c.to == 0 ? 1.f : 0.f);
    from = c.to;
  }
  s->frames(30);
  EXPECT_EQ(brush()->ActualBrush, "mid") << "back in makeup the parked brush is in hand again";
}

TEST_F(Choreo, TheGrimaceIsSavedOnLeavingBackInTheSameFrameOnReturnAndResetThroughMakeup) {
  s->goTo(1);
  const Vec3 grimace(0.05f, -0.04f, 0);
  s->hub->NoseController->transform().setLocalPosition(grimace);
  s->frame();
  s->goTo(2);
  s->hub->NoseController->transform().setLocalPosition(Vec3(0));
  s->nav->GoToWorkShop(1);
  EXPECT_NEAR(nose().x, grimace.x, 1e-6f) << "loaded as the workshop opens";
  EXPECT_NEAR(nose().y, grimace.y, 1e-6f);
  s->frames(45);
  s->goTo(0);
  s->frames(20);
  EXPECT_TRUE(s->hub->faceAtRest()) << "the makeup workshop springs the face back";
  s->goTo(1);
  EXPECT_NEAR(nose().x, grimace.x, 1e-3f) << "and the grimace is still kept";
  EXPECT_NEAR(nose().y, grimace.y, 1e-3f);
}

// Back to makeup a frame after leaving it: the slide-outs stop where they are, no makeup
// tool ever disappears, and all of them come back to rest.
TEST_F(Choreo, AQuickReversalNeverHidesAMakeupTool) {
  s->nav->GoToWorkShop(1);
  s->frames(4);
  s->nav->GoToWorkShop(0);
  for (int i = 0; i < 60; ++i) {
    s->frame();
    for (const Tool& t : tools) {
      if (t.c->workshop == 0) { ASSERT_TRUE(t.obj->activeSelf()) << t.c->object << " frame " << i; }
    }
  }
  expectToolsOf(0);
}

// A slide starts within a quarter of AnimationTime of its event and shows the tool only
// once it starts.
TEST_F(Choreo, AHiddenToolShowsOnlyWhenItsDelayedSlideStarts) {
  s->nav->GoToWorkShop(1);
  EXPECT_FALSE(obj("Grimace_Faces")->activeSelf()) << "not in the frame of the event";
  int frames = 0;
  while (!obj("Grimace_Faces")->activeSelf() && frames < 60) {
    s->frame();
    ++frames;
  }
  EXPECT_LE(frames, int(0.25f * s->nav->AnimationTime * 60) + 2);
}

TEST_F(Choreo, TheSelfieModeHidesTheBackdropAndTheCordAndGivesThemBack) {
  s->goTo(3);
  s->nav->OSelfie();
  EXPECT_TRUE(s->nav->B_SelfieOn);
  EXPECT_FALSE(s->nav->T_Background3D->activeSelf());
  EXPECT_EQ(s->hub->CameraSystemManager->way, "go selfie");
  s->frames(45);
  EXPECT_FALSE(obj("Pose_Background")->activeSelf());
  EXPECT_TRUE(obj("Pose_Table")->activeSelf());
  s->nav->CSelfie();
  EXPECT_FALSE(s->nav->B_SelfieOn);
  EXPECT_TRUE(s->nav->T_Background3D->activeSelf());
  EXPECT_EQ(s->hub->CameraSystemManager->way, "go start");
  s->frames(45);
  expectToolsOf(3);
}

TEST_F(Choreo, ThePhotoEditorFreezesTheCarouselAndItsCloseBringsEverythingBack) {
  s->goTo(3);
  SoundManager::instance->FXOn = true;
  obj("SelfieInBtn")->getComponent<ui::Button>()->press();  // a selfie photo
  ASSERT_TRUE(s->nav->B_SelfieOn);
  s->nav->OpenScreenshot();
  EXPECT_FALSE(s->nav->B_CanSwipe);
  EXPECT_FALSE(obj("ScreenMarkers")->activeSelf());
  EXPECT_FLOAT_EQ(room(), 5.f);
  s->frames(90);
  EXPECT_NEAR(SoundManager::instance->AmbianceEmitter->GetParameter("SwitchToPhoto"), 1.f, 1e-3f);
  // what a capture hides, and a placed sticker
  for (const char* p : {"BackgroundPanel", "MainMenuPanel", "HairPanel", "NewPosePanel"}) obj(p)->setActive(false);
  s->nav->T_Background3D->setActive(false);
  GameObject* bg = obj("I_background");
  bg->setActive(true);
  s->w->createObject("Sticker", obj("StickerLayer"));
  s->nav->CloseScreenshot();
  s->frame();
  EXPECT_TRUE(s->nav->B_CanSwipe);
  EXPECT_FALSE(s->nav->B_SelfieOn) << "the editor's close ends the selfie mode";
  for (const char* p : {"BackgroundPanel", "MainMenuPanel", "HairPanel", "NewPosePanel", "ScreenMarkers"})
    EXPECT_TRUE(obj(p)->activeSelf()) << p;
  EXPECT_TRUE(s->nav->T_Background3D->activeSelf());
  EXPECT_FALSE(bg->getComponent<ui::Image>()->enabled());
  EXPECT_EQ(obj("StickerLayer")->transform().childCount(), 0u);
  EXPECT_FLOAT_EQ(room(), 4.f);
  s->frames(90);
  EXPECT_NEAR(SoundManager::instance->AmbianceEmitter->GetParameter("SwitchToPhoto"), 0.f, 1e-3f);
  expectToolsOf(3);
}

// The reset animation closes the eyes and opens them after a second, unless the lamp is
// bright (alpha 0.1 or more): then they open once it dims, or when makeup closes.
TEST_F(Choreo, ResetAnimationReopensTheEyesByTheLampsAlpha) {
  struct Case { float alpha; bool openAfterASecond; };
  for (Case c : {Case{0, true}, Case{0.099f, true}, Case{0.1f, false}, Case{0.5f, false}}) {
    SCOPED_TRACE("alpha " + std::to_string(c.alpha));
    s->nav->AlphaLight = c.alpha;
    s->nav->ResetAnimation();
    s->frames(20);
    EXPECT_TRUE(s->hub->Sc_EyeController->EyesClosed);
    s->frames(50);  // 1.17 s
    EXPECT_EQ(s->hub->Sc_EyeController->EyesClosed, !c.openAfterASecond);
    s->nav->AlphaLight = 0;
    s->frames(30);
    EXPECT_FALSE(s->hub->Sc_EyeController->EyesClosed) << "a dimmed lamp opens them";
  }
}

// Nothing of a workshop stays behind when it closes: the grimace help's handles and its
// close button go, and the shampoo bubbles leave the hair.
TEST_F(Choreo, LeavingAWorkshopTakesItsHelpAndItsBubblesAlong) {
  s->goTo(1);
  obj("Grimace_Help")->getComponent<ui::Button>()->press();
  ASSERT_TRUE(s->hub->ShowHandles);
  ASSERT_TRUE(obj("CloseHelpButton")->activeSelf());
  s->goTo(2);
  EXPECT_FALSE(s->hub->ShowHandles);
  EXPECT_FALSE(obj("CloseHelpButton")->activeSelf());

  HairSystemScript* hair = s->hub->Sc_HairSystem.get();
  auto bubblesOnHair = [&] {
    int n = 0;
    for (Transform* t : hair->HeadParent->transform().children()) n += t->gameObject()->getComponent<BubbleScript>() != nullptr;
    return n;
  };
  hair->SpawnBubles("pink");
  s->frames(60);
  ASSERT_GT(bubblesOnHair(), 0);
  s->goTo(3);
  EXPECT_EQ(bubblesOnHair(), 0);
}

// The die at the end of the random-grimace cord answers a tap with a random grimace.
TEST_F(Choreo, TheCordsDieThrowsARandomGrimace) {
  s->goTo(1);
  s->hub->Reset();  // whatever grimace was kept
  s->frames(40);
  ASSERT_TRUE(s->hub->faceAtRest());
  obj("RandomIcon")->getComponent<ui::Button>()->press();
  s->frames(40);
  EXPECT_FALSE(s->hub->faceAtRest());
}

// The zoom buttons send the camera close and back; in the selfie mode they are away
// (the camera keeps the selfie view) and come back with the pose buttons after it.
TEST_F(Choreo, TheZoomButtonsMoveTheCameraAndStepAsideInTheSelfieMode) {
  s->goTo(3);
  for (auto [button, way] : {std::pair{"ZoomInBtn", "go close"}, std::pair{"ZoomOutBtn", "go start"}}) {
    obj(button)->getComponent<ui::Button>()->press();
    EXPECT_EQ(s->hub->CameraSystemManager->way, way);
    s->frames(10);
  }
  obj("SelfieInBtn")->getComponent<ui::Button>()->press();
  ASSERT_TRUE(s->nav->B_SelfieOn);
  for (const char* b : {"ZoomInBtn", "ZoomOutBtn", "PoseBtn"}) EXPECT_FALSE(obj(b)->activeInHierarchy()) << b;
  obj("SelfieOutBtn")->getComponent<ui::Button>()->press();
  for (const char* b : {"ZoomInBtn", "ZoomOutBtn", "PoseBtn"}) EXPECT_TRUE(obj(b)->activeInHierarchy()) << b;
}

// ---- the mended faults

// A photo taken while the backdrop still glides into the pose workshop: its arrival
// leaves swiping off, so a drag in the editor cannot close the workshop under it.
TEST_F(Choreo, ThePhotoEditorStaysFrozenWhenTheBackdropArrivesAfterItOpened) {
  s->nav->GoToWorkShop(3);
  s->frames(5);
  s->nav->OpenScreenshot();
  s->frames(60);
  EXPECT_FALSE(s->nav->B_CanSwipe);
  s->nav->CloseScreenshot();
  EXPECT_TRUE(s->nav->B_CanSwipe);
}

TEST_F(Choreo, EyesShutUnderTheLampOpenWhenTheMakeupWorkshopCloses) {
  s->nav->AlphaLight = 0.5f;
  s->nav->ResetAnimation();
  s->frames(90);
  EXPECT_TRUE(s->hub->Sc_EyeController->EyesClosed);
  s->nav->GoToWorkShop(1);
  s->frames(30);
  EXPECT_FALSE(s->hub->Sc_EyeController->EyesClosed);
}

TEST_F(Choreo, LeavingThePoseWorkshopEndsTheSelfieMode) {
  s->goTo(3);
  obj("SelfieInBtn")->getComponent<ui::Button>()->press();
  ASSERT_TRUE(s->nav->B_SelfieOn);
  s->frames(30);
  s->nav->GoToWorkShop(2);
  EXPECT_FALSE(s->nav->B_SelfieOn);
  EXPECT_TRUE(s->nav->T_Background3D->activeSelf());
  EXPECT_FALSE(obj("SelfieOutBtn")->activeSelf());
  EXPECT_EQ(s->hub->CameraSystemManager->way, "go end");
  s->frames(45);
  expectToolsOf(2);
  EXPECT_EQ(s->hub->Tobrik_anim->currentStateName(), "tobrik_idle") << "the selfie arm is down again";
}

// The selfie mode kills the pose workshop's opening slides: the pose table stays, whole
// and at its place, even when its slide-in had not started yet.
TEST_F(Choreo, TheSelfieModeLeavesThePoseTableAtRest) {
  s->nav->GoToWorkShop(3);
  s->nav->OSelfie();
  s->frames(45);
  GameObject* table = obj("Pose_Table");
  EXPECT_TRUE(table->activeSelf());
  const Tool& t = tools.back();
  ASSERT_STREQ(t.c->object, "Pose_Table");
  EXPECT_NEAR(t.rt->anchoredPosition().x, t.rest.x, 1e-3f);
  EXPECT_NEAR(t.rt->anchoredPosition().y, t.rest.y, 1e-3f);
}

// Grimace opened a few frames after makeup: the makeup workshop's reset tweens stop, and
// the loaded grimace stays.
TEST_F(Choreo, AQuickStepFromMakeupToGrimaceKeepsTheLoadedGrimace) {
  s->goTo(1);
  const Vec3 grimace(0.05f, -0.04f, 0);
  s->hub->NoseController->transform().setLocalPosition(grimace);
  s->goTo(2);  // saved on leaving
  s->nav->GoToWorkShop(0);
  s->frames(5);  // the reset springs the face back for 0.35 s
  ASSERT_TRUE(s->hub->isResetting);
  s->nav->GoToWorkShop(1);
  s->frames(40);
  EXPECT_NEAR(nose().x, grimace.x, 1e-3f);
  EXPECT_NEAR(nose().y, grimace.y, 1e-3f);
  EXPECT_FALSE(s->hub->isResetting);
}

// Every slide, in and out, eases out elastically over AnimationTime from the frame its
// random delay ends: each tool's path is read frame by frame and matched, at every moment,
// against the curve started at the one instant that explains its first step.
TEST_F(Choreo, EverySlideFollowsTheOutElasticCurveAtEveryMoment) {
  const float dt = 1.0f / 60.0f, T = s->nav->AnimationTime;
  auto curve = [T](float tau) { return easeOutElastic(tau / T, 0.9f); };
  struct Trace { const Tool* t; Vec2 from, to; std::vector<float> u; };
  // From makeup to grimace: the makeup tools leave, the grimace tools arrive.
  std::vector<Trace> traces;
  for (const Tool& t : tools)
    if (t.c->workshop == 0) traces.push_back({&t, t.rest, out(t), {}});
    else if (t.c->workshop == 1) traces.push_back({&t, out(t), t.rest, {}});
  s->nav->GoToWorkShop(1);
  for (int f = 0; f < 45; ++f) {
    s->frames(1);
    for (Trace& tr : traces) {
      Vec2 d = tr.to - tr.from, at = tr.t->rt->anchoredPosition() - tr.from;
      tr.u.push_back(glm::dot(at, d) / glm::dot(d, d));
    }
  }
  for (const Trace& tr : traces) {
    SCOPED_TRACE(tr.t->c->object);
    size_t first = 0;
    while (first < tr.u.size() && std::abs(tr.u[first]) < 1e-6f) ++first;
    ASSERT_LT(first, tr.u.size()) << "never moved";
    EXPECT_LE(first * dt, 0.25f * T + 2 * dt) << "the delay is at most a quarter of the slide";
    // The instant within the first moving frame that gives its first step (the curve
    // rises steadily over its first frames).
    float lo = 0, hi = 2 * dt;
    for (int i = 0; i < 40; ++i) {
      float mid = 0.5f * (lo + hi);
      (curve(mid) < tr.u[first] ? lo : hi) = mid;
    }
    for (size_t k = first; k < tr.u.size(); ++k) {
      float tau = lo + float(k - first) * dt;
      EXPECT_NEAR(tr.u[k], tau >= T ? 1.f : curve(tau), 2e-3f) << "at " << tau << " s into the slide";
    }
  }
}

}  // namespace
}  // namespace mw
