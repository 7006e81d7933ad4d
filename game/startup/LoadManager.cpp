#include "game/startup/LoadManager.h"

#include <algorithm>
#include <iomanip>
#include <sstream>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace mw {

Routine LoadManager::LoadLevelAsynchronously(std::string SceneName) {
  co_await WaitNextFrame{};
  std::shared_ptr<AsyncLoad> op = world().loadSceneAsync(SceneName);
  while (!op->isDone) {
    // The loader reports 0.9 once the data is in and only the activation remains.
    float shown = std::clamp(op->progress / 0.9f, 0.0f, 1.0f);
    std::ostringstream text;
    text << std::setprecision(7) << shown * 100 << "%";
    Log::write("Loading progress: " + text.str());
    co_await WaitNextFrame{};
  }
}

}  // namespace mw
