// An engine on a fake portrait phone screen (1080 x 1920) that steps a fixed 1/60 s per
// frame and physics at the game's own fixed step (0.02 s), so that some frames run no
// physics step at all, as on a phone; driven frame by frame with scripted touches and
// keys: the base of the small fixture scenes of the game tests.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/engine.h"
#include "tests/support/fake_platform.h"

namespace mw {

// The physics step of the game (Time's default), not the frame's.
constexpr float kGameFixedStep = 0.02f;

struct PhoneEngine {
  FakePlatform platform;
  std::unique_ptr<Engine> engine;
  World* w = nullptr;
  // Called after every frame (the soak samples and presents there).
  std::function<void()> afterFrame;

  // gl: draw with the GL context current on this thread; width x height: the screen.
  explicit PhoneEngine(bool gl = false, int width = 1080, int height = 1920) {
    platform.width = width;
    platform.height = height;
    platform.gl = gl;
    EngineOptions o;
    o.fixedStep = true;
    o.fixedDt = 1.0f / 60.0f;
    engine = std::make_unique<Engine>(platform, o);
    w = &engine->world();
    w->time().fixedDeltaTime = kGameFixedStep;
  }
  void frame(std::vector<TouchEvent> touches = {}, std::vector<std::pair<std::string, bool>> keys = {}) {
    engine->frame(touches, keys);
    if (afterFrame) afterFrame();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
};

}  // namespace mw
