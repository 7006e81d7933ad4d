// The debug interface: a withheld finger leaves the game's touches and its pointer, and
// the frame-rate meter's window takes the fingers that go down on it, follows a drag and
// leaves every other finger to the game.
#include <gtest/gtest.h>

#include <imgui.h>

#include "engine/core/input.h"
#include "engine/ui/debug_gui.h"
#include "game/startup/ShowFPS.h"
#include "tests/support/phone_engine.h"

namespace mw {
namespace {

// Withholding comes after beginFrame has read the frame's events, so it has to rework touches and
// a pointer already set up for that frame. The claim belongs to the finger's id and lasts through
// the frame of its lift.
TEST(InputClaim, AClaimedFingerLeavesTheTouchesAndThePointerUntilItLifts) {
  Input in;
  FrameEvents e;
  e.touch(0, TouchPhase::Began, Vec2(10, 10));
  e.touch(1, TouchPhase::Began, Vec2(500, 500));
  in.beginFrame(e);
  in.withhold(0);
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.touch(0).id, 1);
  EXPECT_EQ(in.allTouches().size(), 2u);
  // Finger 1 began in this same frame, so when the pointer passes to it the press is still fresh
  // and pointerDown holds.
  EXPECT_TRUE(in.pointerDown()) << "the other finger is the game's pointer now";
  EXPECT_EQ(in.pointerPosition(), Vec3(500, 500, 0));

  FrameEvents move;
  move.touch(0, TouchPhase::Moved, Vec2(40, 40));
  in.beginFrame(move);
  EXPECT_EQ(in.touchCount(), 1) << "still withheld while held";
  EXPECT_TRUE(in.withheld(0));

  FrameEvents lift;
  lift.touch(0, TouchPhase::Ended, Vec2(40, 40));
  lift.touch(1, TouchPhase::Ended, Vec2(500, 500));
  in.beginFrame(lift);
  // A lifted finger stays listed for the frame of its lift: the one counted here is finger 1,
  // Ended, while finger 0 is still withheld. The next beginFrame drops both.
  EXPECT_EQ(in.touchCount(), 1);
  EXPECT_TRUE(in.pointerUp());
  in.beginFrame(FrameEvents{});
  EXPECT_FALSE(in.withheld(0)) << "given back once lifted";

  // Ids are reused, so a claim that outlived its finger would swallow this new press of id 0.
  FrameEvents again;
  again.touch(0, TouchPhase::Began, Vec2(10, 10));
  in.beginFrame(again);
  EXPECT_EQ(in.touchCount(), 1);
  EXPECT_TRUE(in.pointerDown());
}

// beginFrame has already made finger 0 the pointer here, and withhold must take that press back.
// The later lift then has no press to answer.
TEST(InputClaim, ClaimingThePointersOwnFingerInItsPressFrameReportsNoPress) {
  Input in;
  FrameEvents e;
  e.touch(0, TouchPhase::Began, Vec2(10, 10));
  in.beginFrame(e);
  in.withhold(0);
  EXPECT_FALSE(in.pointerDown());
  EXPECT_FALSE(in.pointerHeld());
  FrameEvents lift;
  lift.touch(0, TouchPhase::Ended, Vec2(10, 10));
  in.beginFrame(lift);
  EXPECT_FALSE(in.pointerUp()) << "no release without a press";
}

struct Meter : PhoneEngine {
  ShowFPS* meter = nullptr;
  // The shown flag is static and outlives the engine, so it is set before the scene is built and
  // cleared again in the destructor for the tests that follow.
  explicit Meter(bool shown = true) {
    ui::DebugGui::setShown(shown);
    engine->skipRender = true;
    w->registerScene("Meter", -1, [this](World& world) {
      meter = world.createObject("Meter")->addComponent<ShowFPS>();
      meter->startRect = Vec4(10, 10, 150, 44);
    });
    w->loadScene("Meter");
    frames(2);  // the window exists from its first frame on
  }
  ~Meter() { ui::DebugGui::setShown(false); }
  // Screen pixels (origin bottom-left) of a point given from the top-left.
  Vec2 at(float x, float yFromTop) const { return Vec2(x, 1920 - yFromTop); }
};

TEST(DebugGui, TheMeterIsDrawnOnlyInDebugRuns) {
  {
    Meter m(false);
    EXPECT_EQ(m.w->sysIfAny<ui::DebugGui>(), nullptr) << "nothing of it in a child's game";
  }
  Meter m(true);
  ui::DebugGui& gui = m.w->sys<ui::DebugGui>();
  EXPECT_EQ(gui.clientCount(), 1);
  EXPECT_FALSE(gui.drawList().batches.empty());
  m.meter->setEnabled(false);
  EXPECT_EQ(gui.clientCount(), 0);
  m.frame();
  EXPECT_TRUE(gui.drawList().batches.empty());
}

TEST(DebugGui, AFingerOnTheMeterIsClaimedAndDragsItAnyOtherIsTheGames) {
  Meter m;
  Input& in = m.w->input();
  // off the window: the game's
  m.frame({TouchEvent{0, TouchPhase::Began, m.at(600, 600)}});
  EXPECT_EQ(in.touchCount(), 1);
  EXPECT_TRUE(in.pointerDown());
  m.frame({TouchEvent{0, TouchPhase::Ended, m.at(600, 600)}});
  // The ended touch is gone only after one more frame; then id 0 can begin afresh.
  m.frame();

  // on the window: the meter's, through the press, the drag and the lift
  m.frame({TouchEvent{0, TouchPhase::Began, m.at(60, 30)}});
  EXPECT_EQ(in.touchCount(), 0);
  EXPECT_FALSE(in.pointerDown());
  // The first move, to (90, 80), is already below the window's original bottom edge at 10 + 44 =
  // 54, so the claim must follow the finger, not the place.
  for (int i = 1; i <= 10; ++i) {
    m.frame({TouchEvent{0, TouchPhase::Moved, m.at(60 + 30.f * i, 30 + 50.f * i)}});
    EXPECT_EQ(in.touchCount(), 0);
    EXPECT_FALSE(in.pointerHeld());
  }
  m.frame({TouchEvent{0, TouchPhase::Ended, m.at(360, 530)}});
  EXPECT_FALSE(in.pointerUp());
  m.frame();
  // The finger went from (60, 30) to (360, 530), that is by (300, 500), which takes the corner
  // from (10, 10) to (310, 510).
  EXPECT_NEAR(m.meter->startRect.x, 310, 1) << "moved with the finger";
  EXPECT_NEAR(m.meter->startRect.y, 510, 1);
  EXPECT_EQ(m.meter->startRect.z, 150);
  EXPECT_EQ(m.meter->startRect.w, 44);

  // a press where the window was is the game's again
  m.frame({TouchEvent{0, TouchPhase::Began, m.at(60, 30)}});
  EXPECT_EQ(in.touchCount(), 1);
}

TEST(DebugGui, WithoutDragTheMeterStaysAndARectangleSetFromOutsideMovesIt) {
  Meter m;
  m.meter->allowDrag = false;
  m.frame({TouchEvent{0, TouchPhase::Began, m.at(60, 30)}});
  EXPECT_EQ(m.w->input().touchCount(), 0) << "still the meter's finger";
  // The finger ends at x = 260, well past the right edge at 160, yet the rectangle must stay
  // exactly as it was.
  for (int i = 1; i <= 5; ++i) m.frame({TouchEvent{0, TouchPhase::Moved, m.at(60 + 40.f * i, 30)}});
  m.frame({TouchEvent{0, TouchPhase::Ended, m.at(260, 30)}});
  m.frame();
  EXPECT_EQ(m.meter->startRect, Vec4(10, 10, 150, 44));
  m.meter->startRect = Vec4(400, 700, 200, 60);
  m.frames(2);
  EXPECT_EQ(m.meter->startRect, Vec4(400, 700, 200, 60));
  // (450, 720) lies inside the new rectangle, 400 to 600 by 700 to 760, and outside the old one,
  // so a claim here shows that the window itself moved.
  m.frame({TouchEvent{0, TouchPhase::Began, m.at(450, 720)}});
  EXPECT_EQ(m.w->input().touchCount(), 0);
}

}  // namespace
}  // namespace mw
