// Where the makeup and hair effects show, on the real character scene: each one where it
// comes from (the pot's splash out of the pot, the brush's drops round the brush button,
// the shampoo's stars over the bottle), only when the child acts (not when the workshop
// slides in again), and gone when its workshop closes. Checked on the screen, at a small
// phone and a tall one: the interface's world units are not pixels.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/render/particle_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_camera.h"
#include "engine/ui/ui_system.h"
#include "game/makeup_hair/ChooseBrush.h"
#include "game/makeup_hair/HairSystemScript.h"
#include "tests/support/character_session.h"

namespace mw {
namespace {

struct Spot {
  Vec2 lo{1e9f}, hi{-1e9f};
  int n = 0;
};

struct Effects : ::testing::TestWithParam<std::pair<int, int>> {
  std::unique_ptr<CharacterSession> s;
  ChooseBrush* brush = nullptr;
  void SetUp() override {
    s = std::make_unique<CharacterSession>("Tobrik", false, false, "English", GetParam().first, GetParam().second);
    s->frames(60);
    brush = s->hub->BrushManager->getComponent<ChooseBrush>();
  }
  GameObject* obj(const char* n) { return s->w->findIncludingInactive(n); }
  ParticleSystem* splash() { return brush->Effect_PaintExplosion->getComponent<ParticleSystem>(); }
  ParticleSystem* spray() { return s->hub->Sc_HairSystem->Ps_BottleFx.get(); }
  ui::Rect screenRect(const char* n) { return obj(n)->getComponent<ui::RectTransform>()->screenRect(s->hub->UICamera.get()); }
  // Where the live particles of an effect are on the screen.
  Spot spot(ParticleSystem* ps) {
    Spot r;
    for (const ParticleSystem::Particle& p : ps->particles()) {
      Vec2 q = ui::worldToScreen(s->hub->UICamera.get(), p.position);
      r.lo = glm::min(r.lo, q);
      r.hi = glm::max(r.hi, q);
      ++r.n;
    }
    return r;
  }
  // Over `frames` frames, how far the particles strayed from the rectangle (in its own
  // sizes: 0 = inside it), and how many there were at most.
  std::pair<float, int> stray(ParticleSystem* ps, ui::Rect around, int frames) {
    float worst = 0;
    int most = 0;
    for (int i = 0; i < frames; ++i) {
      Spot sp = spot(ps);
      most = std::max(most, sp.n);
      if (sp.n) {
        float out = std::max(around.x - sp.lo.x, sp.hi.x - (around.x + around.width)) / around.width;
        float up = std::max(around.y - sp.lo.y, sp.hi.y - (around.y + around.height)) / around.height;
        worst = std::max({worst, out, up});
      }
      s->frame();
    }
    return {worst, most};
  }
};

TEST_P(Effects, ThePotsSplashLeavesThePotOnATapOnlyAndGoesWithTheWorkshop) {
  splash()->clear();
  s->w->sys<ui::UiSystem>().click(obj("Pot_Blue"));
  auto [worst, most] = stray(splash(), screenRect("Pot_Blue"), 40);
  EXPECT_GT(most, 0) << "a tap splashes";
  EXPECT_LT(worst, 1.f) << "within a pot's size of the pot";
  // leaving and coming back opens the pot again, without a splash
  s->goTo(1);
  EXPECT_EQ(splash()->particleCount(), 0);
  s->goTo(0);
  int seen = 0;
  for (int i = 0; i < 90; ++i, s->frame()) seen = std::max(seen, splash()->particleCount());
  EXPECT_EQ(seen, 0) << "no splash when the table slides in";
  EXPECT_EQ(brush->LastAnimator->gameObject()->name(), "Pot_Blue");
  // a tap, then the workshop closes at once: the drops go with it
  s->w->sys<ui::UiSystem>().click(obj("Pot_Red"));
  s->frame();
  ASSERT_GT(splash()->particleCount(), 0);
  s->nav->GoToWorkShop(1);
  s->frame();
  EXPECT_EQ(splash()->particleCount(), 0);
}

TEST_P(Effects, TheBrushsDropsStayRoundTheBrushAndNeverFollowIntoTheGrimaceWorkshop) {
  ParticleSystem* drops = brush->Effect_BrushPaintExplosion.get();
  drops->clear();
  brush->SetBrush("big");
  auto [worst, most] = stray(drops, screenRect("Makeup_Brush"), 40);
  EXPECT_GT(most, 0) << "a brush chosen bursts";
  EXPECT_LT(worst, 1.f) << "within a button's size of the button";
  // chosen, and the workshop left at once: nothing drifts into the next one
  brush->SetBrush("small");
  s->frame();
  ASSERT_GT(drops->particleCount(), 0);
  s->nav->GoToWorkShop(1);
  s->frame();
  EXPECT_EQ(drops->particleCount(), 0);
  // the brush given back on the return bursts nothing: the child chose nothing
  s->frames(40);
  s->goTo(0);
  int seen = 0;
  for (int i = 0; i < 60; ++i, s->frame()) seen = std::max(seen, drops->particleCount());
  EXPECT_EQ(brush->ActualBrush, "small");
  EXPECT_EQ(seen, 0);
}

TEST_P(Effects, TheShampoosStarsRiseOverTheBottleAndGoWhenTheHairWorkshopCloses) {
  s->goTo(2);
  s->frames(40);
  s->w->sys<ui::UiSystem>().click(obj("Bottle_blue"));
  ui::Rect bottle = screenRect("Bottle_blue");
  auto [worst, most] = stray(spray(), bottle, 50);
  EXPECT_GT(most, 0) << "a squeeze sprays";
  EXPECT_LT(worst, 1.5f) << "the stars stay over the bottle, below the face";
  s->w->sys<ui::UiSystem>().click(obj("Bottle_pink"));
  s->frame();
  ASSERT_GT(spray()->particleCount(), 0);
  s->nav->GoToWorkShop(3);
  s->frame();
  EXPECT_EQ(spray()->particleCount(), 0) << "the stars stay in the hair workshop";
}

INSTANTIATE_TEST_SUITE_P(Screens, Effects,
                         ::testing::Values(std::make_pair(540, 960), std::make_pair(1080, 2400)),
                         [](const auto& i) { return std::to_string(i.param.first) + "x" + std::to_string(i.param.second); });

}  // namespace
}  // namespace mw
