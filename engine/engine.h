// The engine: one World, the platform under it, and the frame function that runs every
// block of a frame in its one fixed order (see frame.cpp).
#pragma once
#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/world.h"
#include "platform/platform.h"

namespace mw {

struct EngineOptions {
  bool fixedStep = false;   // headless runs: every frame lasts fixedDt
  float fixedDt = 1.0f / 60.0f;
};

// Milliseconds spent in each block of the last frame (frame-rate meter, benchmarks, the
// state dump), in the frame's order; name() is each block's label.
struct FrameProfile {
  enum Block {
    Input, Interface, Time, Fixed, Start, Update, Routines, Tweens, Animation, LateUpdate, Audio,
    Render, EndOfFrame, Destroy, Count
  };
  std::array<double, Count> ms{};
  double total() const {
    double t = 0;
    for (double v : ms) t += v;
    return t;
  }
  static const char* name(int b);
};

class Engine {
 public:
  Engine(Platform& platform, EngineOptions opt = {});
  ~Engine();
  World& world() { return *world_; }
  Platform& platform() { return platform_; }
  const EngineOptions& options() const { return opt_; }

  // One frame. It takes the platform's events itself; `scripted` is what an input script
  // (or a test) adds before them.
  void frame(const FrameEvents& scripted = {});
  void frame(const std::vector<TouchEvent>& touches,
             const std::vector<std::pair<std::string, bool>>& keys);
  const FrameProfile& profile() const { return profile_; }
  // The platform asked to close (the window's close button).
  bool quitRequested() const { return quit_; }
  // When true, the render block skips drawing (logic-only benchmarks).
  bool skipRender = false;

 private:
  Platform& platform_;
  EngineOptions opt_;
  std::unique_ptr<World> world_;
  FrameProfile profile_;
  double lastReal_ = -1;
  float fixedAccumulator_ = 0;
  bool quit_ = false;
  FrameEvents events_;  // this frame's, kept to reuse its storage
};

}  // namespace mw
