// The grown-ups' hidden switch of debug runs, on the options panel: five taps on its
// title icon within three seconds, then the grown-up check; a right answer turns debug
// runs on (or off again) for the rest of the run: the frame-rate meter and the debug
// texts of this scene at once, those of every scene loaded after.
#pragma once
#include "engine/core/describe.h"
#include "engine/core/object.h"

namespace mw {

class DebugSwitch : public Component {
  MW_COMPONENT(DebugSwitch)
 public:
  static constexpr int kTaps = 5;
  static constexpr float kWithinSeconds = 3;

  Ref<GameObject> G_DebugPanel;  // the scene's debug texts (none on the selection screen)

  // A tap on the title icon; the fifth within three seconds of the first asks the grown-up.
  void Tap();
  // Debug runs on or off, and the scene's debug texts with them.
  void Toggle();

  void describe(Describer& d) override;

 private:
  int taps_ = 0;
  float firstTap_ = 0;
};

}  // namespace mw
