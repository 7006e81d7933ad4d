#include "game/startup/AnimatedLogoManager.h"

#include "engine/core/world.h"

namespace mw {

void AnimatedLogoManager::update() {
  VideoPlayer* vp = Vp_LogoAnimated.get();
  bool prepared = vp && vp->isPrepared(), playing = vp && vp->isPlaying();
  if (!prepared && !playing && !activate) {
    if (logo) logo->setActive(true);
    activate = true;
  }
  // Every frame counts towards the cap, so a clip that never ends is cut at 200 s.
  timer += world().time().deltaTime;
  if ((!playing || timer >= kMaxSeconds) && !loading_) {
    loading_ = true;
    world().loadScene(1);
  }
}

void AnimatedLogoManager::describe(Describer& d) {
  d.field("Vp_LogoAnimated", Vp_LogoAnimated).field("logo", logo).field("activate", activate).field("timer", timer);
}

}  // namespace mw
