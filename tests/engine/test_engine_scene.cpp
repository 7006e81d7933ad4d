// The engine's own test scene run through the real Engine: ray casts through the main
// camera, the button and the slider through interface events, the animated bone, the
// drawn frame (with GL), and the binary opening the scene by name.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "content/engine_test_scene.h"
#include "content/scenes.h"
#include "engine/anim/animator.h"
#include "engine/core/world.h"
#include "engine/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/camera.h"
#include "engine/render/image.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "tests/support/fake_platform.h"
#include "tests/support/gl_context.h"
#include "tests/support/scenario.h"

// The software GL driver keeps a few allocations of its own until exit.
extern "C" const char* __lsan_default_suppressions() { return "leak:swrast_dri.so\n"; }

namespace mw {
namespace {

using S = EngineTestScene;

using GlFakePlatform = FakePlatform;  // gl says whether a context is current

// The scene loaded by name through the content's registrations, on a portrait screen.
class EngineScene : public ::testing::Test {
 protected:
  void SetUp() override { start(540, 960, false); }
  // The platform's size and GL flag are set before the Engine is built on it, and the scenes are
  // registered before one is loaded by name. The closing frame lets the scene run once before a
  // test looks at it. A failed load is a fatal failure inside SetUp, so the test body does not
  // run.
  void start(int w, int h, bool gl) {
    plat.width = w;
    plat.height = h;
    plat.gl = gl;
    engine = std::make_unique<Engine>(plat, EngineOptions{true, 1.0f / 60});
    registerAllScenes(world());
    ASSERT_TRUE(world().loadScene(S::kName));
    frame();
  }
  World& world() { return engine->world(); }
  // A path that is not found is recorded as a failure and null is returned. The helper cannot end
  // the test, so a caller that must not go on needs its own ASSERT.
  GameObject* obj(const std::string& path) {
    GameObject* g = world().findByPath(path);
    EXPECT_TRUE(g) << path;
    return g;
  }
  void frame(std::vector<TouchEvent> touches = {}) { engine->frame(touches, {}); }
  // An object without a screen point gives (-1, -1), which lies off the screen.
  Vec2 uiPoint(GameObject* g) { return world().sys<ui::UiSystem>().screenPointOf(g).value_or(Vec2(-1)); }
  ui::Rect uiRect(GameObject* g) {
    // The layout runs before the rectangle is read, so the answer does not wait for the next
    // frame.
    world().sys<ui::UiSystem>().layout();
    return g->getComponent<ui::RectTransform>()->screenRect(nullptr);
  }

  GlFakePlatform plat;
  // Declared after plat, so it is destroyed first: the engine is built on that platform and must
  // not outlive it.
  std::unique_ptr<Engine> engine;
};

TEST_F(EngineScene, RayThroughEachShapesScreenPointHitsItOnItsLayer) {
  Camera* cam = Camera::main(world());
  ASSERT_TRUE(cam);
  EXPECT_EQ(cam->gameObject()->tag(), "MainCamera");
  // Each row gives a point in the object's own space. The capsule and the tube are aimed at away
  // from their origins, so the check also covers the transform.
  const struct {
    const char* name;
    int layer;
    Vec3 local;  // the aimed point on the object
  } cases[] = {
      {"Sphere", S::kSphereLayer, {0, 0, 0}},
      {"Box", S::kBoxLayer, {0, 0, 0}},
      {"Capsule", S::kCapsuleLayer, {0, 0.6f, 0}},
      {"Tube", S::kTubeLayer, {0, 0.4f, 0}},  // the foot, which never swings away
  };
  auto& phys = world().sys<PhysicsSystem>();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* g = obj(c.name);
    ASSERT_TRUE(g);
    // The aimed point goes from object to world to screen, and the ray is then built back from the
    // screen point. An error in either direction of the camera's mapping makes the ray miss.
    Vec3 screen = cam->worldToScreenPoint(g->transform().transformPoint(c.local));
    // Depth is checked before x and y, because a point behind the camera can still project to
    // coordinates within the screen.
    ASSERT_GT(screen.z, 0) << "in front of the camera";
    ASSERT_TRUE(screen.x > 0 && screen.x < plat.width && screen.y > 0 && screen.y < plat.height)
        << "on the screen at " << screen.x << ", " << screen.y;
    Ray ray = cam->screenPointToRay(screen);
    RaycastHit hit;
    ASSERT_TRUE(phys.raycast(ray, hit));
    EXPECT_EQ(hit.object, g) << "hit " << (hit.object ? hit.object->name() : "nothing");
    EXPECT_EQ(hit.object->layer(), c.layer);
    // The hit must be closer to the ray's start than the object's origin is, so a hit reported on
    // the far surface fails.
    EXPECT_LT(hit.distance, glm::length(g->transform().position() - ray.origin)) << "the near side";
    // Masked out, the same ray passes through (the sky behind has nothing).
    EXPECT_FALSE(phys.raycast(ray, hit, INFINITY, ~layerBit(c.layer)) && hit.object == g);
    // With only the shape's own layer in the mask the ray must still hit, which shows that the
    // mask selects layers and does not merely switch hits off.
    EXPECT_TRUE(phys.raycast(ray, hit, INFINITY, layerBit(c.layer)));
  }
}

TEST_F(EngineScene, ButtonTapRunsItsListenersByClickAndByTouch) {
  GameObject* button = obj("Canvas/Panel/Button");
  ASSERT_TRUE(button);
  EXPECT_EQ(obj("Canvas/Panel/Button/Label")->getComponent<ui::Text>()->text(), "Tap me");
  int taps = 0;
  // Added beside the listener the scene installed itself, so one click has to run both: the
  // counter shows this one, the sphere's colour the other.
  button->getComponent<ui::Button>()->onClick.add([&] { ++taps; });
  auto* sphere = obj("Sphere")->getComponent<MeshRenderer>();
  Color before = sphere->material()->color();

  // This click goes straight to the interface system. The touches further down reach the same
  // button through whole engine frames.
  EXPECT_TRUE(world().sys<ui::UiSystem>().click(button));
  EXPECT_EQ(taps, 1);
  Color afterClick = sphere->material()->color();
  EXPECT_NE(afterClick, before) << "the scene's own listener recolours the sphere";

  Vec2 p = uiPoint(button);
  frame({{0, TouchPhase::Began, p}});
  EXPECT_EQ(taps, 1) << "a press alone is no click";
  frame({{0, TouchPhase::Ended, p}});
  // The count is read after one more frame without touches, so a click delivered twice for one
  // release would show as 3.
  frame();
  EXPECT_EQ(taps, 2);
  EXPECT_NE(sphere->material()->color(), afterClick);

  // A finger that slides off the button before lifting is no click.
  frame({{1, TouchPhase::Began, p}});
  // The finger moves 400 pixels away while still down and lifts there, so press and release belong
  // to the same touch but not to the same place. The count must stay at 2.
  frame({{1, TouchPhase::Moved, p + Vec2(0, 400)}});
  frame({{1, TouchPhase::Ended, p + Vec2(0, 400)}});
  frame();
  EXPECT_EQ(taps, 2);
}

TEST_F(EngineScene, SliderDraggedByATouchChangesItsValueAndTheSwingSpeed) {
  GameObject* sliderObj = obj("Canvas/Panel/Slider");
  ASSERT_TRUE(sliderObj);
  auto* slider = sliderObj->getComponent<ui::Slider>();
  auto* anim = obj("Tube")->getComponent<Animator>();
  // The swing speed follows the slider at twice its value: 0.5 gives 1, 0.25 gives 0.5 and 1 gives
  // 2. The speed tolerance below is likewise twice the one for the value.
  EXPECT_FLOAT_EQ(slider->value(), 0.5f);
  EXPECT_FLOAT_EQ(anim->speed, 1.0f);

  ui::Rect area = uiRect(obj("Canvas/Panel/Slider/Handle Slide Area"));
  Vec2 handle = uiPoint(obj("Canvas/Panel/Slider/Handle Slide Area/Handle"));
  EXPECT_NEAR(handle.x, area.center().x, 1.0f) << "the handle sits on the value";
  frame({{0, TouchPhase::Began, handle}});
  // Pressing the handle at its own centre must not make the value jump.
  EXPECT_NEAR(slider->value(), 0.5f, 0.01f);
  // The target x is a quarter of the way along the slide area, not along the whole slider, since
  // the handle's centre travels over that area.
  Vec2 quarter(area.x + area.width * 0.25f, handle.y + 30);  // a little off the track still drags
  frame({{0, TouchPhase::Moved, quarter}});
  EXPECT_NEAR(slider->value(), 0.25f, 0.01f);
  EXPECT_NEAR(anim->speed, 0.5f, 0.02f);
  frame({{0, TouchPhase::Moved, Vec2(area.max().x + 200, handle.y)}});
  // Compared exactly, because a clamped value is the limit itself and not a result of pixel
  // arithmetic.
  EXPECT_EQ(slider->value(), 1.0f) << "clamped past the end";
  frame({{0, TouchPhase::Ended, Vec2(area.max().x + 200, handle.y)}});
  frame();
  EXPECT_EQ(slider->value(), 1.0f);
  EXPECT_FLOAT_EQ(anim->speed, 2.0f);
  // The handle is expected on the right edge of the area although the finger was 200 pixels beyond
  // it.
  EXPECT_NEAR(uiPoint(obj("Canvas/Panel/Slider/Handle Slide Area/Handle")).x, area.max().x, 1.0f);
}

TEST_F(EngineScene, AnimatorSwingsTheBoneAndTheSkinFollows) {
  GameObject* bone = obj("Tube/TubeRoot/TubeBone");
  ASSERT_TRUE(bone);
  auto* smr = obj("Tube")->getComponent<SkinnedMeshRenderer>();
  auto* anim = obj("Tube")->getComponent<Animator>();
  EXPECT_EQ(anim->currentStateName(), "Swing");
  // The tip: the highest vertex of the undeformed tube.
  size_t tip = 0;
  // The index found in the undeformed mesh is used on the baked mesh too, so both must keep their
  // vertices in the same order. Among equally high vertices the first one wins.
  for (size_t i = 0; i < smr->sharedMesh->positions.size(); ++i)
    if (smr->sharedMesh->positions[i].y > smr->sharedMesh->positions[tip].y) tip = i;

  // Each pair starts at the wrong extreme, so the first frame replaces both entries. A sine lies
  // between -1 and 1, which makes those enough for the lean.
  float lean[2] = {1, -1}, tipX[2] = {1e9f, -1e9f};  // min, max
  for (int f = 0; f < 150; ++f) {  // 2.5 s: more than one swing
    frame();
    float s = bone->transform().up().x;  // sine of the lean from upright
    lean[0] = std::min(lean[0], s);
    lean[1] = std::max(lean[1], s);
    float x = smr->bakedMesh()->positions[tip].x;
    tipX[0] = std::min(tipX[0], x);
    tipX[1] = std::max(tipX[1], x);
  }
  float most = std::sin(glm::radians(S::kSwingDegrees));
  // The pose is seen only once per frame, so the turning point can fall between two frames. The
  // tolerance leaves room for that.
  EXPECT_NEAR(lean[0], -most, 0.03f);
  EXPECT_NEAR(lean[1], most, 0.03f);
  EXPECT_GT(tipX[1] - tipX[0], 1.5f) << "the tip of the skin swings with the bone";
  // Vertex 0 serves as the foot and must keep its height, which shows that the bone does not drag
  // the whole skin along.
  EXPECT_NEAR(smr->bakedMesh()->positions[0].y, smr->sharedMesh->positions[0].y, 1e-4f) << "the foot stays";

  // Turning the swing off eases the bone back upright.
  anim->SetBool("Swinging", false);
  // Sixty frames are one second at the fixed step of 1/60, and the change to the rest state must
  // be over by then.
  for (int f = 0; f < 60; ++f) frame();
  EXPECT_EQ(anim->currentStateName(), "Rest");
  EXPECT_NEAR(bone->transform().up().x, 0.0f, 1e-3f);
}

TEST_F(EngineScene, TitleLaysOutEveryAccentedLetter) {
  auto* title = obj("Canvas/Panel/Title")->getComponent<ui::Text>();
  ASSERT_EQ(title->text(), "Café, niño, Straße");
  // The text is 18 code points but 21 bytes in UTF-8, as é, ñ and ß take two bytes each. Reading
  // it byte by byte would give too many glyphs with wrong codes.
  const std::vector<uint32_t> want = {'C', 'a', 'f', 0xE9, ',', ' ', 'n', 'i', 0xF1, 'o', ',', ' ',
                                      'S', 't', 'r', 'a', 0xDF, 'e'};
  std::vector<ui::PlacedGlyph> placed = title->layout();
  std::vector<uint32_t> got;
  for (const auto& g : placed) {
    got.push_back(g.codepoint);
    // Spaces must appear in the layout, but they are left out of the glyph and width checks
    // because they have nothing to draw.
    if (g.codepoint != ' ') {
      EXPECT_TRUE(g.glyph) << "U+" << std::hex << g.codepoint;
      EXPECT_GT(g.max.x, g.min.x) << "U+" << std::hex << g.codepoint << " is drawn";
    }
  }
  EXPECT_EQ(got, want);
  EXPECT_EQ(title->lineCount(), 1) << "the title fits its panel";
}

// ------------------------------------------------------------------ with GL

TEST(EngineSceneGl, FrameReadBackHasTheScreenSizeAndShowsTheScene) {
  std::string why;
  if (!test::makeGlContext(270, 480, &why)) GTEST_SKIP() << "no GL ES 3.0 context: " << why;
  GlFakePlatform plat;
  plat.gl = true;
  // The size is taken from the context and not from the request above, so the later comparison
  // with the image holds even if the two differ.
  plat.width = test::glContextWidth();
  plat.height = test::glContextHeight();
  Engine engine(plat, EngineOptions{true, 1.0f / 60});
  World& w = engine.world();
  registerAllScenes(w);
  ASSERT_TRUE(w.loadScene(S::kName));
  for (int i = 0; i < 3; ++i) engine.frame({}, {});
  // Checked before the read-back, since without GL there would be no drawn frame to judge.
  ASSERT_TRUE(w.sys<Renderer>().hasGl());

  Image img = w.sys<Renderer>().readPixels();
  ASSERT_EQ(img.width, plat.width);
  ASSERT_EQ(img.height, plat.height);
  std::set<uint32_t> colours;
  // Red, green and blue are packed into one number, so 255, 128, 0 becomes 0xFF8000. Alpha is
  // dropped so that it cannot make equal colours count twice.
  for (size_t i = 0; i + 3 < img.rgba.size(); i += 4)
    colours.insert(uint32_t(img.rgba[i]) << 16 | uint32_t(img.rgba[i + 1]) << 8 | img.rgba[i + 2]);
  EXPECT_GT(colours.size(), 100u) << "shaded shapes, text and panel, not one flat colour";

  auto rgbAt = [&](Vec2 p) {
    // Coordinates are cut to whole pixels and clamped, so a point projected outside the image
    // reads an edge pixel and not memory beyond it.
    const uint8_t* px = img.at(std::clamp(int(p.x), 0, img.width - 1), std::clamp(int(p.y), 0, img.height - 1));
    return Color(px[0], px[1], px[2], 255) / 255.0f;
  };
  Camera* cam = Camera::main(w);
  Color sky = cam->backgroundColor;
  // A pixel just inside the corner, (2, 477) in an image 480 high, where the background is
  // expected to show.
  Color corner = rgbAt({2, float(img.height - 3)});
  EXPECT_NEAR(corner.r, sky.r, 0.02f);
  EXPECT_NEAR(corner.b, sky.b, 0.02f);
  // The coral sphere where the camera puts it: red well above blue, unlike the sky.
  Color sphere = rgbAt(Vec2(cam->worldToScreenPoint(w.find("Sphere")->transform().position())));
  EXPECT_GT(sphere.r, sphere.b + 0.2f);
  // The yellow button over the panel, beside its label.
  ui::Rect br = w.find("Button")->getComponent<ui::RectTransform>()->screenRect(nullptr);
  // The sample lies 12 % of the width in from the button's left edge at half height, clear of the
  // centred text.
  Color button = rgbAt(Vec2(br.x + br.width * 0.12f, br.center().y));
  EXPECT_GT(button.r, 0.8f);
  EXPECT_LT(button.b, 0.45f);
}

// ------------------------------------------------------------------ the binary

TEST(EngineSceneBinary, OpensTheSceneByNameAndDumpsItsObjects) {
  scenario::Setup s;
  s.scene = S::kName;
  s.frames = 5;
  s.screenW = 540;
  s.screenH = 960;
  scenario::Run r = scenario::run(s, "", "");
  // The exit code and the dump's type are fatal checks, because the lookups below need a real
  // object. The program's error output is attached to explain a failure.
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  ASSERT_TRUE(r.dump.is_object()) << r.stderrText;
  EXPECT_EQ(r.dump["scenes"], nlohmann::json::array({S::kName}));
  std::set<std::string> paths;
  // An object without a path adds an empty string, which matches none of the names looked for.
  // Further objects in the dump are allowed, as only the presence of the listed ones is tested.
  for (const auto& o : r.dump["objects"]) paths.insert(o.value("path", ""));
  for (const char* p : {"Main Camera", "Sphere", "Box", "Capsule", "Tube", "Tube/TubeRoot",
                        "Tube/TubeRoot/TubeBone", "Canvas", "Canvas/Panel", "Canvas/Panel/Title",
                        "Canvas/Panel/Button", "Canvas/Panel/Button/Label", "Canvas/Panel/Slider",
                        "Canvas/Panel/Slider/Handle Slide Area/Handle"})
    EXPECT_TRUE(paths.count(p)) << p;
  EXPECT_EQ(scenario::object(r.dump, "Main Camera").value("tag", ""), "MainCamera");
  // The fallback -1 cannot equal a valid layer, so a missing field fails here.
  EXPECT_EQ(scenario::object(r.dump, "Box").value("layer", -1), S::kBoxLayer);
  // Nothing touches the slider in this run, so it must show its starting value, and 0.5 is exact
  // in binary, so no tolerance is needed.
  EXPECT_EQ(scenario::field(r.dump, "Slider", "Slider", "value"), 0.5);
}

}  // namespace
}  // namespace mw
