// The full character scene: building it from its file, one frame at 1080 x 1920 with the
// logic and the drawing apart (Engine::skipRender), a touch ray against the head mesh,
// and the process's resident memory once the scene is up.
#include <GLES3/gl3.h>
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <unistd.h>

#include "content/art_cache.h"
#include "content/character_def.h"
#include "content/character_scene.h"
#include "content/scenes.h"
#include "engine/core/world.h"
#include "engine/engine.h"
#include "engine/physics/physics_system.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "platform/platform.h"

namespace mw {
namespace {

constexpr int kW = 1080, kH = 1920;

class BenchPlatform : public Platform {
 public:
  class Silent : public AudioDevice {
   public:
    bool open(std::function<void(float*, int)>) override { return false; }
    void close() override {}
    int sampleRate() const override { return 48000; }
    bool isOpen() const override { return false; }
  } audioDev;
  bool gl = false;
  double t = 0;
  std::string name() const override { return "bench"; }
  std::string dataFolder() override { return "/tmp"; }
  int deviceMemoryMb() override { return 4096; }
  std::string systemLanguage() override { return "English"; }
  std::string resourceFolder() override { return std::string(MW_SOURCE_DIR) + "/assets"; }
  int screenWidth() override { return kW; }
  int screenHeight() override { return kH; }
  std::vector<PlatformEvent> pollEvents() override { return {}; }
  void swapBuffers() override {}
  bool hasGl() override { return gl; }
  double nowSeconds() override { return t += 1.0 / 60.0; }
  AudioDevice& audio() override { return audioDev; }
  bool saveToGallery(const std::string&, const std::string&, const PlatformPicture&) override { return true; }
  bool share(const std::string&, const std::string&) override { return true; }
  bool hasPermission(const std::string&) override { return true; }
  void requestPermission(const std::string&, std::function<void(PermissionAnswer)>) override {}
  std::vector<CameraDeviceInfo> cameraDevices() override { return {}; }
  bool cameraFrame(const std::string&, PlatformPicture&) override { return false; }
  float lightLux() override { return 0; }
  void openUrl(const std::string&) override {}
  void analyticsEvent(const std::string&, const nlohmann::json&) override {}
  nlohmann::json servicesJson() override { return nlohmann::json::object(); }
};

SDL_Window* g_window = nullptr;

bool glContext() {
  static bool tried = false, ok = false;
  if (tried) return ok;
  tried = true;
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  g_window = SDL_CreateWindow("bench", 0, 0, kW, kH, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!g_window) return false;
  SDL_GLContext c = SDL_GL_CreateContext(g_window);
  if (!c) return false;
  SDL_GL_MakeCurrent(g_window, c);
  SDL_GL_SetSwapInterval(0);
  ok = true;
  return ok;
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
  explicit Running(bool gl) {
    plat.gl = gl;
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

void BM_CharacterFrameRender1080x1920(benchmark::State& st) {
  if (!glContext()) return st.SkipWithError("no GL ES context");
  Running r(true);
  Renderer& ren = r.engine->world().sys<Renderer>();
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
  for (auto _ : st) {
    r.engine->frame({}, {});
    SDL_GL_SwapWindow(g_window);
    unsigned char px[4];
    glReadPixels(kW / 2, kH / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
    benchmark::DoNotOptimize(px[0]);
  }
  st.counters["triangles"] = double(ren.triangles());
  st.counters["draw_calls"] = double(ren.drawCalls());
  st.counters["rss_mb"] = residentMb();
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
BENCHMARK(mw::BM_CharacterFrameRender1080x1920)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(mw::BM_HeadMeshRaycast)->Unit(benchmark::kMicrosecond);
