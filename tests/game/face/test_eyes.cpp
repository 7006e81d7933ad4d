// The eyes on a small fixture scene: a hub with its workshop index, the look target with
// the eye component, four eyelid controllers, two eyeballs with their pupils.
#include <gtest/gtest.h>

#include "engine/core/random.h"
#include "engine/core/tween.h"
#include "engine/engine.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "game/core/GameManagerScript.h"
#include "game/face/Bone_controller.h"
#include "game/face/EyeController.h"
#include "game/face/EyeControllerScript.h"
#include "game/face/EyeLidDown_AdjustHeight.h"
#include "game/face/SmoothDamping.h"
#include "game/navigation/MenusAnimationsManager.h"
#include "tests/support/fake_platform.h"

namespace mw {
namespace {

constexpr int kPupil = 11, kEye = 12;
constexpr float kTopY = -0.55f, kBotY = 0.4f;
constexpr float kDt = 1.0f / 60.0f;

struct EyeRig {
  FakePlatform platform;
  std::unique_ptr<Engine> engine;
  World* w = nullptr;
  GameManagerScript* hub = nullptr;
  MenusAnimationsManager* nav = nullptr;
  Camera* cam = nullptr;
  EyeControllerScript* eyes = nullptr;
  GameObject* lids[4] = {};  // left bottom, left top, right bottom, right top
  GameObject* ball[2] = {};  // left, right
  GameObject* pupil[2] = {};

  // The camera looks along +z at two eyeballs standing at z = 5.
  explicit EyeRig(uint64_t seed = 7) {
    Random::seed(seed);
    platform.width = 1080;
    platform.height = 1920;
    EngineOptions o;
    o.fixedStep = true;
    o.fixedDt = kDt;
    engine = std::make_unique<Engine>(platform, o);
    w = &engine->world();
    GameObject* c = w->createObject("Main Camera");
    c->setTag("MainCamera");
    cam = c->addComponent<Camera>();
    cam->fieldOfView = 40;
    hub = c->addComponent<GameManagerScript>();
    nav = c->addComponent<MenusAnimationsManager>();
    // Only its workshop index is read here: the carousel does not start (its start opens
    // the makeup workshop, which springs the face back to rest).
    nav->setEnabled(false);
    hub->Sc_AnimationManager = nav;
    GameObject* head = w->createObject("Head");
    head->transform().setLocalPosition(Vec3(0, 0, 5));
    const char* lidNames[] = {"EyeLid_L_bot_Controller", "EyeLid_L_top_Controller", "EyeLid_R_bot_Controller",
                              "EyeLid_R_top_Controller"};
    for (int i = 0; i < 4; ++i) {
      lids[i] = w->createObject(lidNames[i], head);
      auto* b = lids[i]->addComponent<Bone_controller>();
      b->rotation = b->EyeLid = true;
      bool top = i % 2 == 1;
      b->minY = top ? -0.55f : -0.15f;
      b->maxY = top ? 0.15f : 0.4f;
      b->SoundID = 2;
    }
    for (int s = 0; s < 2; ++s) {
      float x = s == 0 ? 0.8f : -0.8f;
      ball[s] = w->createObject(s == 0 ? "Left_Eye_Collider" : "Right_Eye_Collider", head);
      ball[s]->transform().setLocalPosition(Vec3(x, 0, 0));
      ball[s]->setLayer(kEye);
      ball[s]->addComponent<SphereCollider>()->radius = 0.5f;
      pupil[s] = w->createObject(s == 0 ? "L_Pupil" : "R_Pupil", head);
      pupil[s]->transform().setLocalPosition(Vec3(x, 0, -1.5f));  // in front, one unit off the ball
      pupil[s]->setTag("pupil");
      pupil[s]->setLayer(kPupil);
      auto* sc = pupil[s]->addComponent<SphereCollider>();
      sc->radius = 0.15f;
      sc->center = Vec3(0, 0, 1);
    }
    GameObject* target = w->createObject("EyeTarget", head);
    eyes = target->addComponent<EyeControllerScript>();
    eyes->Sc_Manager = hub;
    eyes->L_eye_bot = lids[0];
    eyes->L_eye_top = lids[1];
    eyes->R_eye_bot = lids[2];
    eyes->R_eye_top = lids[3];
    eyes->minX = -0.8f, eyes->maxX = 0.8f, eyes->minY = -0.5f, eyes->maxY = 0.6f;
    eyes->top_Y = kTopY;
    eyes->bot_Y = kBotY;
    eyes->HandlesLayer = 1u << kPupil;
    eyes->EyeLayer = 1u << kEye;
    hub->canModify = true;
    frame();
  }

  void frame(std::vector<TouchEvent> touches = {}) { engine->frame(touches, {}); }
  void seconds(float s) {
    for (int i = 0, n = int(s / kDt + 0.5f); i < n; ++i) frame();
  }
  Vec2 screenOf(const Vec3& world) {
    Vec3 p = cam->worldToScreenPoint(world);
    return Vec2(p.x, p.y);
  }
  Vec3 lid(int i) const { return lids[i]->transform().localPosition(); }
  bool clamped(int i) const { return lids[i]->getComponent<Bone_controller>()->isClamped; }
  float closedY(int i) const { return i % 2 == 1 ? kTopY : kBotY; }
};

void expectVec(const Vec3& a, const Vec3& b, const char* what, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps) << what;
  EXPECT_NEAR(a.y, b.y, eps) << what;
  EXPECT_NEAR(a.z, b.z, eps) << what;
}

// Close and open in every workshop: the lids shut at their closed heights with clamping
// off, and open to the saved positions (to the rest face in the makeup workshop).
TEST(Eyes, CloseAndOpenInEachWorkshop) {
  const Vec3 saved[4] = {{0, 0.2f, 0}, {0, -0.1f, 0}, {0, 0.3f, 0}, {0, 0.1f, 0}};
  for (int ws = 0; ws < 4; ++ws) {
    SCOPED_TRACE("workshop " + std::to_string(ws));
    EyeRig r;
    r.nav->ActualWorkshop = ws;
    for (int i = 0; i < 4; ++i) r.lids[i]->transform().setLocalPosition(saved[i]);
    r.eyes->SaveEyepos();
    r.eyes->CloseEye(false);
    r.seconds(0.2f);
    EXPECT_TRUE(r.eyes->EyesClosed);
    for (int i = 0; i < 4; ++i) {
      expectVec(r.lid(i), Vec3(0, r.closedY(i), 0), "closed");
      EXPECT_FALSE(r.clamped(i)) << "a closed lid may leave its limits";
    }
    r.eyes->OpenEye();
    r.seconds(0.2f);
    EXPECT_FALSE(r.eyes->EyesClosed);
    for (int i = 0; i < 4; ++i) {
      expectVec(r.lid(i), ws == 0 ? Vec3(0) : saved[i], "open");
      EXPECT_TRUE(r.clamped(i));
    }
  }
}

TEST(Eyes, SavedPositionsResetToTheRestFace) {
  EyeRig r;
  r.nav->ActualWorkshop = 2;
  r.lids[1]->transform().setLocalPosition(Vec3(0, -0.2f, 0));
  r.eyes->SaveEyepos();
  r.eyes->ResetEyepos();
  r.eyes->CloseEye(false);
  r.seconds(0.2f);
  r.eyes->OpenEye();
  r.seconds(0.2f);
  for (int i = 0; i < 4; ++i) expectVec(r.lid(i), Vec3(0), "reset");
}

int blinksOver(EyeRig& r, float seconds) {
  int blinks = 0;
  bool was = r.eyes->EyesClosed;
  for (int i = 0, n = int(seconds / kDt); i < n; ++i) {
    r.frame();
    if (r.eyes->EyesClosed && !was) ++blinks;
    was = r.eyes->EyesClosed;
  }
  return blinks;
}

// The eyes blink on their own only in the hair and pose workshops, every 1 to 9 s.
TEST(Eyes, BlinkOnlyInHairAndPose) {
  for (int ws = 0; ws < 4; ++ws) {
    SCOPED_TRACE("workshop " + std::to_string(ws));
    EyeRig r(42);
    r.nav->ActualWorkshop = ws;
    int n = blinksOver(r, 30);
    if (ws < 2) {
      EXPECT_EQ(n, 0);
    } else {
      EXPECT_GE(n, 3);
      EXPECT_LE(n, 30);
    }
  }
}

TEST(Eyes, BlinkIsOneTenthClosingAndOneTenthOpening) {
  EyeRig r;
  r.nav->ActualWorkshop = 2;
  r.eyes->Blink();
  r.seconds(0.05f);
  EXPECT_TRUE(r.eyes->EyesClosed);
  EXPECT_LT(r.lid(3).y, -0.2f) << "closing";
  r.seconds(0.2f);
  EXPECT_FALSE(r.eyes->EyesClosed);
  for (int i = 0; i < 4; ++i) expectVec(r.lid(i), Vec3(0), "reopened to the saved (rest) positions");
}

// The eyes open on 0.1 s tweens of the default out-quad, from shut back to the saved
// grimace: at each moment each lid stands where the curve puts it, not only at the ends,
// and the lids are clamped again once the last one is open.
TEST(Eyes, OpeningFollowsItsCurveBackToTheSavedGrimace) {
  EyeRig r;
  r.nav->ActualWorkshop = 2;
  const Vec3 grimace[4] = {Vec3(0, 0.1f, 0), Vec3(0, -0.2f, 0), Vec3(0, -0.05f, 0), Vec3(0, 0.12f, 0)};
  for (int i = 0; i < 4; ++i) r.lids[i]->transform().setLocalPosition(grimace[i]);
  r.eyes->SaveEyepos();
  r.eyes->CloseEye(false);
  r.seconds(0.3f);
  for (int i = 0; i < 4; ++i) ASSERT_NEAR(r.lid(i).y, r.closedY(i), 1e-4f);
  r.eyes->OpenEye();
  auto outQuad = [](float t) { return t * (2 - t); };
  for (int k = 1; k <= 6; ++k) {
    r.frame();
    SCOPED_TRACE(k);
    for (int i = 0; i < 4; ++i) {
      float closed = r.closedY(i);
      EXPECT_NEAR(r.lid(i).y, closed + (grimace[i].y - closed) * outQuad(float(k) / 6), 1e-3f) << "lid " << i;
    }
    EXPECT_EQ(r.clamped(3), k == 6);
  }
}

TEST(Eyes, BlinkWhileClosedDoesNothing) {
  EyeRig r;
  r.nav->ActualWorkshop = 3;
  r.eyes->CloseEye(false);
  r.seconds(0.2f);
  r.eyes->Blink();
  EXPECT_EQ(r.w->sys<TweenSystem>().countTag("OpenEye"), 0) << "no reopening was started";
  r.seconds(0.5f);
  EXPECT_TRUE(r.eyes->EyesClosed);
  for (int i = 0; i < 4; ++i) expectVec(r.lid(i), Vec3(0, r.closedY(i), 0), "still closed");
}

// A blink's reopening kills the re-close check's own tweens; the eyes must still close
// when another part holds them shut afterwards (the shower sets EyesClosed directly).
TEST(Eyes, HeldClosedAfterABlinkTheLidsShut) {
  EyeRig r;
  r.nav->ActualWorkshop = 2;
  r.eyes->CanLook = false;
  r.eyes->Blink();
  r.seconds(0.5f);
  ASSERT_FALSE(r.eyes->EyesClosed);
  EXPECT_FALSE(r.eyes->eyesClosing());
  r.eyes->EyesClosed = true;
  r.seconds(0.15f);
  for (int i = 0; i < 4; ++i) expectVec(r.lid(i), Vec3(0, r.closedY(i), 0), "shut by the re-close check", 2e-3f);
}

TEST(Eyes, ALidPulledOpenWhileHeldClosedSnapsShut) {
  EyeRig r;
  r.eyes->CloseEye(false);
  r.seconds(0.2f);
  r.lids[1]->transform().setLocalPosition(Vec3(0, -0.6f, 0));  // beyond 0.5: left alone
  r.seconds(0.3f);
  expectVec(r.lid(1), Vec3(0, -0.6f, 0), "more closed than 0.5");
  // pulled toward the open face: shut again once the check's running tweens are done
  r.lids[1]->transform().setLocalPosition(Vec3(0, -0.3f, 0));
  r.seconds(0.25f);
  expectVec(r.lid(1), Vec3(0, kTopY, 0), "pushed shut");
}

// The random look keeps the target inside its limits at the end of every frame; with
// CanLook clear it stays where it is.
TEST(Eyes, LookTargetStaysInItsLimits) {
  EyeRig r;
  r.eyes->minX = -0.05f, r.eyes->maxX = 0.03f, r.eyes->minY = -0.02f, r.eyes->maxY = 0.04f;
  Transform& t = r.eyes->transform();
  bool moved = false;
  for (int i = 0; i < int(20 / kDt); ++i) {
    r.frame();
    Vec3 p = t.localPosition();
    ASSERT_GE(p.x, -0.05f - 1e-6f);
    ASSERT_LE(p.x, 0.03f + 1e-6f);
    ASSERT_GE(p.y, -0.02f - 1e-6f);
    ASSERT_LE(p.y, 0.04f + 1e-6f);
    moved = moved || std::fabs(p.x) > 1e-3f;
  }
  EXPECT_TRUE(moved) << "the eyes glanced around";
  r.eyes->CanLook = false;
  r.seconds(0.3f);
  Vec3 still = t.localPosition();
  r.seconds(10);
  expectVec(t.localPosition(), still, "CanLook clear");
}

TEST(Eyes, EyeControllerIsClampedOnAllThreeAxes) {
  struct Case { Vec3 at, want; };
  const Case cases[] = {{{5, -5, 3}, {0.06f, -0.06f, 0.02f}},
                        {{-5, 5, -3}, {-0.06f, 0.06f, -0.02f}},
                        {{0.01f, 0.02f, 0.01f}, {0.01f, 0.02f, 0.01f}}};
  EyeRig r;
  GameObject* g = r.w->createObject("L_Eye_Controller");
  g->addComponent<MeshRenderer>();
  auto* e = g->addComponent<EyeController>();
  e->minX = e->minY = -0.06f, e->maxX = e->maxY = 0.06f, e->minZ = -0.02f, e->maxZ = 0.02f;
  r.frame();
  EXPECT_FALSE(g->getComponent<MeshRenderer>()->enabled()) << "its mesh is hidden";
  for (const Case& c : cases) {
    g->transform().setLocalPosition(c.at);
    r.frame();
    expectVec(g->transform().localPosition(), c.want, "clamped");
  }
}

// The pupil marker is set only by a touch-down on a pupil in the grimace workshop; the
// pupil rolls over its own eyeball and the marker clears on release.
TEST(Eyes, PupilDragOnItsOwnEyeball) {
  EyeRig r;
  Vec2 onPupil = r.screenOf(r.ball[1]->transform().position() + Vec3(0, 0, -0.5f));
  // not in the grimace workshop
  r.frame({{0, TouchPhase::Began, onPupil}});
  EXPECT_EQ(r.eyes->V3_InitialPos, Vec3(0));
  r.frame({{0, TouchPhase::Ended, onPupil}});
  r.frame();
  r.nav->ActualWorkshop = 1;
  // a miss
  r.frame({{0, TouchPhase::Began, Vec2(20, 20)}});
  EXPECT_EQ(r.eyes->V3_InitialPos, Vec3(0));
  EXPECT_FALSE(r.eyes->T_PupilSelected);
  r.frame({{0, TouchPhase::Ended, Vec2(20, 20)}});
  r.frame();
  // the right pupil
  r.frame({{0, TouchPhase::Began, onPupil}});
  EXPECT_EQ(r.eyes->V3_InitialPos, Vec3(onPupil, 0));
  EXPECT_EQ(r.eyes->T_PupilSelected.get(), r.pupil[1]);
  // over the eyeball: under the finger, one unit toward the camera
  Vec3 c = r.ball[1]->transform().position();
  Vec3 surface = c + glm::normalize(Vec3(0.25f, 0.2f, -0.4f)) * 0.5f;
  r.frame({{0, TouchPhase::Moved, r.screenOf(surface)}});
  r.frame();
  expectVec(r.pupil[1]->transform().position(), surface + Vec3(0, 0, -1), "under the finger", 2e-3f);
  // off the eyeball, far to the left: on the right eyeball's side that faces the finger
  r.frame({{0, TouchPhase::Moved, r.screenOf(c + Vec3(-3, 0, 0))}});
  r.frame();
  Vec3 p = r.pupil[1]->transform().position();
  EXPECT_NEAR(glm::length(p - c), 0.5f, 2e-3f) << "on the right eyeball";
  EXPECT_LT(p.x, c.x - 0.45f) << "facing the finger";
  r.frame({{0, TouchPhase::Ended, r.screenOf(c + Vec3(-3, 0, 0))}});
  EXPECT_EQ(r.eyes->V3_InitialPos, Vec3(0));
  EXPECT_FALSE(r.eyes->T_PupilSelected);
}

TEST(Eyes, RigHelpersFollowHeightAndRotation) {
  EyeRig r;
  GameObject* bone = r.w->createObject("Bone");
  bone->transform().setPosition(Vec3(3, 2, 1));
  GameObject* follower = r.w->createObject("Follower");
  follower->transform().setPosition(Vec3(-1, 0, 4));
  follower->addComponent<EyeLidDown_AdjustHeight>()->BoneParent = bone;
  GameObject* target = r.w->createObject("Aim");
  target->transform().setRotation(eulerDeg(Vec3(0, 90, 0)));
  GameObject* turner = r.w->createObject("Turner");
  auto* sd = turner->addComponent<SmoothDamping>();
  sd->target = target;
  sd->damping = 6;
  r.frame();
  expectVec(follower->transform().position(), Vec3(-1, 2, 4), "at the bone's height");
  float first = glm::degrees(glm::angle(turner->transform().rotation()));
  EXPECT_GT(first, 1.f);
  EXPECT_LT(first, 20.f) << "a fraction of the way";
  r.seconds(3);
  EXPECT_NEAR(glm::degrees(glm::angle(turner->transform().rotation())), 90.f, 0.5f);
}

}  // namespace
}  // namespace mw
