// Who owns a touch, on the real character scene: a press that begins on an interface
// control is the interface's, so nothing behind it paints, grabs a handle, pulls the
// mouth, takes a pupil or takes the shower; a press beside the controls still does.
// Over every live control of every settled state of the interface, at a tall phone and a
// small one.
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "engine/physics/physics_system.h"
#include "engine/render/camera.h"
#include "engine/render/paint_surface.h"
#include "engine/render/texture.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/canvas.h"
#include "game/face/ConstraintHandler.h"
#include "game/face/DragSystem.h"
#include "game/face/EyeControllerScript.h"
#include "game/face/NewGrimaceSystem.h"
#include "game/makeup_hair/ChooseBrush.h"
#include "game/makeup_hair/TexturePainter.h"
#include "tests/support/layout_check.h"

namespace mw {
namespace {

// What the world behind the interface did with a press.
struct Reaction {
  bool painted = false, handle = false, mouth = false, pupil = false, shower = false;
  std::string text() const {
    std::string s;
    if (painted) s += " painted";
    if (handle) s += " grabbed a handle";
    if (mouth) s += " pulled the mouth";
    if (pupil) s += " took a pupil";
    if (shower) s += " took the shower";
    return s.empty() ? " nothing" : s;
  }
};

// A press at p held for two frames, then cancelled (no click: the state stays).
Reaction press(CharacterSession& s, Vec2 p) {
  Reaction r;
  TexturePainter* painter = s.hub->PainterManager.get();
  auto look = [&] {
    r.painted = r.painted || (painter && painter->enabled() && painter->stampsThisFrame() > 0);
    r.handle = r.handle || (s.hub->Sc_DragSystem && s.hub->Sc_DragSystem->isDragging());
    r.mouth = r.mouth || (s.hub->Sc_MouthSystem && s.hub->Sc_MouthSystem->V3_StartPos != Vec3(0));
    r.pupil = r.pupil || (s.hub->Sc_EyeController && s.hub->Sc_EyeController->T_PupilSelected.get());
    r.shower = r.shower || s.nav->showerStarted();
  };
  s.frame({TouchEvent{0, TouchPhase::Began, p}});
  look();
  s.frame({TouchEvent{0, TouchPhase::Moved, p + Vec2(3, 2)}});
  look();
  s.frame({TouchEvent{0, TouchPhase::Canceled, p + Vec2(3, 2)}});
  s.frames(2);
  return r;
}

TEST(TouchOwnership, APressOnAnyControlIsTheInterfacesAlone) {
  for (layout::Size z : {layout::Size{1080, 2400}, layout::Size{540, 960}}) {
    CharacterSession s("Tobrik", false, false, "English", z.w, z.h);
    for (const std::string& state : layout::states()) {
      layout::enter(s, state);
      for (const layout::Control& c : layout::controls(s)) {
        for (size_t i = c.circle ? 1 : 0; i < c.boxes.size(); ++i) {
          const layout::Box& b = c.boxes[i];
          Vec2 centre((b.x0 + b.x1) * 0.5f, (b.y0 + b.y1) * 0.5f);
          Reaction r = press(s, centre);
          bool mine = c.name == "Hair_Shower";
          EXPECT_FALSE(r.painted || r.handle || r.mouth || r.pupil || (r.shower && !mine))
              << z.w << "x" << z.h << " " << state << ": a press on " << c.name << r.text();
        }
      }
    }
  }
}

struct Owner : ::testing::Test {
  std::unique_ptr<CharacterSession> s;
  GameObject* obj(const char* n) { return s->w->findIncludingInactive(n); }
  Vec2 centreOf(const char* n) { return s->w->sys<ui::UiSystem>().screenPointOf(obj(n)).value_or(Vec2(-1)); }
  bool overHead(Vec2 p) {
    RaycastHit hit;
    Camera* cam = Camera::main(*s->w);
    return cam && s->w->sys<PhysicsSystem>().raycast(cam->screenPointToRay(Vec3(p, 0)), hit, INFINITY,
                                                     s->hub->PainterManager->PaintLayer);
  }
};

// On a tall phone the open brush sizes lie over the head: a tap takes the size and
// leaves the face as it was; the same tap beside the buttons paints.
TEST_F(Owner, ABrushSizeTapOnATallScreenPaintsNothingBehindIt) {
  s = std::make_unique<CharacterSession>("Tobrik", false, false, "English", 1080, 2400);
  s->frames(60);
  s->w->sys<ui::UiSystem>().click(obj("Makeup_Brush"));
  s->frames(2);
  ASSERT_TRUE(obj("BrushSizes")->activeInHierarchy());
  PaintSurface* head = obj("HeadMesh")->getComponent<PaintSurface>();
  Vec2 small = centreOf("BrushSmall");
  ASSERT_TRUE(overHead(small)) << "the small brush's button lies over the head at this size";
  std::vector<uint8_t> before = head->paintTexture()->pixels().rgba;
  s->frame({TouchEvent{0, TouchPhase::Began, small}});
  s->frames(3);
  s->frame({TouchEvent{0, TouchPhase::Ended, small}});
  s->frames(2);
  ChooseBrush* brush = s->hub->BrushManager->getComponent<ChooseBrush>();
  EXPECT_EQ(brush->ActualBrush, "small") << "the tap took the size";
  EXPECT_TRUE(head->paintTexture()->pixels().rgba == before) << "and painted nothing on the head";
  // a press on the face itself still paints
  Vec2 cheek = s->screenOf(obj("HeadMesh")->transform().position()) + Vec2(-140, -120);
  ASSERT_TRUE(overHead(cheek));
  s->frame({TouchEvent{0, TouchPhase::Began, cheek}});
  s->frame({TouchEvent{0, TouchPhase::Ended, cheek}});
  s->frames(2);
  EXPECT_FALSE(head->paintTexture()->pixels().rgba == before);
}

// The shower takes a press near its grab point unless the interface claimed the press
// for something else: with the rate-us prompt shown over the hair workshop, a press on
// the prompt's card where the handle lies behind it leaves the shower alone; with the
// prompt gone the same press takes the shower.
TEST_F(Owner, APressOnThePromptOverTheHandleIsNotTheShowers) {
  s = std::make_unique<CharacterSession>("Tobrik", false, false, "English", 1080, 1920);
  s->frames(60);
  s->goTo(2);
  s->frames(40);
  Vec2 grab = centreOf("ShowerReference");
  obj("RateUsPanel")->setActive(true);
  s->frame();
  GameObject* hit = s->w->sys<ui::UiSystem>().raycast(grab);
  bool onPrompt = false;
  for (Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent()) onPrompt = onPrompt || t->gameObject() == obj("RateUsPanel");
  ASSERT_TRUE(onPrompt) << "the prompt lies over the handle";
  s->frame({TouchEvent{0, TouchPhase::Began, grab}});
  EXPECT_FALSE(s->nav->showerStarted()) << "a press on the prompt";
  s->frame({TouchEvent{0, TouchPhase::Ended, grab}});
  s->frames(3);
  obj("RateUsPanel")->setActive(false);
  s->frame();
  s->frame({TouchEvent{0, TouchPhase::Began, grab}});
  EXPECT_TRUE(s->nav->showerStarted()) << "a press on the handle";
  s->frame({TouchEvent{0, TouchPhase::Ended, grab}});
}

// In the grimace workshop a control laid over the face keeps its press: a handle, the
// mouth and a pupil behind it are not taken; with the control moved away the same press
// takes each of them.
TEST_F(Owner, AControlOverTheFaceKeepsItsPressFromTheHandlesTheMouthAndThePupils) {
  s = std::make_unique<CharacterSession>("Tobrik", false, false, "English", 1080, 1920);
  s->frames(60);
  s->goTo(1);
  s->frames(40);
  Camera* cam = Camera::main(*s->w);
  PhysicsSystem& physics = s->w->sys<PhysicsSystem>();
  // a screen point over the face where a ray meets the layer, with the object it meets
  // (a pupil that glanced aside may hide behind its lid for a moment: a few frames on)
  auto pointOn = [&](uint32_t layer, auto accept) -> std::optional<Vec2> {
    for (int tries = 0; tries < 120; ++tries, s->frame())
      for (GameObject* o : s->w->allObjects()) {
        if (!o->activeInHierarchy() || !accept(o)) continue;
        Vec2 p = s->screenOf(o->transform().position());
        RaycastHit hit;
        if (physics.raycast(cam->screenPointToRay(Vec3(p, 0)), hit, INFINITY, layer) && hit.object == o) return p;
      }
    return std::nullopt;
  };
  uint32_t handles = s->hub->Sc_DragSystem->HandlesLayer;
  // (found again right before each press: the pupils glance about)
  struct Case { const char* what; std::function<std::optional<Vec2>()> at; bool Reaction::*took; };
  const Case cases[] = {
      {"a handle", [&] { return pointOn(handles, [](GameObject* o) { return o->getComponent<ConstraintHandler>() && o->tag() != "NoDrag" && o->tag() != "pupil"; }); }, &Reaction::handle},
      {"the mouth", [&] { return pointOn(s->hub->Sc_MouthSystem->Lm_Mouth, [&](GameObject* o) { return o == s->hub->Sc_MouthSystem->Trs_Collider.get(); }); }, &Reaction::mouth},
      {"a pupil", [&] { return pointOn(s->hub->Sc_EyeController->HandlesLayer, [](GameObject* o) { return o->tag() == "pupil"; }); }, &Reaction::pupil},
  };
  auto* button = obj("Grimace_EraseAll")->getComponent<ui::RectTransform>();
  Vec2 rest = button->anchoredPosition();
  float scale = ui::Canvas::rootOf(button->gameObject())->scaleFactor();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::optional<Vec2> at = c.at();
    ASSERT_TRUE(at.has_value()) << "found on the face";
    button->setAnchoredPosition(rest + (*at - centreOf("Grimace_EraseAll")) / scale);
    ASSERT_EQ(s->w->sys<ui::UiSystem>().raycast(*at), button->gameObject());
    EXPECT_FALSE(press(*s, *at).*c.took) << "under the button";
    button->setAnchoredPosition(rest);
    if (c.took == &Reaction::pupil) continue;  // (the eyes glance away from the point for a while)
    at = c.at();
    ASSERT_TRUE(at.has_value());
    EXPECT_TRUE(press(*s, *at).*c.took) << "with the button away";
    s->frames(30);
  }
}

}  // namespace
}  // namespace mw
