// The two interface utilities: a 3D prop that works as a button (a small fixture: a
// camera looking at one sphere), and the count of an interface rectangle's corners the
// interface camera shows (the real character scene's tools).
#include <gtest/gtest.h>

#include "engine/physics/sphere_collider.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "game/navigation/PhysicalColliderToButton.h"
#include "game/navigation/RendererExtensions.h"
#include "tests/support/character_session.h"
#include "tests/support/phone_engine.h"

namespace mw {
namespace {

struct PropRig : PhoneEngine {
  GameObject* prop = nullptr;
  PhysicalColliderToButton* link = nullptr;
  int clicks = 0;
  Vec2 onProp, beside;

  PropRig() {
    GameObject* c = w->createObject("Main Camera");
    c->setTag("MainCamera");
    Camera* cam = c->addComponent<Camera>();
    prop = w->createObject("Prop");
    prop->transform().setLocalPosition(Vec3(0, 0, 5));
    prop->addComponent<SphereCollider>()->radius = 0.5f;
    link = prop->addComponent<PhysicalColliderToButton>();
    GameObject* b = w->createObject("Button");
    auto* button = b->addComponent<ui::Button>();
    button->onClick.add([this] { ++clicks; });
    link->ButtonToInvoke = button;
    b->setActive(false);  // the press action runs whether the button shows or not
    frame();
    Vec3 s = cam->worldToScreenPoint(Vec3(0, 0, 5));
    onProp = Vec2(s.x, s.y);
    beside = onProp + Vec2(400, 0);
  }
  void tap(Vec2 down, Vec2 up) {
    frame({{0, TouchPhase::Began, down}});
    frame({{0, TouchPhase::Moved, up}});
    frame({{0, TouchPhase::Ended, up}});
    frame();
  }
};

TEST(PhysicalColliderToButton, AClickOnThePropRunsTheButtonsActionOnce) {
  struct Case { const char* what; bool downOn, upOn; int clicks; };
  const Case cases[] = {{"pressed and released on it", true, true, 1},
                        {"pressed on it, released beside", true, false, 0},
                        {"pressed beside, released on it", false, true, 0},
                        {"beside", false, false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PropRig r;
    r.tap(c.downOn ? r.onProp : r.beside, c.upOn ? r.onProp : r.beside);
    EXPECT_EQ(r.clicks, c.clicks);
    EXPECT_EQ(r.prop->transform().localScale(), Vec3(1)) << "back at its size";
  }
}

TEST(PhysicalColliderToButton, ThePropDipsWhileTheFingerHoldsIt) {
  PropRig r;
  r.frame({{0, TouchPhase::Began, r.onProp}});
  EXPECT_LT(r.prop->transform().localScale().x, 1.f);
  r.prop->setActive(false);  // taken away mid-press: it comes back whole
  r.prop->setActive(true);
  EXPECT_EQ(r.prop->transform().localScale(), Vec3(1));
}

TEST(RendererExtensions, CountsTheCornersTheInterfaceCameraShows) {
  CharacterSession s;
  s.frames(60);
  auto* rt = s.w->findIncludingInactive("Makeup_Lamp")->getComponent<ui::RectTransform>();
  const Camera& cam = *s.hub->UICamera;
  const Vec2 rest = rt->anchoredPosition();  // the top right corner, 115 px in
  struct Case { Vec2 move; int corners; };
  // (anchored at the top right: +x and +y go off the screen; the margin is 50 units)
  const Case cases[] = {{{0, 0}, 4},     {{60, 0}, 4} /* over the edge, inside the margin */,
                        {{150, 0}, 2},   {{150, 400}, 1},
                        {{2000, 2000}, 0}, {{-300, -300}, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.move.x) + "," + std::to_string(c.move.y));
    rt->setAnchoredPosition(rest + c.move);
    int n = RendererExtensions::CountCornersVisibleFrom(*rt, cam);
    EXPECT_EQ(n, c.corners);
    EXPECT_EQ(RendererExtensions::IsFullyVisibleFrom(*rt, cam), n == 4);
    EXPECT_EQ(RendererExtensions::IsHalfVisibleFrom(*rt, cam), n > 1);
    EXPECT_EQ(RendererExtensions::IsVisibleFrom(*rt, cam), n >= 1);
  }
}

}  // namespace
}  // namespace mw
