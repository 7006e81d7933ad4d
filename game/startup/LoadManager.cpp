#include "game/startup/LoadManager.h"

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace mw {

Routine LoadManager::LoadLevelAsynchronously(std::string SceneName) {
  std::shared_ptr<AsyncLoad> op = world().loadSceneAsync(SceneName);
  while (!op->isDone) {
    Log::write("Loading progress: " + std::to_string(op->progress));
    co_await WaitNextFrame{};
  }
}

}  // namespace mw
