// The way into the game at 1080 x 1920 on the headless GL context: a frame of the logo
// scene (a picture of the clip decoded and uploaded when its time comes, drawn), and a
// character chosen on the selection screen, frame by frame until its scene has been up
// for half a second behind the loading overlay: the longest frame of the way, the frame
// the scene comes up in, and how many frames it took. The longest frame is what a child
// would see stutter.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>

#include "bench/bench_platform.h"
#include "content/art_cache.h"
#include "content/boot_scenes.h"
#include "content/scenes.h"
#include "content/selection_scene.h"
#include "engine/core/log.h"
#include "engine/engine.h"
#include "game/startup/CharacterSelect.h"

namespace mw {
namespace {

using bench::BenchPlatform;
using bench::finishFrame;
using bench::glContext;
using bench::Clock;
using bench::ms;

struct Boot {
  BenchPlatform plat;
  std::unique_ptr<Engine> engine;
  explicit Boot(const char* scene) {
    plat.gl = true;
    Log::setEcho(nullptr);
    engine = std::make_unique<Engine>(plat, EngineOptions{true, 1.0f / 60.0f});
    World::setCurrent(&engine->world());
    registerAllScenes(engine->world());
    engine->world().loadScene(scene);
  }
  ~Boot() {
    engine.reset();
    World::setCurrent(nullptr);
  }
  double frame() {
    auto a = Clock::now();
    engine->frame({}, {});
    finishFrame();
    return ms(a, Clock::now());
  }
};

void BM_LogoFrame1080x1920(benchmark::State& st) {
  if (!glContext()) return st.SkipWithError("no GL ES context");
  Boot b(kLogoScene);
  b.frame();
  double worst = 0;
  for (auto _ : st) {
    // The clip is 3 s: the logo scene starts again when it ends.
    if (b.engine->world().activeSceneName() != kLogoScene) b.engine->world().loadScene(kLogoScene);
    worst = std::max(worst, b.frame());
  }
  st.counters["max_frame_ms"] = worst;
}

// Arg 0: the pictures in memory from the selection's own build (warm); 1: none (cold, as
// after a start in another scene).
void BM_ChooseCharacterLoad1080x1920(benchmark::State& st) {
  if (!glContext()) return st.SkipWithError("no GL ES context");
  double worst = 0, activation = 0, frames = 0;
  for (auto _ : st) {
    if (st.range(0) == 1) clearArtCache();
    Boot b(kCharacterSelectionScene);
    for (int i = 0; i < 70; ++i) b.frame();
    if (st.range(0) == 1) clearArtCache();
    auto* select = b.engine->world().findComponent<CharacterSelect>();
    auto start = Clock::now();
    select->LoadCharacter("zefi");
    int n = 0, after = -1;
    while (after < 30 && n < 2000) {
      std::string before = b.engine->world().activeSceneName();
      double t = b.frame();
      ++n;
      worst = std::max(worst, t);
      if (after < 0 && b.engine->world().activeSceneName() != before) {
        activation = std::max(activation, t);
        after = 0;
      } else if (after >= 0) {
        ++after;
      }
    }
    frames = n;
    st.SetIterationTime(ms(start, Clock::now()) / 1000);
  }
  st.counters["max_frame_ms"] = worst;
  st.counters["activation_frame_ms"] = activation;
  st.counters["frames"] = frames;
}

BENCHMARK(BM_LogoFrame1080x1920)->Unit(benchmark::kMillisecond)->Iterations(150);
BENCHMARK(BM_ChooseCharacterLoad1080x1920)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2)->UseManualTime();

}  // namespace
}  // namespace mw
