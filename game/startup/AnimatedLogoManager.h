// The logo scene: plays the animated logo clip and, in the first frame it is not playing
// (its end, or at once when it cannot play, with the still logo shown for that frame),
// loads the scene at build index 1. A clip still playing after 200 s is cut short.
#pragma once
#include "engine/core/describe.h"
#include "engine/video/video_player.h"

namespace mw {

class AnimatedLogoManager : public Component {
  MW_COMPONENT(AnimatedLogoManager)
 public:
  static constexpr float kMaxSeconds = 200;
  Ref<VideoPlayer> Vp_LogoAnimated;
  Ref<GameObject> logo;

  void update() override;
  void describe(Describer& d) override;

 private:
  bool activate = false;
  float timer = 0;
  bool loading_ = false;
};

}  // namespace mw
