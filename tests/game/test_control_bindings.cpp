// Every control of a kind bound to what it does, through a real tap on the interface:
// each of the eleven pots opens itself and gives its own colour, each brush size its own
// brush, each of the eleven shampoo bottles squeezes itself and covers the hair in its
// own colour, each mouth-shape button opens its own mask, each arrow turns the workshop
// its way, and the pose table's buttons each do their own thing.
#include <gtest/gtest.h>

#include "content/character/hair_bubbles.h"
#include "content/character/paint_pots.h"
#include "content/character_def.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio_system.h"
#include "engine/ui/ui_system.h"
#include "game/core/CameraSystem.h"
#include "game/core/DataManager.h"
#include "game/face/ChooseMouthMode.h"
#include "game/makeup_hair/ChooseBrush.h"
#include "game/makeup_hair/HairSystemScript.h"
#include "game/makeup_hair/TexturePainter.h"
#include "tests/support/character_session.h"

namespace mw {
namespace {

// Each test gets its own character session, run for 60 frames before the first tap. Controls are
// found by object name, tapped through the interface system, and then checked on the object they
// drive.
struct Bindings : ::testing::Test {
  std::unique_ptr<CharacterSession> s;
  void SetUp() override {
    DataManager::FxOn = true;  // the sounds play
    s = std::make_unique<CharacterSession>("Tobrik");
    s->frames(60);
  }
  // FxOn is static and outlives the fixture, so it is put back to false here; otherwise later
  // tests in the same run would inherit it.
  void TearDown() override {
    s.reset();
    DataManager::FxOn = false;
  }
  GameObject* obj(const std::string& n) { return s->w->findIncludingInactive(n); }
  // A click that is not taken fails the test, but the ASSERT only leaves this helper: the frame is
  // skipped and the calling test runs on. The frame after a good click lets the world react before
  // the caller checks.
  void tap(const std::string& n) {
    ASSERT_TRUE(s->w->sys<ui::UiSystem>().click(obj(n))) << n;
    s->frame();
  }
  // The emitter of the last sound played.
  std::string lastPlayed() {
    // The whole call log is walked and later plays overwrite earlier ones; the result is empty
    // when nothing has played.
    std::string e;
    for (const SoundCall& c : s->w->sys<AudioSystem>().calls())
      if (c.op == "play") e = c.emitter;
    return e;
  }
};

TEST_F(Bindings, EachPotOpensItselfAndGivesItsOwnColour) {
  ChooseBrush* brush = s->hub->BrushManager->getComponent<ChooseBrush>();
  TexturePainter* painter = s->hub->PainterManager.get();
  for (const PaintPot& pot : paintPots()) {
    SCOPED_TRACE(pot.name);
    tap(std::string("Pot_") + pot.name);
    EXPECT_EQ(painter->brushColor, pot.colour);
    ASSERT_TRUE(brush->LastAnimator);
    EXPECT_EQ(brush->LastAnimator->gameObject()->name(), std::string("Pot_") + pot.name);
    // The colour is there one frame after the tap, but the opening animation needs time: it is
    // given half a second to reach its open state.
    s->frames(30);
    EXPECT_EQ(brush->LastAnimator->currentStateName(), "iddleOpen");
  }
}

TEST_F(Bindings, EachBrushSizeGivesItsOwnBrush) {
  struct Row { const char* button; const char* brush; float scale; };
  const Row rows[] = {{"BrushSmall", "small", 0.01f}, {"BrushBig", "big", 0.03f}, {"BrushMid", "mid", 0.02f}};
  ChooseBrush* brush = s->hub->BrushManager->getComponent<ChooseBrush>();
  for (const Row& r : rows) {
    SCOPED_TRACE(r.button);
    // Taking a size folds the choices away, so they must be opened again for each row.
    tap("Makeup_Brush");
    EXPECT_TRUE(obj("BrushSizes")->activeSelf()) << "the brush opens the sizes";
    tap(r.button);
    EXPECT_EQ(brush->ActualBrush, r.brush);
    EXPECT_FLOAT_EQ(s->hub->PainterManager->brushScale, r.scale);
    EXPECT_FALSE(obj("BrushSizes")->activeSelf()) << "a size taken folds them away";
  }
}

TEST_F(Bindings, EachBottleSqueezesItselfAndCoversTheHairInItsOwnColour) {
  s->goTo(2);
  s->frames(40);
  HairSystemScript* hair = s->hub->Sc_HairSystem.get();
  for (int i = 0; i < kHairColourCount; ++i) {
    std::string name = kHairColourNames[size_t(i)];
    SCOPED_TRACE(name);
    tap("Bottle_" + name);
    // The names and the bottle colours are parallel lists, so index i must mean the same bottle in
    // both.
    ASSERT_LT(size_t(i), hair->List_C_Bottles.size());
    Color bottle = hair->List_C_Bottles[size_t(i)];
    EXPECT_EQ(hair->BubbleColor, bubbleColourOf(bottle)) << "bubbles of its colour";
    EXPECT_EQ(hair->M_BottleFx->color(), bottle) << "a spray of its colour";
    EXPECT_NE(lastPlayed().find("Bottle_" + name), std::string::npos) << "its own squirt: " << lastPlayed();
    Animator* a = obj("Bottle_" + name)->getComponent<Animator>();
    EXPECT_EQ(a->currentStateName(), "Use") << "it is the one squeezed";
    // This also covers the bottle tapped on the previous round, which must have left "Use" during
    // the 60 frames that end each round.
    for (int j = 0; j < kHairColourCount; ++j)
      if (j != i) EXPECT_NE(obj(std::string("Bottle_") + kHairColourNames[size_t(j)])->getComponent<Animator>()->currentStateName(), "Use");
    s->frames(60);
  }
}

TEST_F(Bindings, EachMouthShapeButtonOpensItsOwnMask) {
  s->goTo(1);
  s->frames(40);
  ChooseMouthMode* masks = s->w->findComponent<ChooseMouthMode>();
  ASSERT_NE(masks, nullptr);
  const char* buttons[] = {"Mask_Mouth", "Mask_Smile", "Mask_Grin", "Mask_Zigzag"};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(buttons[i]);
    tap(buttons[i]);
    // Modes count from 1 in the order of the buttons: Mask_Mouth gives 1, Mask_Zigzag gives 4.
    // PreviousMode already holds the new mode one frame after the tap.
    EXPECT_EQ(masks->PreviousMode, i + 1);
    s->frames(40);
  }
}

TEST_F(Bindings, EachArrowTurnsTheWorkshopItsWay) {
  // The session starts in workshop 0, so three steps forward end at 3 and three back return to 0.
  const int next[] = {1, 2, 3}, back[] = {2, 1, 0};
  for (int w : next) {
    tap("NextWorkShopButton");
    EXPECT_EQ(s->nav->ActualWorkshop, w);
    s->frames(40);
  }
  for (int w : back) {
    tap("PreviousWorkShopButton");
    EXPECT_EQ(s->nav->ActualWorkshop, w);
    s->frames(40);
  }
}

TEST_F(Bindings, ThePoseTablesButtonsEachDoTheirOwn) {
  s->goTo(3);
  s->frames(40);
  CameraSystem* cam = s->hub->CameraSystemManager.get();
  ASSERT_NE(cam, nullptr);
  // Zooming in comes first because entering this workshop itself asks for "go start"; zooming out
  // then has a different value to change. The command is read one frame after the tap, as it turns
  // to "none" once the camera arrives.
  tap("ZoomInBtn");
  EXPECT_EQ(cam->way, "go close");
  tap("ZoomOutBtn");
  EXPECT_EQ(cam->way, "go start");
  tap("SelfieInBtn");
  EXPECT_TRUE(s->nav->B_SelfieOn);
  tap("SelfieOutBtn");
  EXPECT_FALSE(s->nav->B_SelfieOn);
}

}  // namespace
}  // namespace mw
