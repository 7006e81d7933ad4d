// The makeup on screen, drawn by GL on the real scene with the head held still: a blue
// stroke across a cheek shows blue on its path in the frame it is made and leaves the rest
// of the face as it was; the sponge over the same path brings the face back; CleanPaint
// brings back the whole face; a stroke that starts below the head (a swipe) and runs up
// through the face leaves it untouched. Skipped without a GL ES 3.0 context.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "content/scenes.h"
#include "engine/anim/animator.h"
#include "engine/engine.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "game/core/GameManagerScript.h"
#include "game/face/EyeControllerScript.h"
#include "game/makeup_hair/ChooseBrush.h"
#include "game/makeup_hair/TexturePainter.h"
#include "tests/support/fake_platform.h"
#include "tests/support/gl_context.h"

namespace mw {
namespace {

class GlPhone : public FakePlatform {
 public:
  bool hasGl() override { return true; }
};

struct PaintedFace : ::testing::Test {
  GlPhone plat;
  std::unique_ptr<Engine> engine;
  World* w = nullptr;
  GameManagerScript* hub = nullptr;
  TexturePainter* painter = nullptr;
  ChooseBrush* brush = nullptr;
  Vec2 centre;  // the head's centre on screen
  float reach = 0;

  void SetUp() override {
    std::string why;
    if (!test::makeGlContext(540, 960, &why)) GTEST_SKIP() << "no GL ES 3.0 context: " << why;
    plat.width = test::glContextWidth();
    plat.height = test::glContextHeight();
    engine = std::make_unique<Engine>(plat, EngineOptions{true, 1.0f / 60});
    w = &engine->world();
    World::setCurrent(w);
    registerAllScenes(*w);
    ASSERT_TRUE(w->loadScene("Tobrik"));
    engine->skipRender = true;
    for (int i = 0; i < 300; ++i) frame();  // the start-up brush is in hand, the camera settled
    hub = findHub(*w);
    ASSERT_NE(hub, nullptr);
    painter = hub->PainterManager.get();
    brush = hub->BrushManager->getComponent<ChooseBrush>();
    ASSERT_EQ(brush->ActualBrush, "mid");
    // the head holds still: no idle sway, no blink, no wandering look
    if (Animator* a = hub->Tobrik_anim.get()) a->setEnabled(false);
    if (EyeControllerScript* e = hub->Sc_EyeController.get()) e->setEnabled(false);
    frame();
    engine->skipRender = false;
    Camera* cam = Camera::main(*w);
    Vec3 c = cam->worldToScreenPoint(w->findIncludingInactive("HeadMesh")->transform().position());
    centre = Vec2(c.x, c.y);
    reach = float(plat.width) * 0.3f;
  }
  void TearDown() override {
    engine.reset();
    if (World::current() == w) World::setCurrent(nullptr);
  }
  void frame(std::vector<TouchEvent> t = {}) { engine->frame(t, {}); }
  Image shot() {
    frame();
    return w->sys<Renderer>().readPixels();
  }
  // A finger from a to b in steps of `step` pixels, one frame each, then lifted.
  void stroke(Vec2 a, Vec2 b, float step) {
    frame({TouchEvent{0, TouchPhase::Began, a}});
    int n = std::max(1, int(glm::length(b - a) / step));
    for (int i = 1; i <= n; ++i) frame({TouchEvent{0, TouchPhase::Moved, a + (b - a) * (float(i) / float(n))}});
    frame({TouchEvent{0, TouchPhase::Ended, b}});
  }
  // The left cheek's stroke: from beside the nose out toward the ear.
  Vec2 from() const { return centre + Vec2(-0.05f, -0.16f) * float(plat.width); }
  Vec2 to() const { return centre + Vec2(-0.27f, -0.13f) * float(plat.width); }
  // Pixels of the face box (around the head, clear of the tool buttons) that differ by
  // more than `tol` in any channel.
  int differing(const Image& a, const Image& b, int tol, std::vector<Vec2>* where = nullptr) const {
    int n = 0;
    int x0 = std::max(0, int(centre.x - reach)), x1 = std::min(a.width, int(centre.x + reach));
    int y0 = std::max(0, int(centre.y - reach)), y1 = std::min(a.height, int(centre.y - 0.04f * reach));  // below the eyes, which never rest
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const uint8_t *p = a.at(x, y), *q = b.at(x, y);
        bool diff = false;
        for (int c = 0; c < 3; ++c) diff |= std::abs(int(p[c]) - int(q[c])) > tol;
        if (diff) {
          ++n;
          if (where) where->push_back(Vec2(float(x), float(y)));
        }
      }
    return n;
  }
  static float distanceToSegment(Vec2 p, Vec2 a, Vec2 b) {
    Vec2 ab = b - a;
    float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.f, 1.f);
    return glm::length(p - (a + ab * t));
  }
};

TEST_F(PaintedFace, ABlueStrokeShowsOnItsPathAtOnceAndTheSpongeWipesItAway) {
  Image before = shot();
  brush->SetBlueColor();
  // the stroke's last frame is the one read back: the paint shows in the frame it is made
  frame({TouchEvent{0, TouchPhase::Began, from()}});
  int n = 12;
  for (int i = 1; i <= n; ++i) frame({TouchEvent{0, TouchPhase::Moved, from() + (to() - from()) * (float(i) / float(n))}});
  Image painted = w->sys<Renderer>().readPixels();
  frame({TouchEvent{0, TouchPhase::Ended, to()}});
  Image after = shot();
  EXPECT_EQ(differing(painted, after, 0), 0) << "nothing more came a frame later";

  // blue under the whole path (lit or shaded, blue wins over red and green)
  for (int i = 0; i <= 10; ++i) {
    Vec2 p = from() + (to() - from()) * (float(i) / 10.f);
    const uint8_t* px = after.at(int(p.x), int(p.y));
    SCOPED_TRACE(i);
    EXPECT_GT(int(px[2]), int(px[0]) + 40);
    EXPECT_GT(int(px[2]), int(px[1]));
    const uint8_t* was = before.at(int(p.x), int(p.y));
    EXPECT_GT(int(was[0]), int(was[2])) << "the skin was not blue before";
  }
  // and nothing changed away from it
  std::vector<Vec2> changed;
  EXPECT_GT(differing(before, after, 2, &changed), 100);
  float farthest = 0;
  for (Vec2 p : changed) farthest = std::max(farthest, distanceToSegment(p, from(), to()));
  EXPECT_LT(farthest, 0.06f * float(plat.width)) << "paint only near the finger's path";

  // the sponge over the same path: the face as it was
  brush->SetEraser();
  stroke(from(), to(), glm::length(to() - from()) / float(n));
  Image wiped = shot();
  EXPECT_LE(differing(before, wiped, 2), 0);
}

TEST_F(PaintedFace, CleanPaintBringsBackTheWholeFace) {
  Image before = shot();
  brush->SetBrush("big");
  brush->SetGreenColor();
  stroke(from(), to(), 25);
  brush->SetBrush("small");
  brush->SetPinkColor();
  stroke(centre + Vec2(60, -80), centre + Vec2(140, -60), 40);
  Image painted = shot();
  ASSERT_GT(differing(before, painted, 2), 200);
  painter->CleanPaint();
  EXPECT_EQ(differing(before, shot(), 0), 0);
}

TEST_F(PaintedFace, AStrokeThatStartsBelowTheHeadLeavesTheFaceUntouched) {
  Image before = shot();
  brush->SetBlackColor();
  // from the neck's foot straight up through the cheek and the eye
  Vec2 start(from().x, centre.y - 0.45f * float(plat.width)), end(from().x, centre.y + 0.05f * float(plat.width));
  ASSERT_GT(start.y, 0);
  stroke(start, end, 20);
  EXPECT_EQ(differing(before, shot(), 0), 0);
}

}  // namespace
}  // namespace mw
