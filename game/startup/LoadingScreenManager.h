// The loading screen: when it wakes it waits its set time, then loads the scene at its
// build index in the background (that scene replaces it when ready), while the loading
// text pulses from full to clear and back every two seconds.
#pragma once
#include "engine/core/describe.h"
#include "engine/core/routine.h"
#include "engine/ui/text.h"

namespace mw {

class LoadingScreenManager : public Component {
  MW_COMPONENT(LoadingScreenManager)
 public:
  int SceneIndex = 0;
  float WaitTime = 0;
  Ref<ui::Text> LoadingText;

  void awake() override;
  void describe(Describer& d) override;

 private:
  Routine LoadingScene(int index);
};

}  // namespace mw
