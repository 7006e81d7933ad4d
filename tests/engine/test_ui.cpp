// Interface canvas: rectangle geometry, canvas scaling, camera conversions, pointer
// events through raycasts (buttons, toggles, sliders, input fields, groups, triggers),
// layout components and text.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/gl_util.h"
#include "engine/render/renderer.h"
#include "engine/ui/aspect_ratio_fitter.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/utf8.h"
#include "tests/support/fake_platform.h"
#include "tests/support/gl_context.h"

// The software GL driver keeps a few allocations of its own until exit.
extern "C" const char* __lsan_default_suppressions() { return "leak:swrast_dri.so\n"; }

namespace mw {
namespace {

using namespace mw::ui;

// Compares x and y separately, each within an absolute tolerance. The default suits plain pixel
// arithmetic; points that went through a camera's projection need the wider 0.05 that the camera
// test passes.
void expectVec(Vec2 got, Vec2 want, float tol = 1e-3f) {
  EXPECT_NEAR(got.x, want.x, tol);
  EXPECT_NEAR(got.y, want.y, tol);
}

// A 1080 × 1920 screen with an overlay canvas at scale 1: canvas units are pixels and the
// canvas centre is the screen centre (540, 960).
class Ui : public ::testing::Test {
 protected:
  // The screen size has to be set before layout(), which sizes the canvas from it; the positions
  // in the tests below rest on that. The log outlives a single test, so it is cleared here to keep
  // the message checks from seeing lines of an earlier one.
  void SetUp() override {
    plat.width = 1080;
    plat.height = 1920;
    Log::clear();
    canvasObj = w.createObject("Canvas");
    canvas = canvasObj->addComponent<Canvas>();
    w.sys<UiSystem>().layout();
  }
  UiSystem& ui() { return w.sys<UiSystem>(); }

  // An element centred at `pos` (from its parent's centre) of `size`.
  GameObject* elem(const char* name, GameObject* parent, Vec2 pos, Vec2 size) {
    // A null parent means the canvas itself. The new rectangle keeps its default anchors and
    // pivot, which the tests take as centred, so `pos` runs from the middle of the parent to the
    // middle of the element.
    GameObject* g = w.createObject(name, parent ? parent : canvasObj);
    auto* rt = g->addComponent<RectTransform>();
    rt->setSizeDelta(size);
    rt->setAnchoredPosition(pos);
    return g;
  }
  GameObject* imageAt(const char* name, GameObject* parent, Vec2 pos, Vec2 size) {
    GameObject* g = elem(name, parent, pos, size);
    // Image has to be qualified: mw::Image, the pixel buffer used in the GL test, is visible here
    // as well as mw::ui::Image.
    g->addComponent<ui::Image>();
    return g;
  }
  // Holds only while the canvas scale is 1 and the element hangs centred on the canvas: {300, 0}
  // becomes (840, 960).
  Vec2 screenCentre(Vec2 canvasPos) { return Vec2(540, 960) + canvasPos; }

  // One frame as the tests play it: the input takes the events first, then the interface reads
  // them. The list holds changes only, so a finger that is down and not listed stays down, which
  // the claim test relies on for finger 1.
  void frame(std::vector<TouchEvent> ev) {
    w.input().beginFrame(ev, {});
    ui().processPointer();
  }
  void down(Vec2 p, int id = 0) { frame({{id, TouchPhase::Began, p}}); }
  void move(Vec2 p, int id = 0) { frame({{id, TouchPhase::Moved, p}}); }
  void up(Vec2 p, int id = 0) {
    frame({{id, TouchPhase::Ended, p}});
    frame({});  // the ended touch leaves the input
  }
  // Takes three frames: the press, the release and the empty one in up(). Clicks have been
  // delivered by the time it returns.
  void tap(Vec2 p) {
    down(p);
    up(p);
  }

  // Declared before the world, which keeps a pointer to it: members are built in this order and
  // destroyed in reverse, so the platform is there for the world's whole life. Tests may change
  // its size later and call layout() again.
  FakePlatform plat;
  World w{&plat};
  GameObject* canvasObj = nullptr;
  Canvas* canvas = nullptr;
};

// ------------------------------------------------------------------ geometry

TEST_F(Ui, RectGeometryFromAnchorsPivotAndScale) {
  // All cases hang in a 200 x 100 panel centred at (540, 960). For "stretched with margins" the
  // anchors span the panel and sizeDelta is added to that span: 200 - 20 = 180 by 100 - 10 = 90.
  // The centred pivot puts the local rectangle at (-90, -45), so its bottom left lands on (450,
  // 915).
  struct Case {
    const char* what;
    Vec2 amin, amax, pivot, sizeDelta, pos, scale;
    Rect rect;      // local
    Vec2 bl, tr;    // world (= screen) corners
  } cases[] = {
      {"centred", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {50, 20}, {10, 5}, {1, 1}, {-25, -10, 50, 20}, {525, 955}, {575, 975}},
      {"stretched with margins", {0, 0}, {1, 1}, {.5f, .5f}, {-20, -10}, {0, 0}, {1, 1}, {-90, -45, 180, 90}, {450, 915}, {630, 1005}},
      {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {40, 30}, {0, 0}, {1, 1}, {-40, -30, 40, 30}, {600, 980}, {640, 1010}},
      {"pivot bottom-left, scaled", {.5f, .5f}, {.5f, .5f}, {0, 0}, {50, 20}, {0, 0}, {2, 2}, {0, 0, 50, 20}, {540, 960}, {640, 1000}},
      {"bottom stretch", {0, 0}, {1, 0}, {.5f, 0}, {0, 30}, {0, 10}, {1, 1}, {-100, 0, 200, 30}, {440, 920}, {640, 950}},
  };
  GameObject* panel = elem("Panel", nullptr, {0, 0}, {200, 100});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject* g = w.createObject(c.what, panel);
    auto* rt = g->addComponent<RectTransform>();
    rt->setAnchors(c.amin, c.amax);
    rt->setPivot(c.pivot);
    rt->setSizeDelta(c.sizeDelta);
    rt->setAnchoredPosition(c.pos);
    // Scale acts about the pivot and leaves rect() alone: the 50 x 20 case at scale 2 still
    // reports 50 x 20 locally, while its corners reach from (540, 960) to (640, 1000).
    g->transform().setLocalScale(Vec3(c.scale, 1));
    Rect r = rt->rect();
    EXPECT_NEAR(r.x, c.rect.x, 1e-3f);
    EXPECT_NEAR(r.y, c.rect.y, 1e-3f);
    EXPECT_NEAR(r.width, c.rect.width, 1e-3f);
    EXPECT_NEAR(r.height, c.rect.height, 1e-3f);
    auto wc = rt->worldCorners();
    // The corners run clockwise from the bottom left: bottom left, top left, top right, bottom
    // right. Other tests index them by this order, with [2] as the top right.
    expectVec(Vec2(wc[0]), c.bl);
    expectVec(Vec2(wc[1]), Vec2(c.bl.x, c.tr.y));
    expectVec(Vec2(wc[2]), c.tr);
    expectVec(Vec2(wc[3]), Vec2(c.tr.x, c.bl.y));
    // No camera is passed for an overlay canvas; at scale 1 its world coordinates are already
    // screen pixels, so the result must match the world corners.
    Rect s = rt->screenRect(nullptr);
    expectVec(s.min(), c.bl);
    expectVec(s.max(), c.tr);
  }
}

TEST_F(Ui, RotationTurnsTheCornersAboutThePivot) {
  GameObject* g = elem("R", nullptr, {0, 0}, {40, 20});
  g->transform().setLocalEulerAngles(Vec3(0, 0, 90));
  auto wc = g->getComponent<RectTransform>()->worldCorners();
  // screenRect gives the upright box around the turned corners, so a quarter turn swaps 40 x 20
  // into 20 x 40. The pivot is in the middle, so the centre does not move.
  Rect s = g->getComponent<RectTransform>()->screenRect(nullptr);
  EXPECT_NEAR(s.width, 20, 1e-3f);
  EXPECT_NEAR(s.height, 40, 1e-3f);
  expectVec(s.center(), {540, 960});
  (void)wc;
}

TEST_F(Ui, ParentSizeChangesMoveAnchoredChildrenAndDirectMovesAreKept) {
  GameObject* panel = elem("Panel", nullptr, {0, 0}, {200, 100});
  GameObject* child = w.createObject("Child", panel);
  auto* rt = child->addComponent<RectTransform>();
  rt->setAnchors({1, 1}, {1, 1});
  rt->setSizeDelta({10, 10});
  panel->getComponent<RectTransform>()->setSizeDelta({400, 300});
  // The child is pinned to the panel's top right corner, which the new size moves to (200, 150)
  // from the panel's centre. Its own centre sits on that corner, so its top right is another 5 out
  // each way, at (745, 1115).
  expectVec(Vec2(rt->worldCorners()[2]), {540 + 200 + 5, 960 + 150 + 5});

  // A script writing the local position: the anchored position follows it.
  child->transform().setLocalPosition({-10, -20, 0});
  // The anchored position is the local position less the anchor point: (-10, -20) - (200, 150) =
  // (-210, -170). The second check makes sure that working it out does not move the transform
  // back.
  expectVec(rt->anchoredPosition(), {-210, -170});
  expectVec(Vec2(child->transform().localPosition()), {-10, -20});

  // Re-parented keeping its world pose: same place on screen, new anchored position.
  Vec2 before = Vec2(rt->worldCorners()[0]);
  child->transform().setParent(&canvasObj->transform(), true);
  expectVec(Vec2(rt->worldCorners()[0]), before);
  expectVec(rt->anchoredPosition(), {-10 - 540, -20 - 960});  // from the canvas's top-right corner
}

TEST(CanvasScaler, ScaleWithScreenSizeMatchesWidthOrHeight) {
  // The expected numbers follow from a 1080 x 1920 reference. Match 0 takes the width ratio, match
  // 1 the height ratio, and 0.5 their geometric mean: a 1080 x 1080 screen has ratios 1 and
  // 0.5625, and the square root of 0.5625 is 0.75. An arithmetic mean would give 0.78 and fail.
  struct Case { Vec2 screen; float match, want; } cases[] = {
      {{1080, 1920}, 0.5f, 1}, {{540, 960}, 0, 0.5f}, {{540, 960}, 1, 0.5f},
      {{1080, 1080}, 0, 1}, {{1080, 1080}, 1, 0.5625f}, {{1080, 1080}, 0.5f, 0.75f},
      {{2160, 1080}, 0.5f, std::sqrt(2.0f * 0.5625f)},
  };
  // No platform is needed, since computeScaleFactor is handed the screen size instead of asking
  // for it.
  World w;
  Canvas* c = w.createObject("C")->addComponent<Canvas>();
  for (auto& k : cases) {
    c->matchWidthOrHeight = k.match;
    EXPECT_NEAR(c->computeScaleFactor(k.screen), k.want, 1e-4f) << k.screen.x << "x" << k.screen.y << " match " << k.match;
  }
  c->scaleMode = ScaleMode::ConstantPixelSize;
  EXPECT_EQ(c->computeScaleFactor({300, 300}), 1.0f);
}

TEST_F(Ui, OverlayCanvasCoversTheScreenInReferenceUnits) {
  plat.width = 540;
  plat.height = 960;
  ui().layout();
  auto* rt = canvasObj->getComponent<RectTransform>();
  // Half the reference in both directions gives 0.5 whatever the match setting. The rectangle
  // stays 1080 x 1920 in canvas units, and only its screen rectangle shrinks to 540 x 960 pixels,
  // so element sizes need no change for a smaller screen.
  EXPECT_NEAR(canvas->scaleFactor(), 0.5f, 1e-5f);
  expectVec(rt->rect().size(), {1080, 1920});
  Rect s = rt->screenRect(nullptr);
  expectVec(s.min(), {0, 0});
  expectVec(s.max(), {540, 960});
}

// ------------------------------------------------------------------ through a camera

struct CamCase {
  const char* what;
  bool ortho;
  Vec3 pos, euler;
};
class UiCamera : public ::testing::TestWithParam<CamCase> {};

// The expected screen numbers are the same for each camera in the list: the canvas plane is placed
// in front of the camera and sized to fill its view, so where the camera stands, how it is turned
// and its kind of projection must all cancel out.
TEST_P(UiCamera, ScreenPointAndLocalPointThroughTheCanvasCamera) {
  const CamCase& k = GetParam();
  FakePlatform plat;
  plat.width = 1080;
  plat.height = 1920;
  World w(&plat);
  GameObject* co = w.createObject("UICamera");
  co->transform().setPosition(k.pos);
  co->transform().setLocalEulerAngles(k.euler);
  Camera* cam = co->addComponent<Camera>();
  cam->orthographic = k.ortho;
  GameObject* cobj = w.createObject("Canvas");
  Canvas* c = cobj->addComponent<Canvas>();
  c->renderMode = RenderMode::ScreenSpaceCamera;
  c->planeDistance = 10;
  c->setWorldCamera(cam);
  GameObject* g = w.createObject("Box", cobj);
  auto* rt = g->addComponent<RectTransform>();
  rt->setSizeDelta({200, 100});
  rt->setAnchoredPosition({100, 200});
  auto& ui = w.sys<UiSystem>();
  ui.layout();

  auto p = ui.screenPointOf(g);
  ASSERT_TRUE(p.has_value());
  // The box's centre is (100, 200) from the middle of the screen: 540 + 100 and 960 + 200.
  expectVec(*p, {640, 1160}, 0.05f);
  Vec2 local;
  // The point lies 50 right of and 25 below the box's centre at (640, 1160). The answer is in the
  // rectangle's own units from its pivot, and the same camera that draws the canvas must be passed
  // to undo the projection.
  ASSERT_TRUE(UiSystem::screenPointToLocalPointInRectangle(rt, {690, 1135}, cam, local));
  expectVec(local, {50, -25}, 0.05f);
  Rect s = rt->screenRect(cam);
  expectVec(s.min(), {540, 1110}, 0.05f);
  expectVec(s.max(), {740, 1210}, 0.05f);
  // Box was given a RectTransform and no Image, so the expected value works out to nullptr: a bare
  // rectangle with no graphic does not stop a ray, even where the point is inside it.
  EXPECT_EQ(ui.raycast({690, 1135}), g->getComponent<ui::Image>() ? g : nullptr);
}

INSTANTIATE_TEST_SUITE_P(Cameras, UiCamera,
                         ::testing::Values(CamCase{"perspective", false, {0, 0, 0}, {0, 0, 0}},
                                           CamCase{"perspective turned", false, {3, 1, -2}, {10, 30, 0}},
                                           CamCase{"orthographic turned", true, {-4, 2, 5}, {0, -45, 0}}),
                         [](const auto& i) {
                           // GoogleTest accepts only letters, digits and underscores in the name
                           // of a parameterised case, so the spaces of the readable description
                           // are replaced.
                           std::string n = i.param.what;
                           for (char& ch : n) if (ch == ' ') ch = '_';
                           return n;
                         });

// ------------------------------------------------------------------ pointer events

TEST_F(Ui, ButtonClickRunsListenersInOrderOnlyForATapThatEndsOnIt) {
  GameObject* b = imageAt("Button", nullptr, {0, 0}, {200, 100});
  auto* btn = b->addComponent<Button>();
  std::vector<int> calls;
  btn->onClick.add([&] { calls.push_back(1); });
  btn->onClick.add([&] { calls.push_back(2); });
  Vec2 c = screenCentre({0, 0});

  tap(c);
  EXPECT_EQ(calls, (std::vector<int>{1, 2}));

  // Pressed, then slid off before release: no click.
  calls.clear();
  down(c);
  EXPECT_TRUE(btn->isPressed());
  move(c + Vec2(300, 0));
  up(c + Vec2(300, 0));
  EXPECT_TRUE(calls.empty());
  EXPECT_FALSE(btn->isPressed());

  // Cancelled touch: no click.
  down(c);
  // Sent through frame() because up() would end the touch normally and count as a click. The empty
  // frame after it lets the cancelled touch leave the input before the next tap reuses id 0.
  frame({{0, TouchPhase::Canceled, c}});
  frame({});
  EXPECT_TRUE(calls.empty());

  // Not interactable: the press is taken but nothing runs.
  btn->interactable = false;
  tap(c);
  EXPECT_TRUE(calls.empty());
  btn->interactable = true;

  // A tap on the button's child text reaches the button.
  GameObject* label = w.createObject("Label", b);
  label->addComponent<RectTransform>()->stretchToParent();
  label->addComponent<Text>()->setText("OK");
  tap(c);
  EXPECT_EQ(calls, (std::vector<int>{1, 2}));

  // Scripts click through the same events.
  calls.clear();
  // The label has no Button of its own, so click() has to climb to the parent that handles the
  // event, as a tap does. It returns true because a handler was found.
  EXPECT_TRUE(ui().click(label));
  EXPECT_EQ(calls, (std::vector<int>{1, 2}));
  b->setActive(false);
  // An inactive object is refused: click() returns false, runs no listener and logs the object's
  // name, so a script that clicks something hidden leaves a trace.
  EXPECT_FALSE(ui().click(b));
  EXPECT_TRUE(Log::contains("Interface click: Button is not active"));
}

// Two buttons on the same spot, "Top" drawn last; returns which got clicked.

TEST_F(Ui, RaycastTargetsAndGroupsDecideWhoTakesTheTap) {
  // The last two numbers are the clicks that one tap must give the lower and the upper button. In
  // the last case both are 0: a group that is not interactable still blocks the ray, so the tap is
  // used up without falling through to Bottom.
  struct Case {
    const char* what;
    bool topRaycastTarget;
    float groupAlpha;
    bool groupBlocks, groupInteractable;
    int wantBottom, wantTop;
  } cases[] = {
      {"top takes it", true, 1, true, true, 0, 1},
      {"top not a raycast target", false, 1, true, true, 1, 0},
      {"group alpha 0 still blocks (touch-blocking overlay)", true, 0, true, true, 0, 1},
      {"group lets rays through", true, 0, false, true, 1, 0},
      {"group not interactable swallows the tap", true, 1, true, false, 0, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    int bottomClicks = 0, topClicks = 0;
    GameObject* bottom = imageAt("Bottom", nullptr, {0, 0}, {300, 300});
    bottom->addComponent<Button>()->onClick.add([&] { ++bottomClicks; });
    GameObject* group = elem("Group", nullptr, {0, 0}, {300, 300});
    auto* cg = group->addComponent<CanvasGroup>();
    cg->alpha = k.groupAlpha;
    cg->blocksRaycasts = k.groupBlocks;
    cg->interactable = k.groupInteractable;
    GameObject* top = imageAt("Top", group, {0, 0}, {100, 100});
    top->getComponent<ui::Image>()->raycastTarget = k.topRaycastTarget;
    top->addComponent<Button>()->onClick.add([&] { ++topClicks; });
    tap(screenCentre({0, 0}));
    EXPECT_EQ(bottomClicks, k.wantBottom);
    EXPECT_EQ(topClicks, k.wantTop);
    // The point is 120 right of the centre: beyond Top, which reaches 50, and inside Bottom and
    // Group, which reach 150. Group has no graphic of its own and so does not take the hit,
    // whatever its settings.
    EXPECT_EQ(ui().raycast(screenCentre({120, 0})), bottom) << "outside Top only Bottom is hit";
    // Both trees must go before the next case, or their buttons would lie under the new ones and
    // take the hits. Their listeners also hold references to this pass's counters, which end with
    // the loop body.
    w.destroyImmediate(bottom);
    w.destroyImmediate(group);
  }
}

// A press that begins on a target is claimed for it until the finger lifts; a finger that
// begins beside the interface and slides onto it stays free; a claim holds against a
// later one, and the pointer's claim is still read in the frame it lifts.
TEST_F(Ui, APressBegunOnATargetIsClaimedForItUntilItEnds) {
  GameObject* panel = imageAt("Panel", nullptr, {0, 0}, {100, 100});
  Input& in = w.input();
  // Both fingers land in the same frame, finger 0 on the panel, which covers 490 to 590 by 910 to
  // 1010, and finger 1 far outside it. Ownership is settled by where a touch began, so the later
  // moves must not change it.
  frame({{0, TouchPhase::Began, screenCentre({0, 0})}, {1, TouchPhase::Began, {10, 10}}});
  EXPECT_TRUE(in.touchClaimed(0));
  EXPECT_EQ(in.touchOwner(0), panel);
  EXPECT_TRUE(in.pointerClaimed()) << "finger 0 is the pointer";
  EXPECT_FALSE(in.touchClaimed(1));
  GameObject* other = w.createObject("Other");
  EXPECT_FALSE(in.claimTouch(0, other)) << "the first claim holds";
  EXPECT_EQ(in.touchOwner(0), panel);
  // moved off the panel and onto it: the claims stay as they began
  frame({{0, TouchPhase::Moved, {5, 5}}, {1, TouchPhase::Moved, screenCentre({0, 0})}});
  EXPECT_TRUE(in.touchClaimed(0));
  EXPECT_FALSE(in.touchClaimed(1)) << "a finger that slides onto a control is not the interface's";
  EXPECT_TRUE(in.claimTouch(1, other)) << "a free touch can be claimed";
  EXPECT_EQ(in.touchOwner(1), other);
  // Finger 1 is left out of this list and stays down with its claim, which the last checks of this
  // test need.
  frame({{0, TouchPhase::Ended, {5, 5}}});
  EXPECT_TRUE(in.pointerUp());
  EXPECT_TRUE(in.pointerClaimed()) << "read in the frame the finger lifts";
  frame({});
  EXPECT_FALSE(in.touchClaimed(0)) << "gone with the touch";
  EXPECT_FALSE(in.pointerClaimed());
  // the same finger pressed again beside the panel is free
  frame({{0, TouchPhase::Began, {20, 20}}});
  EXPECT_FALSE(in.touchClaimed(0));
  // a destroyed owner leaves the touch claimed, by nobody there
  w.destroyImmediate(other);
  // The claim outlives its owner, so the rest of the press does not suddenly become free for
  // something else. The owner then reads as null, so code that asks for it must check the pointer
  // even when touchClaimed() is true.
  EXPECT_TRUE(in.touchClaimed(1));
  EXPECT_EQ(in.touchOwner(1), nullptr);
}

TEST_F(Ui, PointerOverUiFollowsTheTouch) {
  imageAt("Panel", nullptr, {0, 0}, {100, 100});
  // The numbers 3 and 4 are touch ids, not positions in the list, and pointerOverUi() must look
  // them up as such. An id with no touch gives false.
  frame({{3, TouchPhase::Began, screenCentre({0, 0})}, {4, TouchPhase::Began, {10, 10}}});
  EXPECT_TRUE(ui().pointerOverUi(3));
  EXPECT_FALSE(ui().pointerOverUi(4));
  EXPECT_FALSE(ui().pointerOverUi(9)) << "no such touch";
}

TEST_F(Ui, HigherSortingOrderCanvasIsHitFirst) {
  GameObject* low = imageAt("Low", nullptr, {0, 0}, {100, 100});
  GameObject* c2 = w.createObject("Canvas2");
  c2->addComponent<Canvas>()->sortingOrder = 5;
  GameObject* high = w.createObject("High", c2);
  high->addComponent<RectTransform>();
  high->addComponent<ui::Image>();
  EXPECT_EQ(ui().raycast(screenCentre({0, 0})), high);
  // The order is changed with no layout() call in between, so raycast has to go by the present
  // sorting order. The first canvas keeps its default, which lies between -1 and 5.
  c2->getComponent<Canvas>()->sortingOrder = -1;
  EXPECT_EQ(ui().raycast(screenCentre({0, 0})), low);
}

TEST_F(Ui, ToggleFlipsOnClickAndShowsItsCheckMark) {
  GameObject* t = imageAt("Toggle", nullptr, {0, 0}, {80, 80});
  GameObject* mark = imageAt("Checkmark", t, {0, 0}, {60, 60});
  auto* tg = t->addComponent<Toggle>();
  tg->checkGraphic = mark->getComponent<ui::Image>();
  std::vector<bool> seen;
  tg->onValueChanged.add([&](bool on) { seen.push_back(on); });
  tg->setIsOnWithoutNotify(true);
  // The check mark is shown and hidden through its fade alpha, and the silent setter must update
  // it too. Only the listener is left out, which is why `seen` starts with the first tap's false.
  EXPECT_EQ(mark->getComponent<ui::Image>()->fadeAlpha(), 1.0f);
  tap(screenCentre({0, 0}));
  EXPECT_FALSE(tg->isOn());
  EXPECT_EQ(mark->getComponent<ui::Image>()->fadeAlpha(), 0.0f);
  tap(screenCentre({0, 0}));
  EXPECT_EQ(seen, (std::vector<bool>{false, true}));
  tg->setIsOn(true);  // unchanged: no call
  tg->setIsOnWithoutNotify(false);
  EXPECT_EQ(seen.size(), 2u);
}

TEST_F(Ui, SliderPressAndDragSetTheValue) {
  GameObject* s = imageAt("Slider", nullptr, {0, 0}, {400, 40});
  GameObject* area = elem("Handle Slide Area", s, {0, 0}, {0, 0});
  // Stretching replaces the zero size given above: the area becomes as wide as the slider, 400, so
  // a distance along the slider divided by 400 is the handle's anchor.
  area->getComponent<RectTransform>()->stretchToParent();
  GameObject* handle = imageAt("Handle", area, {0, 0}, {20, 0});
  GameObject* fillArea = elem("Fill Area", s, {0, 0}, {0, 0});
  fillArea->getComponent<RectTransform>()->stretchToParent();
  GameObject* fill = imageAt("Fill", fillArea, {0, 0}, {0, 0});
  auto* sl = s->addComponent<Slider>();
  sl->handleRect = handle->getComponent<RectTransform>();
  sl->fillRect = fill->getComponent<RectTransform>();
  std::vector<float> seen;
  sl->onValueChanged.add([&](float v) { seen.push_back(v); });

  Vec2 left = screenCentre({-200, 0});
  down(left + Vec2(100, 0));  // a quarter along: the press alone sets it
  EXPECT_NEAR(sl->value(), 0.25f, 1e-4f);
  // 300 of 400 along gives 0.75; the 5 pixels upward have no effect on a horizontal slider.
  move(left + Vec2(300, 5));
  EXPECT_NEAR(sl->value(), 0.75f, 1e-4f);
  move(left + Vec2(900, 0));  // past the end: clamped
  EXPECT_EQ(sl->value(), 1.0f);
  up(left + Vec2(900, 0));
  // One call for each change: 0.25, 0.75 and the clamped 1. The release at the same place leaves
  // the value alone and calls nothing.
  EXPECT_EQ(seen.size(), 3u);
  EXPECT_NEAR(sl->fillRect->anchorMax().x, 1.0f, 1e-5f);

  sl->minValue = 0;
  sl->maxValue = 10;
  sl->wholeNumbers = true;
  // 302 / 400 is 0.755 of the way, 7.55 on the 0 to 10 range, and wholeNumbers rounds it to 8. The
  // handle then follows the rounded value, not the finger: its anchor is 8 / 10 = 0.8, which is
  // 320 pixels from the left end instead of 302.
  down(left + Vec2(302, 0));  // 7.55 → 8
  up(left + Vec2(302, 0));
  EXPECT_EQ(sl->value(), 8.0f);
  EXPECT_NEAR(sl->handleRect->anchorMin().x, 0.8f, 1e-5f);
  Rect hr = sl->handleRect->screenRect(nullptr);
  EXPECT_NEAR(hr.center().x, left.x + 320, 1e-3f);
}

TEST_F(Ui, InputFieldTypingWithLimitBackspaceAndEndEdit) {
  GameObject* f = imageAt("InputField", nullptr, {0, 0}, {400, 80});
  GameObject* txt = elem("Text", f, {0, 0}, {380, 60});
  auto* label = txt->addComponent<Text>();
  label->raycastTarget = false;
  GameObject* ph = elem("Placeholder", f, {0, 0}, {380, 60});
  auto* phText = ph->addComponent<Text>();
  auto* in = f->addComponent<InputField>();
  in->textComponent = label;
  in->placeholder = phText;
  // The limit counts characters. "Olé" uses three, so "ñandú" is cut to "ña"; counted in UTF-8
  // bytes, "Olé" alone would already use four.
  in->characterLimit = 5;
  std::vector<std::string> changes, ends;
  in->onValueChanged.add([&](const std::string& s) { changes.push_back(s); });
  in->onEndEdit.add([&](const std::string& s) { ends.push_back(s); });

  ui().textInput("ignored");  // nothing selected yet
  EXPECT_EQ(in->text(), "");
  tap(screenCentre({0, 0}));
  EXPECT_TRUE(in->isFocused());
  EXPECT_EQ(ui().selected(), f);
  ui().textInput("Olé");
  ui().textInput("ñandú");  // limited to five characters, not bytes
  EXPECT_EQ(in->text(), "Oléña");
  EXPECT_EQ(label->text(), "Oléña");
  EXPECT_FALSE(phText->enabled());
  // Each press removes a whole character, so the two bytes of "ñ" go together and no half
  // character is left in the text.
  ui().key("Backspace");
  ui().key("Backspace");
  EXPECT_EQ(in->text(), "Olé");
  ui().key("Return");
  EXPECT_FALSE(in->isFocused());
  EXPECT_EQ(ends, (std::vector<std::string>{"Olé"}));
  // Two inputs and two backspaces give four calls. The text typed before the field was selected is
  // not among them, and Return adds none, since it ends the edit without changing the text. The
  // third entry is "Oléñ" with its last letter written as bytes.
  EXPECT_EQ(changes, (std::vector<std::string>{"Olé", "Oléña", "Olé\xC3\xB1", "Olé"}));
  EXPECT_EQ(ui().selected(), nullptr);

  // Typing then tapping elsewhere ends the edit too; Escape puts the old text back.
  tap(screenCentre({0, 0}));
  ui().textInput("ß");
  tap({5, 5});
  EXPECT_FALSE(in->isFocused());
  EXPECT_EQ(ends.back(), "Oléß");
  tap(screenCentre({0, 0}));
  ui().textInput("x");
  // Escape goes back to the text this edit began with, "Oléß" from the edit before, and not to an
  // empty field.
  ui().key("Escape");
  EXPECT_EQ(in->text(), "Oléß");
  EXPECT_EQ(ends.back(), "Oléß");
}

TEST_F(Ui, EventTriggerBindsOperationsByName) {
  GameObject* t = imageAt("Toggle", nullptr, {0, 0}, {80, 80});
  auto* tg = t->addComponent<Toggle>();
  tg->setIsOnWithoutNotify(true);
  GameObject* sticker = imageAt("Sticker", nullptr, {300, 0}, {80, 80});
  auto* trig = sticker->addComponent<EventTrigger>();
  // The operation is found by its name and gets its arguments from the JSON array, so the press
  // switches the toggle off although the sticker knows nothing of its type. The unknown name bound
  // next must do no more than log a line; the drag events after it still have to arrive.
  trig->bind(PointerEventKind::Down, tg, "setIsOn", Json::array({false}));
  trig->bind(PointerEventKind::Up, tg, "noSuchOperation");
  std::vector<std::string> kinds;
  trig->add(PointerEventKind::BeginDrag, [&](PointerEventData&) { kinds.push_back("begin"); });
  trig->add(PointerEventKind::Drag, [&](PointerEventData& e) { kinds.push_back("drag " + std::to_string(int(e.delta.x))); });
  trig->add(PointerEventKind::EndDrag, [&](PointerEventData&) { kinds.push_back("end"); });

  Vec2 c = screenCentre({300, 0});
  down(c);
  EXPECT_FALSE(tg->isOn());
  frame({{0, TouchPhase::Moved, c + Vec2(4, 0)}});   // under the drag threshold
  frame({{0, TouchPhase::Moved, c + Vec2(30, 0)}});  // past it
  up(c + Vec2(30, 0));
  // The 4 pixel move is too short to start a drag. The next one passes the threshold and sends
  // begin and drag in the same frame, with a delta of 30 - 4 = 26: the movement since the last
  // frame, not since the press.
  EXPECT_EQ(kinds, (std::vector<std::string>{"begin", "drag 26", "end"}));
  EXPECT_TRUE(Log::contains("Interface binding Toggle.noSuchOperation: no such operation"));
}

// ------------------------------------------------------------------ layout

TEST_F(Ui, GridLayoutPlacesChildrenRowByRow) {
  GameObject* grid = elem("Grid", nullptr, {0, 0}, {400, 300});
  auto* g = grid->addComponent<GridLayoutGroup>();
  g->cellSize = {100, 50};
  g->spacing = {10, 5};
  // The first number is the left padding and the third the top one, as the expected positions
  // below show: 20 in from the left edge and 10 down from the top.
  g->padding = {20, 0, 10, 0};
  g->constraint = GridConstraint::FixedColumnCount;
  g->constraintCount = 3;
  std::vector<RectTransform*> kids;
  for (int i = 0; i < 5; ++i) kids.push_back(elem("Cell", grid, {0, 0}, {1, 1})->getComponent<RectTransform>());
  GameObject* hidden = elem("Hidden", grid, {0, 0}, {1, 1});
  hidden->setActive(false);
  ui().layout();
  // The grid's top-left corner is at (540 - 200, 960 + 150).
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    Rect s = kids[size_t(i)]->screenRect(nullptr);
    // Columns step by 100 + 10 and rows by 50 + 5. Cell 4 is in column 1 of row 1: x = 360 + 110 =
    // 470 and top = 1100 - 55 = 1045, so its bottom left is (470, 995). The cells' own 1 x 1 size
    // is overwritten by cellSize.
    float x = 340 + 20 + float(i % 3) * 110, top = 1110 - 10 - float(i / 3) * 55;
    expectVec(s.min(), {x, top - 50});
    expectVec(s.size(), {100, 50});
  }

  // Flexible: as many columns as fit the width (400 - 20 → 3 of 110).
  g->constraint = GridConstraint::Flexible;
  g->padding = {0, 0, 0, 0};
  g->cellSize = {120, 50};
  ui().layout();
  // With the padding gone, three cells of 120 and two gaps of 10 take 380 of the 400 units, and a
  // fourth would need 510. The fourth child therefore starts the second row at the left edge.
  expectVec(kids[3]->screenRect(nullptr).min(), {340, 1110 - 55 - 50});
}

TEST_F(Ui, AspectRatioFitterModes) {
  // At ratio 1 in a 400 x 200 parent, fitting is bound by the shorter side and enveloping by the
  // longer. The other two modes ignore the parent and keep one side of the element's own 50 x 30.
  struct Case { AspectMode mode; Vec2 want; } cases[] = {
      {AspectMode::FitInParent, {200, 200}},
      {AspectMode::EnvelopeParent, {400, 400}},
      {AspectMode::WidthControlsHeight, {50, 50}},
      {AspectMode::HeightControlsWidth, {30, 30}},
  };
  GameObject* parent = elem("Parent", nullptr, {0, 0}, {400, 200});
  for (auto& k : cases) {
    GameObject* g = elem("Fit", parent, {0, 0}, {50, 30});
    auto* f = g->addComponent<AspectRatioFitter>();
    f->aspectMode = k.mode;
    f->aspectRatio = 1;
    ui().layout();
    expectVec(g->getComponent<RectTransform>()->rect().size(), k.want);
    w.destroyImmediate(g);
  }
}

// A rectangle turned a quarter (a sideways camera picture stood upright) meets the
// parent with its sides swapped: enveloping a 400x200 parent at 2:1 it stands 400 wide
// and 800 tall on the screen, fitting inside it 100 wide and 200 tall; half a turn
// changes nothing.
TEST_F(Ui, AspectRatioFitterMeetsTheParentAsATurnedRectangleStands) {
  // The wanted sizes are the rectangle's own, before the turn. Enveloping at -90 degrees, its
  // height lies across the parent's 400 and its width along the 200, so the height must be 400 and
  // the width, at 2:1, is 800. Fitting, the width is held to 200, which makes the height 100.
  struct Case { AspectMode mode; float degrees; Vec2 want; } cases[] = {
      {AspectMode::EnvelopeParent, 0, {400, 200}},   {AspectMode::EnvelopeParent, -90, {800, 400}},
      {AspectMode::EnvelopeParent, 270, {800, 400}}, {AspectMode::EnvelopeParent, 180, {400, 200}},
      {AspectMode::FitInParent, -90, {200, 100}},    {AspectMode::FitInParent, 90, {200, 100}},
  };
  GameObject* parent = elem("Parent", nullptr, {0, 0}, {400, 200});
  for (auto& k : cases) {
    SCOPED_TRACE(k.degrees);
    GameObject* g = elem("Fit", parent, {0, 0}, {50, 30});
    g->transform().setLocalEulerAngles(Vec3(0, 0, k.degrees));
    auto* f = g->addComponent<AspectRatioFitter>();
    f->aspectMode = k.mode;
    f->aspectRatio = 2;
    ui().layout();
    expectVec(g->getComponent<RectTransform>()->rect().size(), k.want);
    w.destroyImmediate(g);
  }
}

// ------------------------------------------------------------------ text

TEST_F(Ui, AccentedGlyphsAreRasterisedIntoTheAtlas) {
  GameObject* g = elem("Label", nullptr, {0, 0}, {800, 200});
  auto* t = g->addComponent<Text>();
  t->setText("é ñ ß ü ç");
  UiMesh mesh;
  t->populate(mesh);
  // The string has nine characters, but the four spaces produce no quad.
  EXPECT_EQ(mesh.vertices.size(), 5u * 4u) << "one quad per visible glyph";
  Font* f = t->font();
  ASSERT_TRUE(f && f->valid());
  for (uint32_t cp : {0xE9u, 0xF1u, 0xDFu, 0xFCu, 0xE7u}) {
    SCOPED_TRACE(cp);
    EXPECT_TRUE(f->hasGlyph(cp));
    const Glyph* gl = f->glyph(cp);
    ASSERT_TRUE(gl && gl->inAtlas);
    // Adds up the coverage of the glyph's own texels. A glyph that had been given a place in the
    // atlas but not drawn there would sum to 0.
    int sum = 0;
    for (int y = 0; y < gl->height; ++y)
      for (int x = 0; x < gl->width; ++x) sum += f->coverage(gl->atlasX + x, gl->atlasY + y);
    EXPECT_GT(sum, 0);
  }
}

// The atlas starts a few glyph rows tall and grows as glyphs come; a text laid out
// before it grew still samples its own glyphs' texels afterwards, the texels unchanged.
TEST_F(Ui, TextsKeepTheirGlyphsWhenTheAtlasGrows) {
  auto* first = elem("First", nullptr, {0, 0}, {800, 200})->addComponent<Text>();
  // Both texts name the same font path so that they share one Font and one atlas; with separate
  // fonts the second text could not make the first one's atlas grow.
  first->setFont(Font::fallbackPath());
  first->setText("Ag");
  Font* f = first->font();
  ASSERT_TRUE(f && f->valid());
  UiMesh mesh;
  first->populate(mesh);
  ASSERT_EQ(mesh.vertices.size(), 8u);
  const int before = f->atlasHeight();
  EXPECT_LE(before, Font::kAtlasFirstRows * 2) << "a fresh atlas is a few rows tall";
  auto texels = [f](const Glyph* g) {
    long sum = 0;
    for (int y = 0; y < g->height; ++y)
      for (int x = 0; x < g->width; ++x) sum += f->coverage(g->atlasX + x, g->atlasY + y) * (x + 3 * y + 1);
    return sum;
  };
  const long aTexels = texels(f->glyph('A')), gTexels = texels(f->glyph('g'));

  // Hundreds of other glyphs: Latin, Greek and Cyrillic letters.
  std::string many;
  // The three ranges leave out their end values and give 191, 56 and 63 characters, 310 in all,
  // enough to outgrow the first rows.
  for (uint32_t cp = 0xC0; cp < 0x17F; ++cp) many += utf8Encode(cp);
  for (uint32_t cp = 0x391; cp < 0x3C9; ++cp) many += utf8Encode(cp);
  for (uint32_t cp = 0x410; cp < 0x44F; ++cp) many += utf8Encode(cp);
  auto* second = elem("Second", nullptr, {0, 0}, {4000, 4000})->addComponent<Text>();
  second->setFont(Font::fallbackPath());
  second->setText(many);
  UiMesh other;
  second->populate(other);
  const int after = f->atlasHeight();
  ASSERT_GT(after, before) << "the atlas grew";
  // The atlas holds one entry per texel and grows in height only. The width stays kAtlasSize,
  // which is why the horizontal checks below use the constant and the vertical ones the new
  // height.
  EXPECT_EQ(f->atlas().size(), size_t(Font::kAtlasSize) * size_t(after));
  EXPECT_EQ(texels(f->glyph('A')), aTexels);
  EXPECT_EQ(texels(f->glyph('g')), gTexels);

  mesh.clear();
  first->populate(mesh);
  ASSERT_EQ(mesh.vertices.size(), 8u);
  for (int q = 0; q < 2; ++q) {
    SCOPED_TRACE(q == 0 ? "A" : "g");
    // Looked up afresh after the growth. The mesh was also filled again, because a v coordinate is
    // a fraction of the atlas height: texel row 10 is 10/64 of a 64 row atlas but 10/128 of one
    // twice as tall.
    const Glyph* g = f->glyph(q == 0 ? 'A' : 'g');
    // The quad's corners (first: bottom left, third: top right) in texels of the atlas now.
    Vec2 bl = mesh.vertices[size_t(q) * 4].uv, tr = mesh.vertices[size_t(q) * 4 + 2].uv;
    EXPECT_NEAR(bl.x * Font::kAtlasSize, g->atlasX, 1e-2);
    EXPECT_NEAR(tr.x * Font::kAtlasSize, g->atlasX + g->width, 1e-2);
    // Atlas rows count downward from the glyph's top, so the quad's top corner has atlasY and its
    // bottom corner atlasY plus the height.
    EXPECT_NEAR(tr.y * float(after), g->atlasY, 1e-2);
    EXPECT_NEAR(bl.y * float(after), g->atlasY + g->height, 1e-2);
  }
}

TEST_F(Ui, MissingFontLogsOnceAndFallsBack) {
  GameObject* g = elem("Label", nullptr, {0, 0}, {800, 200});
  auto* t = g->addComponent<Text>();
  t->setFont("/no/such/font.ttf");
  auto* t2 = elem("Label2", nullptr, {0, 0}, {800, 200})->addComponent<Text>();
  t2->setFont("/no/such/font.ttf");
  // Two components ask for the same missing path and one line is logged, so the report is kept per
  // path, not per text. The accented letter still gets its quad from the font used instead.
  EXPECT_EQ(Log::countPrefix("Font not found: /no/such/font.ttf"), 1);
  t->setText("ñ");
  UiMesh mesh;
  t->populate(mesh);
  EXPECT_EQ(mesh.vertices.size(), 4u);
}

TEST_F(Ui, TextBreaksLinesWrapsWordsAndAligns) {
  GameObject* g = elem("Label", nullptr, {0, 0}, {1000, 400});
  auto* t = g->addComponent<Text>();
  t->fontSize = 40;
  t->setText("uno\ndos");
  EXPECT_EQ(t->lineCount(), 2);
  // Measured while the rectangle is wide enough for one line. At 0.7 of that width the two words
  // no longer fit side by side but each fits alone, so the break falls at the space.
  float oneLine = [&] {
    t->setText("Hola mundo");
    return t->preferredWidth();
  }();
  EXPECT_EQ(t->lineCount(), 1);
  g->getComponent<RectTransform>()->setSizeDelta({oneLine * 0.7f, 400});
  EXPECT_EQ(t->lineCount(), 2) << "wrapped at the space";
  auto glyphs = t->layout();
  ASSERT_FALSE(glyphs.empty());
  EXPECT_EQ(glyphs.back().line, 1);
  EXPECT_EQ(glyphs.back().codepoint, uint32_t('o'));

  // Centred, middle: the ink of a one-line text sits around the rectangle's centre.
  g->getComponent<RectTransform>()->setSizeDelta({1000, 400});
  t->setText("MMMM");
  t->alignment = TextAnchor::MiddleCenter;
  auto gs = t->layout();
  float x0 = gs.front().min.x, x1 = gs.back().max.x;
  // Glyph positions are measured from the rectangle's centre, so centred ink straddles 0. The 6
  // units allow for the blank space a font leaves at the sides of a letter.
  EXPECT_NEAR((x0 + x1) * 0.5f, 0, 6);
  EXPECT_GT(gs.front().max.y, 0);
  EXPECT_LT(gs.front().min.y, 0);
  t->alignment = TextAnchor::LowerRight;
  gs = t->layout();
  // The 1000 x 400 rectangle reaches 500 to the right and 200 down from its centre, so text at the
  // lower right ends near x = 500 with its foot below -150. The alignment was changed without
  // setting the text again, and layout() must use the new one.
  EXPECT_NEAR(gs.back().max.x, 500, 8);
  EXPECT_LT(gs.back().min.y, -150);
}

// ------------------------------------------------------------------ with GL

class GlPlatform : public FakePlatform {
 public:
  // Tells the world's renderer that it may use GL. That is true only once a context exists, so the
  // test makes the context before it builds the platform and the world.
  bool hasGl() override { return true; }
};

TEST(UiGl, ImagesAndAccentedTextAreDrawn) {
  std::string why;
  if (!test::makeGlContext(64, 48, &why)) GTEST_SKIP() << "no GL ES 3.0 context: " << why;
  GlPlatform plat;
  // Taken from the context actually made, which need not have the size asked for.
  plat.width = test::glContextWidth();
  plat.height = test::glContextHeight();
  World w(&plat);
  GameObject* co = w.createObject("Cam");
  Camera* cam = co->addComponent<Camera>();
  cam->clearFlags = CameraClearFlags::SolidColor;
  cam->backgroundColor = Color(0, 0, 0, 1);
  Renderer& r = w.sys<Renderer>();
  ASSERT_TRUE(r.hasGl());

  GameObject* cobj = w.createObject("Canvas");
  auto* canvas = cobj->addComponent<Canvas>();
  // Keeps canvas units equal to pixels. Scaled against a large reference size, the font size set
  // below from the screen height would come out far too small on this little picture.
  canvas->scaleMode = ScaleMode::ConstantPixelSize;
  // Left half red; a big white text over the right half.
  GameObject* img = w.createObject("Red", cobj);
  auto* irt = img->addComponent<RectTransform>();
  irt->setAnchors({0, 0}, {0.5f, 1});
  irt->setSizeDelta({0, 0});
  img->addComponent<ui::Image>()->color = Color(1, 0, 0, 1);
  GameObject* txt = w.createObject("Text", cobj);
  auto* trt = txt->addComponent<RectTransform>();
  trt->setAnchors({0.5f, 0}, {1, 1});
  trt->setSizeDelta({0, 0});
  auto* t = txt->addComponent<Text>();
  t->color = Color(1, 1, 1, 1);
  t->fontSize = plat.height;
  t->alignment = TextAnchor::MiddleCenter;
  // Half the picture is narrow for two letters as tall as the screen; overflow keeps them on one
  // line instead of wrapping them.
  t->horizontalOverflow = HorizontalWrap::Overflow;
  t->setText("ñß");
  w.sys<UiSystem>().processPointer();  // hooks the renderer
  r.renderFrame();
  mw::Image shot = r.readPixels();
  // The middle of the left half, well away from the edge shared with the text. The green check
  // tells the red image apart from white text or an untinted one.
  const uint8_t* red = shot.at(plat.width / 4, plat.height / 2);
  EXPECT_GT(red[0], 200);
  EXPECT_LT(red[1], 30);
  // Counts by the green channel, which the red image and the black background leave dark, so only
  // text can pass. The columns start one past the middle to stay clear of the image's edge.
  int lit = 0;
  for (int y = 0; y < plat.height; ++y)
    for (int x = plat.width / 2 + 1; x < plat.width; ++x)
      if (shot.at(x, y)[1] > 100) ++lit;
  EXPECT_GT(lit, 10) << "text pixels drawn";
  // Drawing must not log anything. GoogleTest evaluates the streamed message only when the check
  // fails, so front() is not called on an empty list.
  EXPECT_TRUE(Log::lines().empty()) << Log::lines().front();
}

}  // namespace
}  // namespace mw
