// The frame: the one place where the order of a frame lives.
#include <chrono>

#include "engine/engine.h"
#include "engine/ui/ui_system.h"
#include "engine/anim/animation_system.h"
#include "engine/physics/physics_system.h"
#include "engine/render/renderer.h"
#include "engine/audio/audio_system.h"
#include "engine/core/routine.h"
#include "engine/core/tween.h"

namespace mw {

const char* FrameProfile::name(int b) {
  static const char* n[] = {"input", "time", "fixed", "update", "routines", "tweens",
                            "animation", "lateUpdate", "render", "endOfFrame", "destroy"};
  return (b >= 0 && b < Count) ? n[b] : "?";
}

Engine::Engine(Platform& platform, EngineOptions opt)
    : platform_(platform), opt_(opt), world_(std::make_unique<World>(&platform)) {
  World::setCurrent(world_.get());
}
Engine::~Engine() {
  world_.reset();
}

namespace {
using Clock = std::chrono::steady_clock;
double msSince(Clock::time_point& t) {
  auto now = Clock::now();
  double ms = std::chrono::duration<double, std::milli>(now - t).count();
  t = now;
  return ms;
}
}  // namespace

void Engine::frame(const std::vector<TouchEvent>& touches,
                   const std::vector<std::pair<std::string, bool>>& keys) {
  World& w = *world_;
  World::setCurrent(&w);
  Time& tm = w.time();
  auto t = Clock::now();
  w.setInFrame(true);

  // 1. input
  w.input().beginFrame(touches, keys);
  w.sys<ui::UiSystem>().processPointer();
  profile_.ms[FrameProfile::Input] = msSince(t);

  // 2. time
  float real;
  if (opt_.fixedStep) {
    real = opt_.fixedDt;
  } else {
    double now = platform_.nowSeconds();
    real = lastReal_ < 0 ? opt_.fixedDt : float(now - lastReal_);
    lastReal_ = now;
  }
  if (real > tm.maximumDeltaTime) real = tm.maximumDeltaTime;
  tm.unscaledDeltaTime = real;
  tm.deltaTime = real * tm.timeScale;
  tm.unscaledTime += real;
  tm.time += tm.deltaTime;
  tm.frameCount++;
  profile_.ms[FrameProfile::Time] = msSince(t);

  // 3. fixed steps
  fixedAccumulator_ += tm.deltaTime;
  tm.inFixedStep = true;
  while (fixedAccumulator_ >= tm.fixedDeltaTime - 1e-6f && tm.fixedDeltaTime > 0) {
    fixedAccumulator_ -= tm.fixedDeltaTime;
    tm.fixedTime += tm.fixedDeltaTime;
    w.runFixedUpdate();
    if (auto* ps = w.sysIfAny<PhysicsSystem>()) ps->fixedStep(tm.fixedDeltaTime);
  }
  tm.inFixedStep = false;
  profile_.ms[FrameProfile::Fixed] = msSince(t);

  // 4. update
  w.runUpdate();
  profile_.ms[FrameProfile::Update] = msSince(t);

  // 5. routines (time, next frame, conditions)
  if (auto* rs = w.sysIfAny<RoutineSystem>()) rs->resume(tm.deltaTime);
  profile_.ms[FrameProfile::Routines] = msSince(t);

  // 6. tweens
  if (auto* ts = w.sysIfAny<TweenSystem>()) ts->advance(tm.deltaTime, tm.unscaledDeltaTime);
  profile_.ms[FrameProfile::Tweens] = msSince(t);

  // 7. animation
  if (auto* as = w.sysIfAny<AnimationSystem>()) as->evaluate(tm.deltaTime);
  profile_.ms[FrameProfile::Animation] = msSince(t);

  // 8. lateUpdate
  w.runLateUpdate();
  if (auto* audio = w.sysIfAny<AudioSystem>()) audio->update(tm.unscaledDeltaTime);
  profile_.ms[FrameProfile::LateUpdate] = msSince(t);

  // 9. render, then post-render callbacks
  if (!skipRender) w.sys<Renderer>().renderFrame();
  w.runPostRender();
  profile_.ms[FrameProfile::Render] = msSince(t);

  // 10. end-of-frame routines
  if (auto* rs = w.sysIfAny<RoutineSystem>()) rs->resumeEndOfFrame();
  profile_.ms[FrameProfile::EndOfFrame] = msSince(t);

  // 11. deferred destroys, scene loads
  w.setInFrame(false);
  w.flushDestroys();
  w.advanceAsyncLoads();
  profile_.ms[FrameProfile::Destroy] = msSince(t);
}

}  // namespace mw
