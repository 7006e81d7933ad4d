// An engine on a fake portrait phone screen (1080 x 1920) that steps a fixed 1/60 s per
// frame, driven frame by frame with scripted touches and keys: the base of the small
// fixture scenes of the game tests.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/engine.h"
#include "tests/support/fake_platform.h"

namespace mw {

struct PhoneEngine {
  FakePlatform platform;
  std::unique_ptr<Engine> engine;
  World* w = nullptr;
  // Called after every frame (the soak samples and presents there).
  std::function<void()> afterFrame;

  // gl: draw with the GL context current on this thread.
  explicit PhoneEngine(bool gl = false) {
    platform.width = 1080;
    platform.height = 1920;
    platform.gl = gl;
    EngineOptions o;
    o.fixedStep = true;
    o.fixedDt = 1.0f / 60.0f;
    engine = std::make_unique<Engine>(platform, o);
    w = &engine->world();
    w->time().fixedDeltaTime = 1.0f / 60.0f;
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
