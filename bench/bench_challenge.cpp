// The matching challenge: scoring a face against its target (CheckMatch, on the logic
// of the real scene), and the frames of a challenge's preparation drawn at 1080 x 1920
// on GL: the frame that photographs the target (drawing plus the read-back of the whole
// screen into a picture), and the frame the interface comes back in (the new 8 MB target
// uploaded), each beside a plain grimace-workshop frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>

#include "bench/bench_platform.h"
#include "content/scenes.h"
#include "engine/engine.h"
#include "engine/ui/image.h"
#include "game/core/GameManagerScript.h"
#include "game/navigation/MenusAnimationsManager.h"

namespace mw {
namespace {

struct BenchPlatform : bench::BenchPlatform {
  BenchPlatform() { step = 1.0 / 60.0; }
};

struct Grimace {
  BenchPlatform plat;
  std::unique_ptr<Engine> engine;
  GameManagerScript* hub = nullptr;
  explicit Grimace(bool gl) {
    plat.gl = gl;
    engine = std::make_unique<Engine>(plat, EngineOptions{true, 1.0f / 60.0f});
    engine->skipRender = true;
    World& w = engine->world();
    registerAllScenes(w);
    w.loadScene("Tobrik");
    frames(120);
    hub = findHub(w);
    if (hub && hub->Sc_AnimationManager) hub->Sc_AnimationManager->GoToWorkShop(1);
    frames(180);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine->frame({}, {});
  }
  const void* target() const {
    auto* im = hub && hub->Model ? hub->Model->getComponent<ui::Image>() : nullptr;
    return im && im->sprite() ? im->sprite()->texture.get() : nullptr;
  }
  // One drawn frame, shown, in milliseconds.
  double drawnFrame() {
    auto t0 = std::chrono::steady_clock::now();
    engine->frame({}, {});
    bench::finishFrame();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  }
};

void BM_CheckMatch(benchmark::State& st) {
  Grimace g(false);
  if (!g.hub) return st.SkipWithError("no hub");
  g.hub->NewChallenge();
  g.frames(200);
  for (auto _ : st) g.hub->CheckMatch();
  st.counters["score"] = g.hub->matchScore();
}

void BM_ChallengeTargetFrame1080x1920(benchmark::State& st) {
  if (!bench::glContext()) return st.SkipWithError("no GL ES context");
  Grimace g(true);
  if (!g.hub) return st.SkipWithError("no hub");
  g.engine->skipRender = false;
  g.frames(3);
  double plain = 0, capture = 0, back = 0;
  int n = 0;
  for (auto _ : st) {
    plain += g.drawnFrame();
    g.engine->skipRender = true;
    g.hub->NewChallenge();
    g.frames(145);  // 2.42 s: the interface hidden, the grimace settled
    g.engine->skipRender = false;
    g.drawnFrame();
    const void* before = g.target();
    double ms = 0;
    for (int i = 0; i < 20 && g.target() == before; ++i) ms = g.drawnFrame();
    if (g.target() == before) return st.SkipWithError("no target was taken");
    capture += ms;
    double last = 0;  // the frame the interface comes back in, with the new picture
    for (int i = 0; i < 40 && !g.hub->UI->activeSelf(); ++i) last = g.drawnFrame();
    back += last;
    g.engine->skipRender = true;
    g.frames(40);  // the reset ends
    g.engine->skipRender = false;
    g.drawnFrame();
    st.SetIterationTime(ms / 1000.0);
    ++n;
  }
  n = std::max(n, 1);
  st.counters["plain_ms"] = plain / n;
  st.counters["capture_ms"] = capture / n;
  st.counters["interface_back_ms"] = back / n;
  st.counters["capture_vs_plain"] = capture / std::max(plain, 1e-9);
}

}  // namespace
}  // namespace mw

BENCHMARK(mw::BM_CheckMatch)->Unit(benchmark::kMicrosecond);
BENCHMARK(mw::BM_ChallengeTargetFrame1080x1920)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
