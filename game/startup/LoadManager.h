// The loading overlay: an interface group that covers the screen while a scene loads,
// with a progress bar and the localised "Loading..." text. It lives on the persistent
// object for the whole run, so it covers the change of scene it starts: it fades in when
// a load starts, the bar follows the load's progress, and when the new scene is up it
// fades out again (as it does when it wakes).
#pragma once
#include <string>

#include "engine/core/describe.h"
#include "engine/core/routine.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

namespace mw {

class LoadManager : public Component {
  MW_COMPONENT(LoadManager)
 public:
  static constexpr const char* kTweenTag = "LoadingTween";

  Ref<ui::CanvasGroup> Cg_LoadingCanvasGroup;
  // Not clamped; the group clamps its alpha to 0..1.
  float F_AlphaScreen = 1;
  Ref<ui::Slider> Sl_LoadingBar;
  Ref<ui::Text> LoadingText;
  // Off where the overlay wakes over a scene that nothing was loaded behind (the run's
  // first scene, where the persistent object is made): it starts clear.
  bool B_FadeOutOnWake = true;
  // The last load asked for a scene the build does not hold.
  bool B_LastLoadFailed = false;

  void awake() override;
  void update() override;
  // A routine the caller starts on itself: fades the overlay in, loads `SceneName` in the
  // background with the bar showing how far it is, and ends when the scene is up (or at
  // once, the overlay fading out again, when there is no such scene).
  Routine LoadLevelAsynchronously(std::string SceneName);
  void describe(Describer& d) override;

 private:
  // Over one second, from opaque (out) or clear (in).
  void fade(bool in);
  void setBar(float shown);
  void applyAlpha();
  Transform* T_ThisTransform = nullptr;
  static inline Ref<LoadManager> Sc_LoadManager;
  int sceneSeen_ = -1;
  bool covered_ = false;  // the last fade in has ended
};

}  // namespace mw
