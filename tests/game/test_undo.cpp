// The undo of the three workshops on the real character scene: strokes of paint, of the
// sponge and the erase-all come back texel for texel, after a visit to another workshop
// too; a pull of the face, a random grimace and the face reset give back the fourteen
// controllers; a bottle of shampoo gives back the hair's material, and a dye still on its
// way never lands; twenty steps are kept, the twenty-first dropping the oldest. The
// buttons come and go with their workshops.
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/drawable.h"
#include "engine/render/paint_surface.h"
#include "engine/render/texture.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/core/UndoHistory.h"
#include "game/makeup_hair/ChooseBrush.h"
#include "game/makeup_hair/HairSystemScript.h"
#include "tests/support/character_session.h"

namespace mw {
namespace {

struct Undo : ::testing::Test {
  std::unique_ptr<CharacterSession> s;
  UndoHistory* undo = nullptr;

  void SetUp() override {
    s = std::make_unique<CharacterSession>("Tobrik");
    s->frames(60);  // the start's slides and reset are over, the brush in hand
    undo = findUndo(*s->w);
    ASSERT_NE(undo, nullptr);
  }
  GameObject* obj(const char* n) { return s->w->findIncludingInactive(n); }
  void press(const char* button) { obj(button)->getComponent<ui::Button>()->press(); }
  PaintSurface* head() { return obj("HeadMesh")->getComponent<PaintSurface>(); }
  std::vector<uint8_t> paint() { return head()->paintTexture()->pixels().rgba; }
  Vec2 headCentre() { return s->screenOf(obj("HeadMesh")->transform().position()); }
  // A finger from a to b over a few frames, then lifted.
  void stroke(Vec2 a, Vec2 b) {
    s->touch(TouchPhase::Began, a);
    for (int i = 1; i <= 10; ++i) s->touch(TouchPhase::Moved, a + (b - a) * (float(i) / 10.f));
    s->touch(TouchPhase::Ended, b);
    s->frame();
  }
  std::vector<Vec3> face() {
    std::vector<Vec3> f;
    for (GameObject* g : s->hub->faceRig()) f.push_back(g->transform().localPosition());
    return f;
  }
  static void expectFace(const std::vector<Vec3>& got, const std::vector<Vec3>& want) {
    ASSERT_EQ(got.size(), 14u);
    for (size_t i = 0; i < 14; ++i)
      for (int k = 0; k < 3; ++k) EXPECT_NEAR(got[i][k], want[i][k], 1e-5f) << "controller " << i << " axis " << k;
  }
  // The nose pulled up and to the side with one finger, let go, and left to settle.
  void pullNose(float dx, float dy) {
    Vec2 at = s->screenOf(s->hub->NoseController->transform().position());
    s->touch(TouchPhase::Began, at);
    for (int i = 1; i <= 6; ++i) s->touch(TouchPhase::Moved, at + Vec2(dx, dy) * (float(i) / 6.f));
    s->touch(TouchPhase::Ended, at + Vec2(dx, dy));
    s->frames(60);
  }
};

TEST_F(Undo, StrokesTheSpongeAndTheEraseAllComeBackTexelForTexelAfterAVisit) {
  ChooseBrush* brush = s->hub->BrushManager->getComponent<ChooseBrush>();
  Vec2 c = headCentre();
  const float W = float(s->platform.width);
  std::vector<std::vector<uint8_t>> before;
  before.push_back(paint());
  brush->SetRedColor();
  stroke(c + Vec2(-0.05f, -0.16f) * W, c + Vec2(-0.27f, -0.13f) * W);
  before.push_back(paint());
  brush->SetBlueColor();
  stroke(c + Vec2(-0.25f, -0.1f) * W, c + Vec2(0.1f, -0.2f) * W);
  before.push_back(paint());
  brush->SetEraser();
  s->frames(40);
  stroke(c + Vec2(-0.2f, -0.15f) * W, c + Vec2(0.0f, -0.15f) * W);
  before.push_back(paint());
  press("Makeup_EraseAll");
  s->frame();
  ASSERT_EQ(paint(), before[0]);
  ASSERT_EQ(undo->paintSteps(), 4);
  for (size_t i = 1; i < before.size(); ++i) ASSERT_NE(before[i], before[i - 1]) << "stroke " << i << " painted nothing";

  // away to the grimace and back: the steps are still there
  s->goTo(1);
  s->goTo(0);
  EXPECT_TRUE(obj("Makeup_Undo")->activeInHierarchy());
  for (int i = int(before.size()) - 1; i >= 0; --i) {
    press("Makeup_Undo");
    s->frame();
    ASSERT_EQ(paint(), before[size_t(i)]) << "undo back to step " << i;
  }
  EXPECT_EQ(undo->paintSteps(), 0);
  // nothing left: the button shows faded and a press changes nothing
  EXPECT_LT(obj("Makeup_Undo")->getComponent<ui::Image>()->color.a, 1.f);
  press("Makeup_Undo");
  s->frame();
  EXPECT_EQ(paint(), before[0]);
}

TEST_F(Undo, APullARandomGrimaceAndTheResetGiveBackTheFourteenControllers) {
  s->goTo(1);
  s->hub->Reset();
  s->frames(40);
  ASSERT_TRUE(s->hub->canModify);
  const std::vector<Vec3> rest = face();
  pullNose(60, 90);
  const std::vector<Vec3> pulled = face();
  ASSERT_GT(glm::length(pulled[5] - rest[5]), 1e-3f) << "the pull moved no nose";
  ASSERT_EQ(undo->faceSteps(), 1);
  press("RandomIcon");  // the die at the cord's end
  s->frames(40);
  const std::vector<Vec3> thrown = face();
  press("Grimace_EraseAll");
  s->frames(40);
  ASSERT_NEAR(glm::length(face()[5]), 0.f, 1e-6f);  // the reset (the eyelids stay in this workshop)
  ASSERT_EQ(undo->faceSteps(), 3);

  press("Grimace_Undo");
  s->frames(30);
  expectFace(face(), thrown);
  press("Grimace_Undo");
  s->frames(30);
  expectFace(face(), pulled);
  press("Grimace_Undo");
  s->frames(30);
  expectFace(face(), rest);
  EXPECT_EQ(undo->faceSteps(), 0);
}

TEST_F(Undo, ARandomGrimaceTakenBackWhileItStillSpringsStopsAndEndsItsReset) {
  s->goTo(1);
  s->hub->Reset();
  s->frames(40);
  const std::vector<Vec3> rest = face();
  s->hub->SetRandomPose();
  s->frames(5);
  ASSERT_TRUE(s->hub->isResetting);
  ASSERT_TRUE(undo->UndoFace());
  EXPECT_FALSE(s->hub->isResetting);
  s->frames(40);
  expectFace(face(), rest);
}

TEST_F(Undo, TheTwentyFirstStepDropsTheOldest) {
  s->goTo(1);
  GameObject* nose = s->hub->NoseController.get();
  // twenty-one thrown faces, told apart by the nose
  for (int i = 0; i <= 20; ++i) {
    nose->transform().setLocalPosition(Vec3(0.001f * float(i + 1), 0, 0));
    undo->RememberFace();
  }
  nose->transform().setLocalPosition(Vec3(0.05f, 0, 0));
  EXPECT_EQ(undo->faceSteps(), UndoHistory::kSteps);
  for (int i = 0; i < UndoHistory::kSteps; ++i) ASSERT_TRUE(undo->UndoFace());
  EXPECT_NEAR(nose->transform().localPosition().x, 0.002f, 1e-6f);  // the first one is gone
  EXPECT_FALSE(undo->UndoFace());
}

TEST_F(Undo, ABottleGivesBackTheHairAndADyeStillOnItsWayNeverLands) {
  s->goTo(2);
  HairSystemScript* hair = s->hub->Sc_HairSystem.get();
  Drawable* r = hair->hairRenderer();
  const MaterialPtr first = r->sharedMaterial();
  hair->SpawnBubles("blue");
  s->frames(30);
  ASSERT_EQ(r->sharedMaterial(), hair->BlueMat);
  hair->SpawnBubles("pink");
  s->frames(5);  // the foam is on, the dye a few frames away
  press("Hair_Undo");
  s->frames(40);
  EXPECT_EQ(r->sharedMaterial(), hair->BlueMat);
  EXPECT_EQ(hair->objectPool.freeCount(), hair->objectPool.size());
  EXPECT_FALSE(hair->B_NeedShower);
  // back from the pose workshop, the first colour comes back too
  s->goTo(3);
  s->goTo(2);
  press("Hair_Undo");
  s->frame();
  EXPECT_EQ(r->sharedMaterial(), first);
  EXPECT_EQ(undo->hairSteps(), 0);
}

TEST_F(Undo, EachUndoButtonShowsWithItsWorkshopOnly) {
  const char* buttons[] = {"Makeup_Undo", "Grimace_Undo", "Hair_Undo"};
  for (int shop : {1, 2, 3, 0}) {
    s->goTo(shop);
    s->frames(20);
    for (int b = 0; b < 3; ++b) EXPECT_EQ(obj(buttons[b])->activeInHierarchy(), b == shop) << buttons[b] << " in " << shop;
  }
}

}  // namespace
}  // namespace mw
