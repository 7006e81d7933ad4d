// The full character scene: building it from its file, one frame at 1080 x 1920 with the
// logic and the drawing apart (Engine::skipRender), a touch ray against the head mesh,
// and the process's resident memory once the scene is up.
#include <GLES3/gl3.h>
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <time.h>
#include <unistd.h>

#include "bench/bench_platform.h"
#include "content/art_cache.h"
#include "content/character_def.h"
#include "content/character_scene.h"
#include "content/scenes.h"
#include "engine/core/world.h"
#include "engine/engine.h"
#include "engine/physics/physics_system.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/ui/debug_gui.h"
#include "game/navigation/MenusAnimationsManager.h"

namespace mw {
namespace {

// The clock moves one 60 Hz frame at every reading, as the scene's timers expect.
struct BenchPlatform : bench::BenchPlatform {
  BenchPlatform() { step = 1.0 / 60.0; }
};
using bench::glContext;
using bench::kH;
using bench::kW;

double processCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

double residentMb() {
  std::ifstream in("/proc/self/statm");
  long pages = 0, rss = 0;
  in >> pages >> rss;
  return double(rss) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void BM_CharacterSceneBuild(benchmark::State& st) {
  BenchPlatform plat;
  const char* key = kCharacterKeys[size_t(st.range(0))];
  for (auto _ : st) {
    st.PauseTiming();
    auto w = std::make_unique<World>(&plat);
    st.ResumeTiming();
    std::string err;
    if (!buildCharacterSceneFromFile(*w, key, err)) return st.SkipWithError(err.c_str());
    st.PauseTiming();
    w.reset();
    st.ResumeTiming();
  }
  st.SetLabel(key);
}

// A first build: every drawn picture is made again (as at the first scene of a run).
void BM_CharacterSceneBuildCold(benchmark::State& st) {
  BenchPlatform plat;
  for (auto _ : st) {
    st.PauseTiming();
    clearArtCache();
    auto w = std::make_unique<World>(&plat);
    st.ResumeTiming();
    std::string err;
    if (!buildCharacterSceneFromFile(*w, "Tobrik", err)) return st.SkipWithError(err.c_str());
    st.PauseTiming();
    w.reset();
    st.ResumeTiming();
  }
}

struct Running {
  BenchPlatform plat;
  std::unique_ptr<Engine> engine;
  // memoryMb: what the device check reads (1600 and less gives the low-polygon head).
  explicit Running(bool gl, int memoryMb = 4096) {
    plat.gl = gl;
    plat.memoryMb = memoryMb;
    engine = std::make_unique<Engine>(plat, EngineOptions{true, 1.0f / 60.0f});
    registerAllScenes(engine->world());
    engine->world().loadScene("Tobrik");
    for (int i = 0; i < 3; ++i) engine->frame({}, {});
  }
};

void BM_CharacterFrameLogic(benchmark::State& st) {
  Running r(false);
  r.engine->skipRender = true;
  for (auto _ : st) r.engine->frame({}, {});
  st.counters["rss_mb"] = residentMb();
  st.counters["objects"] = double(r.engine->world().allObjects().size());
}

// One workshop's frame (the argument: 0 makeup, 1 grimace, 2 hair, 3 pose), reached
// through the workshop navigation and settled before timing.
void BM_CharacterFrameRender1080x1920(benchmark::State& st) {
  if (!glContext()) return st.SkipWithError("no GL ES context");
  Running r(true);
  Renderer& ren = r.engine->world().sys<Renderer>();
  static const char* names[] = {"makeup", "grimace", "hair", "pose"};
  const int workshop = int(st.range(0));
  st.SetLabel(names[workshop]);
  auto* nav = dynamic_cast<MenusAnimationsManager*>(r.engine->world().findComponentByType("MenusAnimationsManager"));
  if (!nav) return st.SkipWithError("no workshop navigation");
  for (int i = 0; i < 120; ++i) r.engine->frame({}, {});  // the start's reset ends
  if (workshop > 0) nav->GoToWorkShop(workshop);
  for (int i = 0; i < 180; ++i) r.engine->frame({}, {});  // the glide and the tools' slides end
  if (nav->ActualWorkshop != workshop) return st.SkipWithError("the workshop did not open");
  if (const char* hide = std::getenv("MW_BENCH_HIDE")) {  // cost of parts: names, comma separated
    std::string list = hide;
    size_t p = 0;
    while (p <= list.size()) {
      size_t q = list.find(',', p);
      std::string n = list.substr(p, q == std::string::npos ? std::string::npos : q - p);
      if (GameObject* g = r.engine->world().find(n)) g->setActive(false);
      if (q == std::string::npos) break;
      p = q + 1;
    }
  }
  double cpu0 = processCpuMs();
  for (auto _ : st) {
    r.engine->frame({}, {});
    bench::finishFrame();
  }
  // The work of a frame on every thread (the driver's rasterisers too), which a busy
  // machine changes less than the wall time.
  st.counters["cpu_ms_all_threads"] = (processCpuMs() - cpu0) / double(std::max<int64_t>(1, st.iterations()));
  st.counters["triangles"] = double(ren.triangles());
  st.counters["draw_calls"] = double(ren.drawCalls());
  st.counters["rss_mb"] = residentMb();
}

// The makeup workshop's frame with the high (0) or the low (1) polygon head, as the
// device check gives them by memory; and with the frame-rate meter of a debug run (2:
// high head, the meter drawn), whose cost is the difference from 0.
void BM_CharacterHeadFrame1080x1920(benchmark::State& st) {
  if (!glContext()) return st.SkipWithError("no GL ES context");
  const int arg = int(st.range(0));
  ui::DebugGui::setShown(arg == 2);
  Running r(true, arg == 1 ? 1500 : 4096);
  static const char* names[] = {"high head", "low head", "high head + meter"};
  st.SetLabel(names[arg]);
  Renderer& ren = r.engine->world().sys<Renderer>();
  for (int i = 0; i < 120; ++i) r.engine->frame({}, {});
  double cpu0 = processCpuMs();
  for (auto _ : st) {
    r.engine->frame({}, {});
    bench::finishFrame();
  }
  st.counters["cpu_ms_all_threads"] = (processCpuMs() - cpu0) / double(std::max<int64_t>(1, st.iterations()));
  st.counters["triangles"] = double(ren.triangles());
  st.counters["draw_calls"] = double(ren.drawCalls());
  if (auto* g = r.engine->world().sysIfAny<ui::DebugGui>()) {
    size_t v = 0;
    for (const UiBatch& b : g->drawList().batches) v += b.vertices.size();
    st.counters["meter_vertices"] = double(v);
  }
  ui::DebugGui::setShown(false);
}

// The meter's own work on the CPU each frame: the debug interface's frame (the finger,
// the window, the label) and the conversion of its triangles, without drawing.
void BM_FrameRateMeterGui(benchmark::State& st) {
  ui::DebugGui::setShown(true);
  Running r(false);
  r.engine->skipRender = true;
  World& w = r.engine->world();
  ui::DebugGui* gui = w.sysIfAny<ui::DebugGui>();
  if (!gui || gui->clientCount() == 0) return st.SkipWithError("no meter");
  for (auto _ : st) gui->frame(w.input(), 1.0f / 60.0f, kW, kH);
  ui::DebugGui::setShown(false);
}

void BM_HeadMeshRaycast(benchmark::State& st) {
  Running r(false);
  World& w = r.engine->world();
  Camera* cam = Camera::main(w);
  auto& phys = w.sys<PhysicsSystem>();
  int hits = 0, i = 0;
  for (auto _ : st) {
    // sweep over the face, as a brush stroke would
    float x = float(kW) * (0.3f + 0.4f * float(i % 17) / 16.f), y = float(kH) * (0.4f + 0.25f * float(i % 13) / 12.f);
    ++i;
    RaycastHit hit;
    hits += phys.raycast(cam->screenPointToRay(Vec3(x, y, 0)), hit, INFINITY, 1u << kLayerPaint);
  }
  st.counters["hit_ratio"] = double(hits) / double(std::max<int64_t>(1, st.iterations()));
}

}  // namespace
}  // namespace mw

BENCHMARK(mw::BM_CharacterSceneBuild)->DenseRange(0, 5)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(mw::BM_CharacterSceneBuildCold)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(mw::BM_CharacterFrameLogic)->Unit(benchmark::kMillisecond);
BENCHMARK(mw::BM_CharacterFrameRender1080x1920)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(mw::BM_CharacterHeadFrame1080x1920)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(mw::BM_FrameRateMeterGui)->Unit(benchmark::kMicrosecond);
BENCHMARK(mw::BM_HeadMeshRaycast)->Unit(benchmark::kMicrosecond);
