// The loads a child makes at 1080 x 1920 on the headless GL context, as played: from the
// selection screen to each character in turn (Tobrik first, so its load finds no picture
// drawn yet), and from the character back to the selection; three runs, each from
// nothing drawn, and the middle figure of the three. Per character: the longest frame
// from the tap until the new scene has drawn its first frame (with the GPU's finish, and
// the main thread's own work without it), the main thread's work in the frame the scene
// comes up in and in its first frame drawn, and the whole load's time (tap to the first
// frame drawn); the same for the way back; beside them the character scene's own frame
// once the overlay has gone (the median, and its longest main-thread work): the floor
// any frame of the scene stands on. The longest frame is what a child would see stutter.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_platform.h"
#include "content/art_cache.h"
#include "content/character_def.h"
#include "content/scenes.h"
#include "content/selection_scene.h"
#include "engine/core/log.h"
#include "engine/engine.h"
#include "game/core/GameManagerScript.h"
#include "game/startup/CharacterSelect.h"

namespace mw {
namespace {

using bench::BenchPlatform;
using bench::finishFrame;
using bench::glContext;
using bench::Clock;
using bench::ms;

// One run of the game for all six loads, started at the selection screen.
struct Run {
  BenchPlatform plat;
  std::unique_ptr<Engine> engine;
  Run() {
    plat.gl = true;
    Log::setEcho(nullptr);
    engine = std::make_unique<Engine>(plat, EngineOptions{true, 1.0f / 60.0f});
    World::setCurrent(&engine->world());
    registerAllScenes(engine->world());
    engine->world().loadScene(kCharacterSelectionScene);
    for (int i = 0; i < 70; ++i) frame();  // the overlay has uncovered the selection
  }
  ~Run() {
    engine.reset();
    World::setCurrent(nullptr);
  }
  World& world() { return engine->world(); }
  double mainMs = 0;  // the last frame's own work, without waiting for the GPU to finish
  double frame() {
    auto a = Clock::now();
    engine->frame({}, {});
    mainMs = ms(a, Clock::now());
    finishFrame();
    Log::clear();
    return ms(a, Clock::now());
  }
  struct Load {
    double longest = 0, longestMain = 0;  // of every frame of the load
    double upMain = 0;                    // the frame the new scene comes up in (its build)
    double first = 0, firstMain = 0;      // the new scene's first frame drawn
    double total = 0;
    int frames = 0;
  };
  // Frames from now until `scene` is up and has drawn one frame.
  Load until(const std::string& scene, Clock::time_point start) {
    Load l;
    for (int n = 0; n < 3000; ++n) {
      bool up = world().activeSceneName() == scene;
      double t = frame();
      ++l.frames;
      l.longest = std::max(l.longest, t);
      l.longestMain = std::max(l.longestMain, mainMs);
      if (up) {
        l.first = t;
        l.firstMain = mainMs;
        break;
      }
      if (world().activeSceneName() == scene) l.upMain = mainMs;
    }
    l.total = ms(start, Clock::now());
    return l;
  }
};

// What one character's loads took in one run.
struct Figures {
  Run::Load there, back;
  double sceneFrame = 0, sceneMain = 0;
};

constexpr int kRuns = 3;

// kRuns runs of the game, each from nothing drawn yet (the art cache emptied), each
// loading the six characters in turn: figures[run][character].
const std::vector<std::vector<Figures>>& allRuns() {
  static std::vector<std::vector<Figures>> figures;
  if (!figures.empty()) return figures;
  for (int n = 0; n < kRuns; ++n) {
    clearArtCache();
    Run r;
    std::vector<Figures>& ours = figures.emplace_back();
    for (const char* key : kCharacterKeys) {
      std::string lower = key;
      for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
      Figures f;
      auto start = Clock::now();
      r.world().findComponent<CharacterSelect>()->LoadCharacter(lower);
      f.there = r.until(key, start);
      // The overlay fades out over the character; then the scene's own frames.
      for (int i = 0; i < 70; ++i) r.frame();
      std::vector<double> frames;
      for (int i = 0; i < 30; ++i) {
        frames.push_back(r.frame());
        f.sceneMain = std::max(f.sceneMain, r.mainMs);
      }
      std::sort(frames.begin(), frames.end());
      f.sceneFrame = frames[frames.size() / 2];
      start = Clock::now();
      r.world().findComponent<GameManagerScript>()->ChangeCharacter();
      f.back = r.until(kCharacterSelectionScene, start);
      for (int i = 0; i < 70; ++i) r.frame();
      ours.push_back(f);
    }
  }
  return figures;
}

// The middle of the runs' figures (the machine is shared: one run may be unlucky).
double median(int character, const std::function<double(const Figures&)>& of) {
  std::vector<double> v;
  for (const auto& run : allRuns()) v.push_back(of(run[size_t(character)]));
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

void BM_SelectionToCharacterAndBack1080x1920(benchmark::State& st) {
  if (!glContext()) return st.SkipWithError("no GL ES context");
  const int c = int(st.range(0));
  allRuns();
  for (auto _ : st) st.SetIterationTime(median(c, [](const Figures& f) { return f.there.total + f.back.total; }) / 1000);
  st.SetLabel(kCharacterKeys[size_t(c)]);
  auto put = [&](const std::string& name, const std::function<double(const Figures&)>& of) {
    st.counters[name] = median(c, of);
  };
  put("load_max_frame_ms", [](const Figures& f) { return f.there.longest; });
  put("load_max_main_ms", [](const Figures& f) { return f.there.longestMain; });
  put("load_up_main_ms", [](const Figures& f) { return f.there.upMain; });
  put("load_first_main_ms", [](const Figures& f) { return f.there.firstMain; });
  put("load_ms", [](const Figures& f) { return f.there.total; });
  put("back_max_frame_ms", [](const Figures& f) { return f.back.longest; });
  put("back_max_main_ms", [](const Figures& f) { return f.back.longestMain; });
  put("back_up_main_ms", [](const Figures& f) { return f.back.upMain; });
  put("back_ms", [](const Figures& f) { return f.back.total; });
  put("scene_frame_ms", [](const Figures& f) { return f.sceneFrame; });       // the character's own frame
  put("scene_max_main_ms", [](const Figures& f) { return f.sceneMain; });    // and its longest work
}

BENCHMARK(BM_SelectionToCharacterAndBack1080x1920)
    ->DenseRange(0, 5)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseManualTime();

}  // namespace
}  // namespace mw
