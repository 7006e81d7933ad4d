// The device check on a small fixture scene: a head renderer with a high and a low
// mesh (a mesh collider and a paintable surface on the same object follow it), the
// frame-rate meter and the debug text, run at a fixed frame time.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/physics/mesh_collider.h"
#include "engine/render/material.h"
#include "engine/render/paint_surface.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/render/texture.h"
#include "engine/ui/text.h"
#include "game/startup/CheckSystem.h"
#include "game/startup/DebugScript.h"
#include "game/startup/ShowFPS.h"
#include "tests/support/fake_platform.h"

namespace mw {
namespace {

// A two by two square in the z = 0 plane, made of two triangles. Each call allocates a new mesh,
// so the high and low versions have equal geometry and are told apart by pointer alone.
MeshPtr quadMesh(const char* name) {
  auto m = std::make_shared<Mesh>();
  m->name = name;
  m->positions = {Vec3(-1, -1, 0), Vec3(1, -1, 0), Vec3(1, 1, 0), Vec3(-1, 1, 0)};
  m->normals.assign(4, Vec3(0, 0, -1));
  m->uvs = {Vec2(0, 0), Vec2(1, 0), Vec2(1, 1), Vec2(0, 1)};
  m->indices = {0, 1, 2, 0, 2, 3};
  return m;
}

// Fixture that builds the device check's scene by hand and steps it at a fixed frame time. The
// constructor only loads the scene; frames run when a test asks for them, so what waking does can
// be seen apart from what starting and later frames do.
struct Device {
  FakePlatform platform;
  std::unique_ptr<Engine> engine;
  World* w = nullptr;
  MeshPtr high = quadMesh("High"), low = quadMesh("Low");
  SkinnedMeshRenderer* head = nullptr;
  ShowFPS* meter = nullptr;
  CheckSystem* check = nullptr;
  ui::Text* memoryText = nullptr;
  ui::Text* debugText = nullptr;

  // dt: the frame time; checkFirst: the check's object (and so its start) before the
  // meter's; meterOn: false leaves the meter disabled (it never measures).
  float dt;

  explicit Device(int memoryMb, float frameTime = 1.0f / 60.0f, bool checkFirst = false, bool meterOn = true)
      : dt(frameTime) {
    platform.memoryMb = memoryMb;
    EngineOptions o;
    o.fixedStep = true;
    o.fixedDt = dt;
    engine = std::make_unique<Engine>(platform, o);
    engine->skipRender = true;
    w = &engine->world();
    // The log is shared by the whole process and logged() searches all of it, so lines from an
    // earlier row or test would otherwise count as this one's.
    Log::clear();
    DebugScript::T_DebugText = nullptr;
    // The two flags are captured by value because they are constructor parameters, while the world
    // keeps the builder; the rest is reached through this fixture, which must stay in place while
    // the scene can be loaded.
    w->registerScene("Device", -1, [&, checkFirst, meterOn](World& world) {
      GameObject* dbg = world.createObject("DebugText");
      debugText = dbg->addComponent<ui::Text>();
      dbg->addComponent<DebugScript>()->B_DebugActive = true;
      memoryText = world.createObject("MemoryText")->addComponent<ui::Text>();
      GameObject* h = world.createObject("HeadMesh");
      head = h->addComponent<SkinnedMeshRenderer>();
      head->sharedMesh = high;
      h->addComponent<MeshCollider>()->sharedMesh = high;
      auto mat = Material::create(ShaderKind::Unlit, Color(1));
      mat->setMainTexture(Texture::create(8, 8));
      h->addComponent<PaintSurface>()->setUp(mat, high, false);
      // Only the object's place in the creation order changes. The component is added further down
      // in both cases, once the meter it refers to exists.
      GameObject* checkObj = checkFirst ? world.createObject("Check") : nullptr;
      meter = world.createObject("Meter")->addComponent<ShowFPS>();
      meter->setEnabled(meterOn);
      if (!checkObj) checkObj = world.createObject("Check");
      check = checkObj->addComponent<CheckSystem>();
      // These references are set after the component is added, yet the memory check already uses
      // them during loadScene, so it relies on waking happening after the builder has returned.
      check->Sc_ShowFps = meter;
      check->test = memoryText;
      check->Tobrik_mesh = head;
      check->High_poly = high;
      check->Low_poly = low;
    });
    w->loadScene("Device");
  }
  void runFor(float seconds) {
    // Adding a half rounds to the nearest frame count instead of cutting down: 0.4 s at 1/19.96 s
    // a frame is 7.98 frames, which runs 8 and not 7.
    for (int i = 0, n = int(seconds / dt + 0.5f); i < n; ++i) engine->frame(FrameEvents{});
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine->frame(FrameEvents{});
  }
  // Matches a whole line exactly, not a part of one.
  bool logged(const std::string& line) const {
    for (const std::string& l : Log::lines())
      if (l == line) return true;
    return false;
  }
  bool lowHead() const { return head->sharedMesh == low; }
};

TEST(CheckSystem, MemoryPicksTheFrameRateTargetAndTheHeadWhenItWakes) {
  struct Row { int mb; int target; bool low; };
  // The rows sit on both sides of each limit: more than 3600 MB gives 60 frames per second, and
  // 1600 MB or less swaps in the low mesh. In between, the target drops to 30 but the high mesh
  // stays.
  const Row rows[] = {{3601, 60, false}, {3600, 30, false}, {1601, 30, false}, {1600, 30, true}, {512, 30, true}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.mb);
    // No frame is run in this test, so everything checked below has to be done while the scene
    // loads.
    Device d(r.mb);
    EXPECT_EQ(d.w->time().targetFrameRate, r.target);
    EXPECT_EQ(d.w->time().vSyncCount, 0) << "vsync off: the target governs";
    EXPECT_EQ(d.memoryText->text(), std::to_string(r.mb));
    EXPECT_EQ(d.lowHead(), r.low);
    EXPECT_EQ(d.logged("Low poly model apply because of memory"), r.low);
    // the collider and the paintable surface follow the drawn mesh
    MeshPtr drawn = d.head->sharedMesh;
    EXPECT_EQ(d.head->getComponent<MeshCollider>()->sharedMesh, drawn);
    EXPECT_EQ(d.head->getComponent<PaintSurface>()->hitMesh(), drawn);
  }
}

TEST(CheckSystem, TheMeasuredFrameRateHalfASecondInDecidesTheHeadByItsRoundedText) {
  struct Row { float dt; const char* text; Color colour; bool low; };
  const Color green(0, 1, 0, 1), red(1, 0, 0, 1), yellow = ShowFPS::colorFor(10);
  const Row rows[] = {{1.0f / 60, "60.0", green, false},
                      {0.05f, "20.0", red, true},
                      {0.1f, "10.0", yellow, true},
                      {1.0f / 19.96f, "20.0", red, true},   // rounds to 20.0: falls back
                      {1.0f / 20.06f, "20.1", red, false}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.text);
    // 4096 MB is above both memory limits, so only the measured frame rate can swap the mesh here.
    Device d(4096, r.dt);
    d.frames(1);
    EXPECT_EQ(d.meter->sFPS, "NaN") << "the first measurement counts no frame";
    // At 60 frames per second this makes 25 frames, about 0.42 s; the next 12 reach about 0.62 s,
    // past the half second at which the meter measures and the check decides.
    d.runFor(0.4f);
    EXPECT_FALSE(d.lowHead()) << "nothing decided before half a second";
    d.runFor(0.2f);
    EXPECT_EQ(d.meter->sFPS, r.text);
    EXPECT_EQ(d.meter->textColor(), r.colour);
    EXPECT_EQ(d.lowHead(), r.low);
    EXPECT_EQ(d.logged("Low poly model apply because of FPS"), r.low);
    EXPECT_EQ(d.head->getComponent<MeshCollider>()->sharedMesh, d.head->sharedMesh);
    // decided once: a fast game later keeps the light head
    d.runFor(1.0f);
    EXPECT_EQ(d.lowHead(), r.low);
  }
}

TEST(CheckSystem, TheCheckReadsTheMeterAfterItsMeasurementWhicheverStartsFirst) {
  // At 20 frames per second the mesh must be swapped. A check that read the meter before its
  // measurement would find "NaN" and keep the high mesh, so the swap proves the order.
  for (bool checkFirst : {false, true}) {
    SCOPED_TRACE(checkFirst ? "check starts first" : "meter starts first");
    Device d(4096, 0.05f, checkFirst);
    d.runFor(0.6f);
    EXPECT_TRUE(d.lowHead());
    EXPECT_TRUE(d.logged("Low poly model apply because of FPS"));
  }
}

TEST(CheckSystem, AMeterTextThatIsNotANumberKeepsTheMesh) {
  struct Row { const char* text; bool low; };
  // The whole text must read as a number: a comma or a trailing unit rejects it, while a leading
  // space is accepted.
  const Row rows[] = {{"", false}, {"NaN", false}, {"abc", false}, {"20,0", false}, {"20.0 FPS", false},
                      {"19.5", true}, {" 20.0", true}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.text);
    // With the meter disabled nothing overwrites the text set by hand on the next line, and the
    // fast frame time gives no reason of its own for a swap.
    Device d(4096, 1.0f / 60, false, /*meterOn=*/false);
    d.meter->sFPS = r.text;
    d.runFor(0.6f);
    EXPECT_EQ(d.lowHead(), r.low);
  }
}

TEST(CheckSystem, TheDebugLinesFollowTheStartUpInTime) {
  Device d(4096);
  d.frames(1);
  EXPECT_EQ(d.debugText->text(), "\nScene Started");
  d.runFor(0.55f);
  EXPECT_EQ(d.debugText->text(), "\nScene Started\nMesh Attribution");
  d.runFor(0.5f);
  EXPECT_EQ(d.debugText->text(), "\nScene Started\nMesh Attribution\nLoading Image start disapearing");
  d.runFor(0.9f);
  EXPECT_EQ(d.debugText->text(), "\nScene Started\nMesh Attribution\nLoading Image start disapearing");
  d.runFor(0.2f);
  EXPECT_EQ(d.debugText->text(),
            "\nScene Started\nMesh Attribution\nLoading Image start disapearing\nLoading Image disapeared");
}

TEST(ShowFPS, DecimalsAreClampedAndColoursFollowTheThresholds) {
  struct Row { int decimals; const char* text; };
  // 1/16 s frames: exactly 16 frames per second in binary floats
  const Row rows[] = {{12, "16.0000000000"}, {10, "16.0000000000"}, {3, "16.000"}, {0, "16"}, {-4, "16"}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.decimals);
    Device d(4096, 0.0625f);
    d.meter->nbDecimal = r.decimals;
    d.runFor(0.55f);
    EXPECT_EQ(d.meter->sFPS, r.text);
  }
  struct Shade { double fps; Color c; };
  // Green starts at 30 and red covers the range above 10 and below 30; 10 itself already belongs
  // to the lowest shade.
  const Shade shades[] = {{30, Color(0, 1, 0, 1)}, {29.9, Color(1, 0, 0, 1)}, {10.01, Color(1, 0, 0, 1)},
                          {10, ShowFPS::colorFor(0)}, {0, ShowFPS::colorFor(0)}};
  for (const Shade& s : shades) EXPECT_EQ(ShowFPS::colorFor(s.fps), s.c) << s.fps;
  // The last two rows compare colorFor with itself and would pass even if the lowest shade were
  // red, so the difference is checked here.
  EXPECT_NE(ShowFPS::colorFor(10), Color(1, 0, 0, 1));
}

TEST(ShowFPS, APausedGameAddsNoFrameRate) {
  Device d(4096);
  d.runFor(0.55f);
  d.w->time().timeScale = 0;
  d.frames(30);  // no scaled time passes: the routine waits, no frames are counted
  d.w->time().timeScale = 1;
  // Long enough for another measurement to finish after the pause. Had the 30 paused frames been
  // counted with no time passing, the reading would be far above 60.
  d.runFor(0.55f);
  EXPECT_EQ(d.meter->sFPS, "60.0");
}

TEST(MobilePermonance, SetsThirtyFramesAndVsyncOffWhenItStarts) {
  FakePlatform p;
  EngineOptions o;
  o.fixedStep = true;
  Engine e(p, o);
  World& w = e.world();
  e.skipRender = true;
  w.registerScene("Plain", -1, [](World& world) { world.createObject("Perf")->addComponent<MobilePermonance>(); });
  w.loadScene("Plain");
  // Still the value from before the component's start: loading the scene changes nothing, and the
  // first frame brings the target to 30.
  EXPECT_EQ(w.time().targetFrameRate, 60);
  e.frame(FrameEvents{});
  EXPECT_EQ(w.time().targetFrameRate, 30);
  EXPECT_EQ(w.time().vSyncCount, 0);
}

}  // namespace
}  // namespace mw
