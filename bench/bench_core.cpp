// Engine core costs: an empty frame, advancing many tweens, resuming many routines.
#include <benchmark/benchmark.h>

#include "engine/core/routine.h"
#include "engine/core/tween.h"
#include "engine/engine.h"
#include "tests/support/fake_platform.h"

namespace mw {
namespace {

class Idle : public Component {
  MW_COMPONENT(Idle)
};

// One frame of an engine with no scene: the fixed cost every frame pays.
void BM_EmptyFrame(benchmark::State& state) {
  FakePlatform platform;
  Engine engine(platform, EngineOptions{true, 1 / 60.0f});
  engine.skipRender = true;
  for (auto _ : state) engine.frame({}, {});
}
BENCHMARK(BM_EmptyFrame);

// A frame with systems present and a scene of N idle objects with one component each.
void BM_FrameWithObjects(benchmark::State& state) {
  FakePlatform platform;
  Engine engine(platform, EngineOptions{true, 1 / 60.0f});
  engine.skipRender = true;
  World& w = engine.world();
  w.sys<TweenSystem>();
  w.sys<RoutineSystem>();
  for (int i = 0; i < state.range(0); ++i) w.createObject("o")->addComponent<Idle>();
  for (auto _ : state) engine.frame({}, {});
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithObjects)->Arg(1000);

// Advancing N live transform tweens (each on its own object, looping so none ends).
void BM_AdvanceTransformTweens(benchmark::State& state) {
  World w;
  TweenSystem& ts = w.sys<TweenSystem>();
  for (int i = 0; i < state.range(0); ++i)
    ts.moveLocal(w.createObject("t"), Vec3(1, 2, 3), 1.0f).setEaseOutElastic(0.9f).setLoopPingPong();
  for (auto _ : state) {
    w.time().frameCount++;
    ts.advance(1 / 60.0f);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AdvanceTransformTweens)->Arg(10000);

// Advancing N live value tweens with a setter and an update action.
void BM_AdvanceValueTweens(benchmark::State& state) {
  World w;
  TweenSystem& ts = w.sys<TweenSystem>();
  std::vector<float> sink(size_t(state.range(0)));
  for (int i = 0; i < state.range(0); ++i)
    ts.value(0.0f, 1.0f, 1.0f, [&sink, i](float v) { sink[size_t(i)] = v; }).setLoopPingPong().setOnUpdate([] {});
  for (auto _ : state) {
    w.time().frameCount++;
    ts.advance(1 / 60.0f);
  }
  benchmark::DoNotOptimize(sink.data());
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AdvanceValueTweens)->Arg(10000);

Routine everyFrame(long* n) {
  for (;;) {
    co_await WaitNextFrame{};
    ++*n;
  }
}
Routine waitLong(long* n) {
  for (;;) {
    co_await WaitSeconds{1e9f};
    ++*n;
  }
}

// Resuming N routines that each wake every frame (owned by a live component).
void BM_ResumeRoutines(benchmark::State& state) {
  World w;
  RoutineSystem& rs = w.sys<RoutineSystem>();
  Idle* owner = w.createObject("owner")->addComponent<Idle>();
  long n = 0;
  for (int i = 0; i < state.range(0); ++i) rs.start(owner, everyFrame(&n));
  for (auto _ : state) {
    w.time().frameCount++;
    rs.resume(1 / 60.0f);
  }
  benchmark::DoNotOptimize(n);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ResumeRoutines)->Arg(10000);

// Passing over N routines that wait for time and do not wake: the cost of waiting.
void BM_WaitingRoutines(benchmark::State& state) {
  World w;
  RoutineSystem& rs = w.sys<RoutineSystem>();
  Idle* owner = w.createObject("owner")->addComponent<Idle>();
  long n = 0;
  for (int i = 0; i < state.range(0); ++i) rs.start(owner, waitLong(&n));
  for (auto _ : state) {
    w.time().frameCount++;
    rs.resume(1 / 60.0f);
    rs.resumeEndOfFrame();
  }
  benchmark::DoNotOptimize(n);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WaitingRoutines)->Arg(10000);

}  // namespace
}  // namespace mw
