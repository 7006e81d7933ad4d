// The scene loader with its fading overlay and progress bar. This piece loads a scene
// asynchronously as a resumable routine; the overlay and the bar land with the boot work.
#pragma once
#include <string>

#include "engine/core/describe.h"
#include "engine/core/routine.h"

namespace mw {

class LoadManager : public Component {
  MW_COMPONENT(LoadManager)
 public:
  // A routine the caller starts on itself: loads `SceneName` and waits until it is up.
  Routine LoadLevelAsynchronously(std::string SceneName);
  void describe(Describer& d) override {}
};

}  // namespace mw
