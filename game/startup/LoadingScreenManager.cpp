/*
 * Starts a delayed scene load and an endless pulse of the text's alpha, which run independently of
 * each other.
 */
#include "game/startup/LoadingScreenManager.h"

#include "engine/core/tween.h"
#include "engine/core/world.h"

namespace mw {

void LoadingScreenManager::awake() {
  startRoutine(this, LoadingScene(SceneIndex));
  if (ui::Text* text = LoadingText.get()) {
    // The tween's callbacks hold the handle, not the raw pointer, so a text destroyed in mid-pulse
    // is simply skipped.
    Ref<ui::Text> t = LoadingText;
    world()
        .sys<TweenSystem>()
        .property(
            text->gameObject(), [t] { return t ? t->color.a : 0.f; },
            [t](float a) {
              if (t) t->color.a = a;
            },
            0.f, 1.f)
        .setLoopPingPong()
        .setOwner(this);
  }
}

Routine LoadingScreenManager::LoadingScene(int index) {
  co_await WaitSeconds{WaitTime};
  world().loadSceneAsync(index);
}

void LoadingScreenManager::describe(Describer& d) {
  d.field("SceneIndex", SceneIndex).field("WaitTime", WaitTime).field("LoadingText", LoadingText);
}

}  // namespace mw
