// The main loop of `mugwrinkle`: picks the platform, builds the Engine, loads the start
// scene and runs frames, feeding each frame from the platform's events and the input
// script, until the window closes, --frames is reached or the script ends (headless).
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/options.h"
#include "app/script.h"
#include "engine/core/input.h"
#include "platform/platform.h"

namespace mw {

class World;
class GameObject;
class Engine;

class Runner {
 public:
  explicit Runner(Options opt, Script script = {});
  ~Runner();

  // Run on this platform instead of making one (tests); not owned.
  void usePlatform(Platform* p) { injected_ = p; }
  // Exit status: 0; 1 when a script action, a screenshot or the dump failed, or no
  // window could be made.
  int run();
  // "script:LINE: …" for every action that could not be carried out.
  const std::vector<std::string>& failures() const { return failures_; }

  // A tap on an interface control, through the interface events. Return false to fall
  // back to a plain tap (began now, ended next frame) at the control's screen point.
  static void setClickHook(std::function<bool(World&, GameObject&)> hook);

 private:
  void apply(const ScriptAction& a, Engine& engine, FrameEvents& in);
  void failed(const ScriptAction& a, const std::string& why);
  // Asks for this frame's picture, written to the action's file once drawn.
  void screenshot(World& w, const ScriptAction& a);

  Options opt_;
  Script script_;
  Platform* injected_ = nullptr;
  std::vector<std::string> failures_;
  nlohmann::json snapshots_ = nlohmann::json::object();
  std::vector<TouchEvent> nextFrameTouches_;
  std::vector<ScriptAction> shotsWaiting_;   // screenshots whose frame is still to be drawn  // releases of scripted clicks
  std::FILE* logFile_ = nullptr;
};

}  // namespace mw
