// The face snapshot, the reset and the random grimace on the real character scene: the
// keys in the key-value store, loading a pose, resetting in each workshop, the ranges of
// the random grimace (which leaves the challenge target alone), and the head's return to idle.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "content/scenes.h"
#include "engine/anim/animator.h"
#include "engine/core/easing.h"
#include "engine/core/prefs.h"
#include "engine/core/random.h"
#include "engine/core/routine.h"
#include "engine/core/tween.h"
#include "engine/engine.h"
#include "game/core/DataManager.h"
#include "game/core/GameManagerScript.h"
#include "game/face/Bone_controller.h"
#include "game/face/ConstraintController.h"
#include "game/face/DragSystem.h"
#include "game/face/EyeController.h"
#include "game/face/EyeControllerScript.h"
#include "game/face/NewGrimaceSystem.h"
#include "game/navigation/MenusAnimationsManager.h"
#include "tests/support/fake_platform.h"

namespace mw {
namespace {

constexpr int kLidIndex[4] = {6, 7, 9, 10};  // left top, left bottom, right top, right bottom

struct Limits { float minX, maxX, minY, maxY; };
Limits limitsOf(GameObject* g) {
  if (auto* c = g->getComponent<ConstraintController>()) return {c->minX, c->maxX, c->minY, c->maxY};
  if (auto* b = g->getComponent<Bone_controller>()) return {b->minX, b->maxX, b->minY, b->maxY};
  if (auto* e = g->getComponent<EyeController>()) return {e->minX, e->maxX, e->minY, e->maxY};
  return {0, 0, 0, 0};
}

// Where a random target of the controller may fall, by its component.
struct Range { float xlo, xhi, ylo, yhi; };
Range randomRange(GameObject* g) {
  Limits L = limitsOf(g);
  if (g->getComponent<Bone_controller>() && !g->getComponent<ConstraintController>())
    return {0.8f * L.minX, 0.8f * L.maxX, L.minY + 0.05f, L.maxY - 0.05f};
  return {0.9f * L.minX, 0.9f * L.maxX, 0.9f * L.minY, 0.9f * L.maxY};
}

struct Scene {
  FakePlatform platform;
  std::unique_ptr<Engine> engine;
  World* w = nullptr;
  GameManagerScript* hub = nullptr;
  EyeControllerScript* eyes = nullptr;
  DragSystem* drag = nullptr;
  MenusAnimationsManager* nav = nullptr;
  std::vector<GameObject*> rig;

  // A character scene settled after its start (the makeup workshop's reset has run);
  // the eyes neither glance nor blink unless a test asks.
  explicit Scene(const std::string& character = "Tobrik", bool clearStore = true) {
    DataManager::ResetToDefaults();
    if (clearStore) Prefs::instance().deleteAll();
    Random::seed(3);
    EngineOptions o;
    o.fixedStep = true;
    engine = std::make_unique<Engine>(platform, o);
    w = &engine->world();
    registerAllScenes(*w);
    EXPECT_TRUE(w->loadScene(character));
    frames(3);
    hub = findHub(*w);
    eyes = hub->Sc_EyeController.get();
    drag = hub->Sc_DragSystem.get();
    nav = hub->Sc_AnimationManager.get();
    stopRoutines(eyes);
    rig = hub->faceRig();
    frames(40);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine->frame({}, {});
  }
  void settle() { frames(30); }  // past the 0.35 s of a face tween
  Vec3 at(int i) const { return rig[size_t(i)]->transform().localPosition(); }
  // A face inside every controller's limits, a different value for each coordinate.
  std::vector<Vec3> pose(float z = 0) const {
    std::vector<Vec3> p;
    for (size_t i = 0; i < rig.size(); ++i) {
      Limits L = limitsOf(rig[i]);
      float k = 0.3f + 0.02f * float(i);
      p.push_back(Vec3(k * (L.maxX != 0 ? L.maxX : L.minX), k * (L.minY != 0 ? L.minY : L.maxY), z));
    }
    return p;
  }
  void put(const std::vector<Vec3>& p) {
    for (size_t i = 0; i < rig.size(); ++i) rig[i]->transform().setLocalPosition(p[i]);
  }
  bool allMouthShapesLive() const {
    for (const ObjRef* p : {&drag->Mouth, &drag->Smile, &drag->Grin, &drag->Zigzag})
      if (!*p || !(*p)->activeSelf()) return false;
    return true;
  }
};

Vec3 stored(int i, int slot) {
  const Prefs& s = Prefs::instance();
  return Vec3(s.getFloat(GameManagerScript::snapshotKey(i, 0, slot)),
              s.getFloat(GameManagerScript::snapshotKey(i, 1, slot)), 0);
}

void expectNear(Vec3 a, Vec3 b, float eps = 1e-5f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(FaceSnapshot, SaveGrimaceWritesTheTwentyEightKeysAndLoadPoseBringsTheFaceBackAtOnce) {
  Scene s;
  std::vector<Vec3> face = s.pose(0.05f);
  s.put(face);
  s.hub->SaveGrimace();

  const char* expected[] = {
      "EyebrowController_base_X-1", "EyebrowController_base_Y-1", "MouthController_base_X-1",
      "MouthController_base_Y-1",   "SmileController_base_X-1",   "SmileController_base_Y-1",
      "GrinController_base_X-1",    "GrinController_base_Y-1",    "ZigzagController_base_X-1",
      "ZigzagController_base_Y-1",  "NoseController_X-1",         "NoseController_Y-1",
      "L_EyeLid_Top_X-1",           "L_EyeLid_Top_Y-1",           "L_EyeLid_Bot_X-1",
      "L_EyeLid_Bot_Y-1",           "L_Eye_X-1",                  "L_Eye_Y-1",
      "R_EyeLid_Top_X-1",           "R_EyeLid_Top_Y-1",           "R_EyeLid_Bot_X-1",
      "R_EyeLid_Bot_Y-1",           "R_Eye_X-1",                  "R_Eye_Y-1",
      "L_Ear_X-1",                  "L_Ear_Y-1",                  "R_Ear_X-1",
      "R_Ear_Y-1"};
  std::set<std::string> keys;
  for (auto it = Prefs::instance().json().begin(); it != Prefs::instance().json().end(); ++it) keys.insert(it.key());
  EXPECT_EQ(keys, std::set<std::string>(std::begin(expected), std::end(expected)));
  for (int i = 0; i < 14; ++i) {
    SCOPED_TRACE(expected[2 * i]);
    EXPECT_EQ(Prefs::instance().getFloat(expected[2 * i]), face[size_t(i)].x);
    EXPECT_EQ(Prefs::instance().getFloat(expected[2 * i + 1]), face[size_t(i)].y);
  }

  // another face, then the saved one back in the same frame, without the z
  s.put(std::vector<Vec3>(14, Vec3(0)));
  s.drag->AllEnabled = false;
  s.hub->LoadPose(-1);
  for (int i = 0; i < 14; ++i) EXPECT_EQ(s.at(i), Vec3(face[size_t(i)].x, face[size_t(i)].y, 0)) << i;
  EXPECT_EQ(s.w->sys<TweenSystem>().count(), 0) << "no tween";
  EXPECT_TRUE(s.allMouthShapesLive());
  EXPECT_TRUE(s.drag->AllEnabled);
  s.frames(4);  // 0.067 s
  EXPECT_TRUE(s.drag->AllEnabled);
  s.frames(4);  // 0.13 s
  EXPECT_FALSE(s.drag->AllEnabled);
}

TEST(FaceSnapshot, ASlotNeverWrittenLoadsTheRestFace) {
  Scene s;
  s.put(s.pose());
  s.hub->LoadPose(7);
  for (int i = 0; i < 14; ++i) EXPECT_EQ(s.at(i), Vec3(0)) << i;
}

// The face pulled in an earlier run comes back when the grimace workshop opens: a save
// or a reset at the scene's start (the makeup workshop's reset, the grimace workshop's
// close event) finds the face at rest and keeps the stored grimace.
TEST(FaceSnapshot, TheLastGrimaceSurvivesASceneStartAndComesBackInTheGrimaceWorkshop) {
  std::vector<Vec3> face;
  {
    Scene s;
    face = s.pose();
    s.put(face);
    s.hub->SaveGrimace();
  }
  Scene s("Tobrik", /*clearStore=*/false);
  s.hub->SaveGrimace();
  s.hub->Reset();
  s.settle();
  for (int i = 0; i < 14; ++i) expectNear(stored(i, -1), face[size_t(i)]);
  s.hub->LoadPose(-1);  // as the grimace workshop opens
  for (int i = 0; i < 14; ++i) expectNear(s.at(i), face[size_t(i)]);
}

TEST(FaceSnapshot, ResetInEachWorkshopSavesTheFaceAndSpringsItToRest) {
  struct Case { int workshop; bool lidsMove; bool openLidsCleared; };
  const Case cases[] = {{0, true, false}, {1, false, true}, {2, true, true}, {3, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.workshop);
    Scene s;
    s.nav->ActualWorkshop = c.workshop;
    std::vector<Vec3> face = s.pose();
    s.put(face);
    s.drag->AllEnabled = false;
    s.hub->Reset();
    EXPECT_TRUE(s.hub->isResetting);
    EXPECT_TRUE(s.drag->AllEnabled);
    EXPECT_TRUE(s.allMouthShapesLive());
    for (int i = 0; i < 14; ++i) EXPECT_EQ(stored(i, -1), face[size_t(i)]) << i;
    s.frames(10);
    EXPECT_TRUE(s.hub->isResetting) << "the nose tween runs 0.35 s";
    s.settle();
    EXPECT_FALSE(s.hub->isResetting);
    EXPECT_FALSE(s.drag->AllEnabled);
    std::set<int> lids(std::begin(kLidIndex), std::end(kLidIndex));
    for (int i = 0; i < 14; ++i) {
      bool kept = lids.count(i) && !c.lidsMove;
      expectNear(s.at(i), kept ? face[size_t(i)] : Vec3(0));
    }
    EyeControllerScript::OpenLids open = s.eyes->savedOpenLids();
    Vec3 want[4] = {face[6], face[7], face[9], face[10]};
    if (c.openLidsCleared) std::fill(std::begin(want), std::end(want), Vec3(0));
    expectNear(open.leftTop, want[0]);
    expectNear(open.leftBottom, want[1]);
    expectNear(open.rightTop, want[2]);
    expectNear(open.rightBottom, want[3]);
  }
}

// A reset springs the face back over 0.35 s along an out-elastic: at every moment each
// controller stands where the curve puts it (past its rest on the overshoot), not only at
// the end; a tween of another length or curve lands elsewhere on the way.
TEST(FaceSnapshot, AResetSpringsEveryControllerAlongTheOutElasticCurve) {
  Scene s;
  s.nav->ActualWorkshop = 3;  // the lids spring back too
  std::vector<Vec3> face = s.pose();
  s.put(face);
  s.hub->Reset();
  int done = 0;
  bool overshot = false;
  for (int k : {2, 5, 9, 14, 20}) {
    s.frames(k - done);
    done = k;
    const float t = float(k) / 60.f, e = easeOutElastic(t / 0.35f, 0.9f);
    SCOPED_TRACE(t);
    for (int i = 0; i < 14; ++i) {
      Vec3 want = face[size_t(i)] * (1 - e);
      EXPECT_NEAR(s.at(i).x, want.x, 1e-3f) << "controller " << i;
      EXPECT_NEAR(s.at(i).y, want.y, 1e-3f) << "controller " << i;
    }
    overshot = overshot || e > 1;
  }
  EXPECT_TRUE(overshot) << "no moment past the rest";
  EXPECT_TRUE(s.hub->isResetting);
  s.frames(2);  // 0.367 s
  EXPECT_FALSE(s.hub->isResetting);
  for (int i = 0; i < 14; ++i) EXPECT_EQ(s.at(i), Vec3(0)) << i;
}

// A grimace thrown by the die or the cord is no challenge's: the target stays at rest
// (the challenge's own grimace becoming its target is in test_challenge.cpp).
TEST(FaceSnapshot, RandomGrimacesStayInTheirRangesAndLeaveTheChallengeTargetAlone) {
  Scene s;
  s.nav->ActualWorkshop = 1;
  GameManagerScript& h = *s.hub;
  const int kNose = 5, kZigzag = 4, kEyebrow = 0, kLeftEye = 8, kRightEye = 11;
  ASSERT_TRUE(s.rig[kNose]->getComponent<Bone_controller>());
  ASSERT_TRUE(s.rig[kZigzag]->getComponent<ConstraintController>());
  ASSERT_TRUE(s.rig[kLeftEye]->getComponent<EyeController>());
  int flatZigzag = 0, bentZigzag = 0, browBranch = 0, lidBranch = 0;
  for (int draw = 0; draw < 60; ++draw) {
    SCOPED_TRACE(draw);
    h.SetRandomPose();
    EXPECT_TRUE(h.isResetting);
    int waited = 0;
    while (h.isResetting && waited++ < 60) s.frames(1);
    EXPECT_FALSE(h.isResetting);
    // the face as the tweens left it, before any controller outside its release limits
    // springs back on the frames after
    std::vector<Vec3> thrown(14);
    for (int i = 0; i < 14; ++i) thrown[size_t(i)] = s.at(i);
    std::vector<Vec3> target = h.challengeTargets();
    for (int i = 0; i < 14; ++i) expectNear(target[size_t(i)], Vec3(0), 0);
    s.settle();
    for (int i = 0; i < 14; ++i) EXPECT_EQ(s.at(i).z, 0) << i;

    for (int i : {0, 1, 2, 3, 5, 6, 7, 9, 10, 12, 13}) {
      Range r = randomRange(s.rig[size_t(i)]);
      Vec3 p = thrown[size_t(i)];
      EXPECT_TRUE(p.x >= r.xlo - 1e-5f && p.x <= r.xhi + 1e-5f && p.y >= r.ylo - 1e-5f && p.y <= r.yhi + 1e-5f)
          << "controller " << i << " at " << p.x << ", " << p.y;
    }
    Limits n = limitsOf(s.rig[kNose]);
    Vec3 nose = thrown[kNose];
    EXPECT_GE(nose.y, n.minY + 0.05f - 1e-5f) << "the nose is a bone controller";
    EXPECT_LE(nose.y, n.maxY - 0.05f + 1e-5f);

    Limits z = limitsOf(s.rig[kZigzag]);
    Vec3 zig = thrown[kZigzag];
    EXPECT_GE(zig.x, 0.9f * z.minX - 1e-5f);
    EXPECT_LE(zig.x, 0.9f * z.maxX + 1e-5f);
    EXPECT_GE(zig.y, 0.45f * z.minY - 1e-5f);
    EXPECT_LE(zig.y, 0.45f * z.maxY + 1e-5f);
    (zig.y == 0 ? flatZigzag : bentZigzag)++;

    Vec3 lt = thrown[6], rt = thrown[9], lb = thrown[7], rb = thrown[10];
    if (lt == Vec3(0, -0.05f, 0) && rt == Vec3(0, -0.05f, 0) && thrown[kEyebrow] != Vec3(0)) {
      ++browBranch;
    } else {
      EXPECT_EQ(thrown[kEyebrow], Vec3(0)) << "the eyebrow rests while the top lids are thrown";
      ++lidBranch;
    }

    struct Eye { int i; Vec3 top, bot; };
    for (Eye e : {Eye{kLeftEye, lt, lb}, Eye{kRightEye, rt, rb}}) {
      Limits L = limitsOf(s.rig[size_t(e.i)]);
      Vec3 p = thrown[size_t(e.i)];
      EXPECT_GE(p.x, 0.9f * L.minX - 1e-5f);
      EXPECT_LE(p.x, 0.9f * L.maxX + 1e-5f);
      EXPECT_GE(p.y, e.bot.y - 0.7f - 0.1f * L.minY - 1e-5f) << "eye " << e.i;
      EXPECT_LE(p.y, e.top.y + 0.7f - 0.1f * L.maxY + 1e-5f) << "eye " << e.i;
    }

  }
  EXPECT_GT(flatZigzag, 0);
  EXPECT_GT(bentZigzag, 0);
  EXPECT_GT(browBranch, 0);
  EXPECT_GT(lidBranch, 0);

  // the lids were saved as the open ones: a blink brings them back
  Vec3 lids[4] = {s.at(6), s.at(7), s.at(9), s.at(10)};
  s.eyes->Blink();
  s.frames(60);
  EXPECT_FALSE(s.eyes->EyesClosed);
  for (int k = 0; k < 4; ++k) expectNear(s.at(kLidIndex[k]), lids[k], 1e-4f);
}

TEST(FaceSnapshot, FaceTrackingKeepsTheFaceStillOnARandomGrimace) {
  Scene s;
  s.nav->ActualWorkshop = 1;
  s.hub->Sc_MouthSystem->IsARKitTest = true;
  s.hub->SetRandomPose();
  EXPECT_FALSE(s.hub->isResetting);
  s.settle();
  for (int i = 0; i < 14; ++i) EXPECT_EQ(s.at(i), Vec3(0)) << i;
  s.hub->Sc_MouthSystem->IsARKitTest = false;
}

// Shut lids never become the open ones: the face saved while the eyes are held shut
// keeps the lids' open positions, and opening the eyes opens them.
TEST(FaceSnapshot, SavingWhileTheEyesAreShutKeepsTheOpenLids) {
  Scene s;
  s.nav->ActualWorkshop = 1;
  std::vector<Vec3> face = s.pose();
  s.put(face);
  s.hub->SaveGrimace();
  s.eyes->CloseEye(false);
  s.frames(40);
  ASSERT_TRUE(s.eyes->EyesClosed);
  ASSERT_NE(s.at(6), face[6]) << "the lids are shut";
  s.hub->SaveGrimace();
  for (int k : kLidIndex) EXPECT_EQ(stored(k, -1), face[size_t(k)]) << k;
  s.eyes->OpenEye();
  s.frames(40);
  for (int k : kLidIndex) expectNear(s.at(k), face[size_t(k)], 1e-4f);
}

TEST(FaceSnapshot, TheHeadGoesBackToIdleOnlyWhenItIsElsewhere) {
  Scene s;
  Animator* a = s.hub->Tobrik_anim.get();
  ASSERT_TRUE(a);
  ASSERT_EQ(a->currentStateName(0), "tobrik_idle");
  auto triggered = [&] {
    Json d = a->dumpState();
    for (const auto& t : d["triggersSinceDump"])
      if (t == "PoseIdle") return true;
    return false;
  };
  triggered();
  s.hub->CheckReturnAnimationIddle();
  EXPECT_FALSE(triggered());
  a->Play("Selfie");
  s.frames(2);
  ASSERT_EQ(a->currentStateName(0), "Selfie");
  s.hub->CheckReturnAnimationIddle();
  EXPECT_TRUE(triggered());
  s.frames(30);
  EXPECT_EQ(a->currentStateName(0), "tobrik_idle");
}

}  // namespace
}  // namespace mw
