// The camera rig on the real character scene: the opening glide, the smooth moves that
// settle on their view point and never move away from it, the selfie jump, commands it
// does not know, the head displacement after a new pose and the shape of a glide.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/animator.h"
#include "game/core/CameraSystem.h"
#include "game/makeup_hair/HairSystemScript.h"
#include "tests/support/character_session.h"

namespace mw {
namespace {

struct CameraRig : ::testing::Test {
  std::unique_ptr<CharacterSession> s;
  CameraSystem* rig = nullptr;
  GameObject* cam = nullptr;

  void SetUp() override {
    s = std::make_unique<CharacterSession>("Zefi");
    rig = s->hub->CameraSystemManager.get();
    ASSERT_NE(rig, nullptr);
    cam = rig->MainCamera.get();
    ASSERT_NE(cam, nullptr);
  }
  Vec3 camPos() const { return cam->transform().position(); }
  Vec3 pointOf(const ObjRef& p) const { return p->transform().position(); }
  // Frames until `way` is "none" (at most `limit`), -1 when it never is.
  int settle(int limit = 600) {
    for (int i = 1; i <= limit; ++i) {
      s->frame();
      if (rig->way == "none") return i;
    }
    return -1;
  }
};

TEST_F(CameraRig, TheSceneOpensWithAGlideThatEndsOnTheEndView) {
  // the first frame has started the rig: it is on its way from where it was placed
  EXPECT_EQ(rig->way, "go end");
  EXPECT_GT(glm::length(camPos() - pointOf(rig->end_point)), 0.5f);
  int n = settle();
  ASSERT_GT(n, 0);
  EXPECT_LT(n, 240);  // a glide, not a crawl
  EXPECT_LE(glm::length(camPos() - pointOf(rig->end_point)), CameraSystem::kArrived);
  s->frames(10);
  EXPECT_EQ(rig->way, "none");
  EXPECT_LE(glm::length(camPos() - pointOf(rig->end_point)), CameraSystem::kArrived);
}

TEST_F(CameraRig, EachSmoothMoveSettlesOnItsViewAndNeverMovesAwayFromIt) {
  ASSERT_GT(settle(), 0);
  struct Case { const char* way; ObjRef CameraSystem::*point; };
  const Case cases[] = {{"go start", &CameraSystem::start_point}, {"go close", &CameraSystem::Close_View},
                        {"go mid", &CameraSystem::Mid_View},      {"go end", &CameraSystem::end_point},
                        {"go close", &CameraSystem::Close_View},  {"go start", &CameraSystem::start_point}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.way);
    const Vec3 target = pointOf(rig->*c.point);
    rig->way = c.way;
    float last = glm::length(camPos() - target);
    int frames = 0;
    while (rig->way != "none" && frames < 600) {
      s->frame();
      ++frames;
      float d = glm::length(camPos() - target);
      EXPECT_LE(d, last + 1e-5f) << "frame " << frames;
      last = d;
    }
    EXPECT_EQ(rig->way, "none");
    EXPECT_LE(glm::length(camPos() - target), CameraSystem::kArrived);
  }
}

TEST_F(CameraRig, TheSelfieJumpLandsInOneFrameAndEndsTheNext) {
  ASSERT_GT(settle(), 0);
  rig->go("go selfie");
  s->frame();
  EXPECT_EQ(camPos(), pointOf(rig->Selfie_View));
  EXPECT_EQ(rig->way, "go selfie");
  s->frame();
  EXPECT_EQ(rig->way, "none");
  EXPECT_EQ(camPos(), pointOf(rig->Selfie_View));
}

TEST_F(CameraRig, CommandsItDoesNotKnowLeaveTheCameraWhereItIs) {
  ASSERT_GT(settle(), 0);
  rig->way = "go start";
  s->frames(5);  // mid-glide, still moving
  for (const char* w : {"go Start", "GO END", "go selfie ", "go", "", "stop", "go  mid"}) {
    SCOPED_TRACE(w);
    rig->way = w;
    Vec3 before = camPos();
    s->frames(20);
    EXPECT_EQ(camPos(), before);
    EXPECT_EQ(rig->way, w);
  }
}

// After a pose change the smooth views are shifted by the head's move, and a glide ends on
// its shifted target; a later move of the head takes the settled camera along, except in
// the selfie view.
TEST_F(CameraRig, AMovedHeadShiftsTheSmoothTargetsAfterATenthOfASecondAndTheGlideStillEnds) {
  ASSERT_GT(settle(), 0);
  // the character holds still: only the test moves the head
  s->hub->Tobrik_anim->setEnabled(false);
  GameObject* head = s->hub->Sc_HairSystem->HeadParent.get();
  Transform* body = head->transform().parent();
  const Vec3 headBefore = head->transform().position();
  body->setPosition(body->position() + Vec3(0, 0.2f, 0));
  ASSERT_NEAR(head->transform().position().y - headBefore.y, 0.2f, 1e-5f);
  const Vec3 origin = rig->V3_HeadOrigin;
  rig->SetHeadPosition();
  s->frames(4);  // 0.067 s
  EXPECT_EQ(rig->headDifference(), Vec3(0));
  s->frames(4);  // 0.133 s
  EXPECT_LT(glm::length(rig->headDifference() - (head->transform().position() - origin)), 1e-5f);
  const Vec3 shift = rig->headDifference();
  rig->way = "go start";
  int n = settle(240);
  ASSERT_GT(n, 0) << "the glide never ended";
  EXPECT_LE(glm::length(camPos() - (pointOf(rig->start_point) + shift)), CameraSystem::kArrived);
  EXPECT_NEAR(camPos().y - pointOf(rig->start_point).y, shift.y, 1e-5f);
  s->frames(30);
  EXPECT_EQ(rig->way, "none");

  // the head moves again: the settled view follows it and settles again
  body->setPosition(body->position() + Vec3(0, -0.05f, 0));
  rig->SetHeadPosition();
  s->frames(8);
  EXPECT_EQ(rig->way, "go start");
  ASSERT_GT(settle(240), 0);
  EXPECT_NEAR(rig->headDifference().y, shift.y - 0.05f, 1e-5f);
  EXPECT_NEAR(camPos().y - pointOf(rig->start_point).y, shift.y - 0.05f, 1e-5f);

  // the selfie view stays where it is
  rig->way = "go selfie";
  ASSERT_GT(settle(5), 0);
  body->setPosition(body->position() + Vec3(0, 0.1f, 0));
  rig->SetHeadPosition();
  s->frames(30);
  EXPECT_EQ(rig->way, "none");
  EXPECT_EQ(camPos(), pointOf(rig->Selfie_View));
}

TEST_F(CameraRig, ThePoseWorkshopFramesTheWholeBodyAndLeavingItComesBackAndStops) {
  ASSERT_GT(settle(), 0);
  s->nav->GoToWorkShop(3);
  EXPECT_EQ(rig->way, "go start");
  ASSERT_GT(settle(), 0);
  EXPECT_LE(glm::length(camPos() - pointOf(rig->start_point)), CameraSystem::kArrived);
  s->nav->GoToWorkShop(2);
  EXPECT_EQ(rig->way, "go end");
  // Leaving the pose workshop measures how far the head has moved (here only the idle
  // sway, no pose was changed): the camera comes to rest on the end view shifted by that
  // much, and the glide is over.
  ASSERT_GT(settle(240), 0) << "still gliding";
  EXPECT_LT(glm::length(rig->headDifference()), 0.1f);
  EXPECT_LE(glm::length(camPos() - (pointOf(rig->end_point) + rig->headDifference())), CameraSystem::kArrived);
  s->frames(1000);
  EXPECT_EQ(rig->way, "none");
}

// A view asked for and taken back within a few frames (the pose workshop opened and left
// at once): the camera turns round without a jump, keeping its speed, and comes to rest
// on the view asked for last.
TEST_F(CameraRig, AViewTakenBackAtOnceTurnsRoundSmoothlyAndStopsOnTheLastOne) {
  ASSERT_GT(settle(), 0);
  s->frames(30);
  const float dt = 1.f / 60.f;
  rig->way = "go start";
  s->frames(4);
  Vec3 last = camPos(), speed = Vec3(0);
  Vec3 lastSpeed = (camPos() - pointOf(rig->end_point)) / (4 * dt);
  rig->way = "go end";
  for (int i = 0; i < 240 && rig->way != "none"; ++i) {
    s->frame();
    speed = (camPos() - last) / dt;
    // no jump: the velocity changes by a bounded amount a frame
    EXPECT_LT(glm::length(speed - lastSpeed) * dt, 0.05f) << "frame " << i;
    lastSpeed = speed;
    last = camPos();
  }
  EXPECT_EQ(rig->way, "none");
  EXPECT_LE(glm::length(camPos() - (pointOf(rig->end_point) + rig->headDifference())), CameraSystem::kArrived);
}

// A smooth move is critically damped over the rig's smoothing time: from rest, the part of
// the way still to go is (1 + 2t/T) e^(-2t/T) at time t, whatever the distance.
TEST_F(CameraRig, AGlideFollowsTheCriticallyDampedCurveOfItsSmoothingTime) {
  ASSERT_GT(settle(), 0);
  s->frames(30);  // the velocity of the opening glide has died down
  const Vec3 from = camPos(), to = pointOf(rig->start_point);
  const float T = rig->time, dt = 1.f / 60.f;
  ASSERT_GT(glm::length(to - from), 0.5f);
  rig->way = "go start";
  const int checks[] = {6, 12, 21, 42};  // 0.1 s, 0.2 s, 0.35 s, 0.7 s with T = 0.35 s
  int done = 0;
  for (int k : checks) {
    s->frames(k - done);
    done = k;
    float t = float(k) * dt, w = 2 * t / T;
    float left = glm::length(camPos() - to) / glm::length(from - to);
    EXPECT_NEAR(left, (1 + w) * std::exp(-w), 0.015f) << "after " << t << " s";
    // a straight line from where it started
    EXPECT_LT(glm::length(glm::cross(camPos() - from, to - from)) / glm::length(to - from), 1e-4f);
  }
  EXPECT_GT(settle(), 0);
}

}  // namespace
}  // namespace mw
