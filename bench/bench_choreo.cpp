// The workshop choreography: the frame in which a workshop change starts (the close and
// open events with their slides, the character's blend tween, the sounds, the backdrop's
// glide), on the character scene without drawing. Prints the change's own time, the
// logic time of that frame, the tweens it made and the heap allocations of both. Then a
// frame of a pull cord held by a moving finger (the handle placement, the tilt, the
// ratchet and its sounds), logic alone.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <new>

#include "bench/alloc_count.h"
#include "bench/bench_platform.h"
#include "content/scenes.h"
#include "engine/core/random.h"
#include "engine/core/tween.h"
#include "engine/core/world.h"
#include "engine/engine.h"
#include "engine/ui/ui_camera.h"
#include "game/core/GameManagerScript.h"
#include "game/navigation/MenusAnimationsManager.h"


namespace mw {
namespace {

struct BenchPlatform : bench::BenchPlatform {
  BenchPlatform() { step = 1.0 / 60.0; }
};

struct Scene {
  BenchPlatform plat;
  std::unique_ptr<Engine> engine;
  World* w = nullptr;
  MenusAnimationsManager* nav = nullptr;
  Scene() {
    plat.gl = false;
    Random::seed(5);
    engine = std::make_unique<Engine>(plat, EngineOptions{true, 1.0f / 60.0f});
    engine->skipRender = true;
    w = &engine->world();
    registerAllScenes(*w);
    w->loadScene("Tobrik");
    frames(60);
    nav = w->findComponent<MenusAnimationsManager>();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine->frame({}, {});
  }
};

// Arg: the workshop left; the change goes to the next one (pose goes back to makeup).
void BM_WorkshopChangeFrame(benchmark::State& st) {
  Scene s;
  if (!s.nav) return st.SkipWithError("no workshop navigation in the character scene");
  const int from = int(st.range(0)), to = (from + 1) % 4;
  double changeMs = 0, frameMs = 0, tweens = 0, allocs = 0;
  long n = 0;
  // once first: lists and spare tweens have grown to their size
  s.nav->GoToWorkShop(from);
  s.frames(60);
  s.nav->GoToWorkShop(to);
  s.frames(60);
  for (auto _ : st) {
    st.PauseTiming();
    s.nav->GoToWorkShop(from);
    s.frames(60);
    int before = s.w->sys<TweenSystem>().count();
    st.ResumeTiming();
    long a0 = gAllocations.load();
    auto t0 = std::chrono::steady_clock::now();
    s.nav->GoToWorkShop(to);
    auto t1 = std::chrono::steady_clock::now();
    s.engine->frame({}, {});
    long a1 = gAllocations.load();
    st.PauseTiming();
    const FrameProfile& p = s.engine->profile();
    changeMs += std::chrono::duration<double, std::milli>(t1 - t0).count();
    frameMs += p.total() - p.ms[FrameProfile::Render];
    tweens += s.w->sys<TweenSystem>().count() - before;
    allocs += double(a1 - a0);
    ++n;
    st.ResumeTiming();
  }
  st.counters["change_ms"] = changeMs / double(n);
  st.counters["frame_logic_ms"] = frameMs / double(n);
  st.counters["logic_total_ms"] = (changeMs + frameMs) / double(n);
  st.counters["tweens_made"] = tweens / double(n);
  st.counters["allocs"] = allocs / double(n);
}
BENCHMARK(BM_WorkshopChangeFrame)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond)->Iterations(40);

// Arg 0: the random-grimace cord in the grimace workshop; 1: the background cord in the
// pose workshop. The finger goes up and down the band, a frame at a time. Args 2 and 3: the
// same workshops with no finger, the frame the cord's cost is read against.
void BM_HeldCordFrame(benchmark::State& st) {
  Scene s;
  if (!s.nav) return st.SkipWithError("no workshop navigation in the character scene");
  const bool background = st.range(0) % 2 == 1, idle = st.range(0) >= 2;
  s.nav->GoToWorkShop(background ? 3 : 1);
  s.frames(60);
  GameObject* ref = (background ? s.nav->PullReferenceBackground : s.nav->PullReference).get();
  GameManagerScript* hub = s.nav->Sc_GameManager.get();
  if (!ref || !hub) return st.SkipWithError("no pull cord in the character scene");
  Vec2 grab = ui::worldToScreen(hub->UICamera.get(), ref->transform().position());
  if (!idle) s.engine->frame({TouchEvent{0, TouchPhase::Began, grab}}, {});
  double logicMs = 0, allocs = 0;
  long n = 0;
  for (auto _ : st) {
    float y = grab.y - 600.f * float(n % 60) / 60.f;
    long a0 = gAllocations.load();
    if (idle) s.engine->frame({}, {});
    else s.engine->frame({TouchEvent{0, TouchPhase::Moved, Vec2(grab.x + float(n % 7) * 20.f, y)}}, {});
    long a1 = gAllocations.load();
    const FrameProfile& p = s.engine->profile();
    logicMs += p.total() - p.ms[FrameProfile::Render];
    allocs += double(a1 - a0);
    ++n;
  }
  if (!idle && !(background ? s.nav->pullStartedBackground() : s.nav->pullStarted()))
    return st.SkipWithError("the cord was not held");
  st.counters["frame_logic_ms"] = logicMs / double(n);
  st.counters["allocs"] = allocs / double(n);
}
BENCHMARK(BM_HeldCordFrame)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace
}  // namespace mw
