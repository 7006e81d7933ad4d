// The frame: the one place where the order of a frame lives.
#include <chrono>

#include "engine/engine.h"
#include "engine/ui/debug_gui.h"
#include "engine/ui/ui_system.h"
#include "engine/anim/animation_system.h"
#include "engine/physics/physics_system.h"
#include "engine/render/renderer.h"
#include "engine/audio/audio_system.h"
#include "engine/core/routine.h"
#include "engine/core/tween.h"

namespace mw {

const char* FrameProfile::name(int b) {
  static const char* n[] = {"input",     "interface",  "time",  "fixed",     "start",
                            "update",    "routines",   "tweens", "animation", "lateUpdate",
                            "audio",     "render",     "endOfFrame", "destroy"};
  static_assert(sizeof(n) / sizeof(n[0]) == Count);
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
  FrameEvents e;
  e.touches = touches;
  for (auto& [name, down] : keys) e.key(name, down);
  frame(e);
}

void Engine::frame(const FrameEvents& scripted) {
  World& w = *world_;
  World::setCurrent(&w);
  Time& tm = w.time();
  auto t = Clock::now();
  w.setInFrame(true);

  // 1. input: the script's events, then the platform's; a new screen size holds from
  // this frame on, for every camera, canvas and the renderer
  FrameEvents& in = events_;
  in = scripted;
  in.add(platform_.pollEvents());
  if (in.quit) quit_ = true;
  if (in.screenWidth > 0 && in.screenHeight > 0) w.setScreenSize(in.screenWidth, in.screenHeight);
  w.input().beginFrame(in);
  // the debug interface's frame claims the fingers on its windows before anyone looks
  if (auto* gui = w.sysIfAny<ui::DebugGui>()) gui->frame(w.input(), tm.unscaledDeltaTime, w.screenWidth(), w.screenHeight());
  profile_.ms[FrameProfile::Input] = msSince(t);

  // 2. interface: canvas layout, pointer events for the controls under the fingers,
  // then typing into the selected input field
  auto& ui = w.sys<ui::UiSystem>();
  ui.processPointer();
  ui.processTyping();
  profile_.ms[FrameProfile::Interface] = msSince(t);

  // 3. time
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

  // 4. fixed steps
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

  // 5. start of every component that has not started yet
  w.runStarts();
  profile_.ms[FrameProfile::Start] = msSince(t);

  // 6. update
  w.runUpdate();
  profile_.ms[FrameProfile::Update] = msSince(t);

  // 7. routines (time, next frame, conditions)
  if (auto* rs = w.sysIfAny<RoutineSystem>()) rs->resume(tm.deltaTime);
  profile_.ms[FrameProfile::Routines] = msSince(t);

  // 8. tweens
  if (auto* ts = w.sysIfAny<TweenSystem>()) ts->advance(tm.deltaTime, tm.unscaledDeltaTime);
  profile_.ms[FrameProfile::Tweens] = msSince(t);

  // 9. animation
  if (auto* as = w.sysIfAny<AnimationSystem>()) as->evaluate(tm.deltaTime);
  profile_.ms[FrameProfile::Animation] = msSince(t);

  // 10. lateUpdate
  w.runLateUpdate();
  profile_.ms[FrameProfile::LateUpdate] = msSince(t);

  // 11. audio: parameters glide, fades and finished sounds end, the mixer gets the voices
  if (auto* audio = w.sysIfAny<AudioSystem>()) audio->update(tm.unscaledDeltaTime);
  profile_.ms[FrameProfile::Audio] = msSince(t);

  // 12. render, then post-render callbacks, then the frame's read-backs; then the frame
  // is presented
  Renderer& renderer = w.sys<Renderer>();
  if (!skipRender) renderer.renderFrame();
  w.runPostRender();
  renderer.serveCaptures();
  if (!skipRender) platform_.swapBuffers();
  profile_.ms[FrameProfile::Render] = msSince(t);

  // 13. end-of-frame routines
  if (auto* rs = w.sysIfAny<RoutineSystem>()) rs->resumeEndOfFrame();
  profile_.ms[FrameProfile::EndOfFrame] = msSince(t);

  // 14. deferred destroys, scene loads
  w.setInFrame(false);
  w.flushDestroys();
  w.advanceAsyncLoads();
  profile_.ms[FrameProfile::Destroy] = msSince(t);
}

}  // namespace mw
