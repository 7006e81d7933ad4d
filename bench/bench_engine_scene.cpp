// One frame of the engine's test scene at 1080 × 1920 on the headless platform with an
// offscreen GL ES context (as `mugwrinkle --headless` runs): the whole frame, drawn and
// finished, and the logic alone (Engine::skipRender). The render cost is the difference,
// printed as render_ms; set it beside tools/bench-floor.sh's frame_ms from the same run.
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>

#include "content/engine_test_scene.h"
#include "engine/core/world.h"
#include "engine/engine.h"
#include "engine/render/renderer.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/sdl/SdlPlatform.h"

namespace mw {
namespace {

constexpr int kW = 1080, kH = 1920;

// The offscreen window whose context the headless platform draws with; one per process.
SdlPlatform* glHost() {
  static std::unique_ptr<SdlPlatform> host = [] {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    SdlOptions so;
    so.offscreen = true;
    so.audio = false;
    so.width = kW;
    so.height = kH;
    so.dataFolder = "/tmp";
    return std::make_unique<SdlPlatform>(so);
  }();
  return (host->ok() && host->hasGl()) ? host.get() : nullptr;
}

struct SceneRun {
  HeadlessPlatform plat{[] {
    HeadlessOptions o;
    o.width = kW;
    o.height = kH;
    return o;
  }()};
  std::unique_ptr<Engine> engine;
  explicit SceneRun(bool gl) {
    if (gl) plat.setGlHost(glHost());
    engine = std::make_unique<Engine>(plat, EngineOptions{true, 1.0f / 60});
    World& w = engine->world();
    w.registerScene(EngineTestScene::kName, -1, buildEngineTestScene);
    w.loadScene(EngineTestScene::kName);
  }
  // A frame as the binary shows it: drawn, presented, and waited for (one pixel read
  // back, as the floor program does), so that the GPU's work is counted.
  void frame() {
    engine->frame({}, {});
    if (!engine->skipRender) {
      plat.swapBuffers();
      unsigned char px[4];
      glReadPixels(kW / 2, kH / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
      benchmark::DoNotOptimize(px[0]);
    }
  }
};

double g_logicMs = -1;  // from BM_EngineSceneLogic, which runs first

template <class F>
double timedLoop(benchmark::State& st, F&& f) {
  using Clock = std::chrono::steady_clock;
  double total = 0;
  for (auto _ : st) {
    auto t = Clock::now();
    f();
    total += std::chrono::duration<double, std::milli>(Clock::now() - t).count();
  }
  return st.iterations() ? total / double(st.iterations()) : 0;
}

void BM_EngineSceneLogic(benchmark::State& st) {
  SceneRun run(false);
  run.engine->skipRender = true;
  for (int i = 0; i < 10; ++i) run.frame();
  g_logicMs = timedLoop(st, [&] { run.frame(); });
  st.counters["logic_ms"] = g_logicMs;
}
BENCHMARK(BM_EngineSceneLogic)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(1.0);

void BM_EngineSceneFrame1080x1920(benchmark::State& st) {
  if (!glHost()) return st.SkipWithError("no offscreen GL ES context");
  SceneRun run(true);
  if (!run.engine->world().sys<Renderer>().hasGl()) return st.SkipWithError("the renderer found no GL");
  for (int i = 0; i < 10; ++i) run.frame();
  double whole = timedLoop(st, [&] { run.frame(); });
  st.counters["frame_ms"] = whole;
  st.counters["draw_calls"] = run.engine->world().sys<Renderer>().drawCalls();
  st.counters["triangles"] = run.engine->world().sys<Renderer>().triangles();
  if (g_logicMs >= 0) {
    st.counters["logic_ms"] = g_logicMs;
    st.counters["render_ms"] = whole - g_logicMs;
  }
}
BENCHMARK(BM_EngineSceneFrame1080x1920)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace
}  // namespace mw
