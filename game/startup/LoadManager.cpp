#include "game/startup/LoadManager.h"

#include <algorithm>
#include <iomanip>
#include <sstream>

#include "engine/core/log.h"
#include "engine/core/tween.h"
#include "engine/core/world.h"
#include "game/settings/Lang.h"

namespace mw {

void LoadManager::awake() {
  if (LoadingText) LoadingText->setText(Lang::Get("GS004"));
  Cg_LoadingCanvasGroup = getComponent<ui::CanvasGroup>();
  Sl_LoadingBar = gameObject()->getComponentInChildren<ui::Slider>(true);
  T_ThisTransform = &transform();
  sceneSeen_ = world().activeSceneId();
  if (B_FadeOutOnWake) {
    fade(false);
  } else {
    F_AlphaScreen = 0;
    applyAlpha();
  }
}

void LoadManager::fade(bool in) {
  F_AlphaScreen = in ? 0.f : 1.f;
  applyAlpha();
  auto& tweens = world().sys<TweenSystem>();
  // A fade still running would fight this one over the alpha.
  tweens.killTag(kTweenTag);
  Vec3 here = T_ThisTransform ? T_ThisTransform->localPosition() : Vec3(0);
  covered_ = false;
  tweens.moveLocal(gameObject(), here, 1.0f)
      .setTag(kTweenTag)
      .setOwner(this)
      .setOnComplete([this, in] { covered_ = in; })
      .setOnUpdate([this, in] {
        float dt = world().time().deltaTime;
        F_AlphaScreen += in ? dt : -dt;
        applyAlpha();
      });
}

void LoadManager::applyAlpha() {
  if (!Cg_LoadingCanvasGroup) return;
  Cg_LoadingCanvasGroup->alpha = std::clamp(F_AlphaScreen, 0.f, 1.f);
  // While it shows, the overlay keeps taps off the scene under it.
  Cg_LoadingCanvasGroup->blocksRaycasts = F_AlphaScreen > 0;
}

void LoadManager::update() {
  // A new scene is up: if the overlay covered its load, uncover it.
  int scene = world().activeSceneId();
  if (scene == sceneSeen_) return;
  sceneSeen_ = scene;
  if (F_AlphaScreen > 0) fade(false);
}

void LoadManager::setBar(float shown) {
  if (Sl_LoadingBar) Sl_LoadingBar->setValueWithoutNotify(shown);
}

Routine LoadManager::LoadLevelAsynchronously(std::string SceneName) {
  co_await WaitNextFrame{};
  B_LastLoadFailed = false;
  setBar(0);
  fade(true);
  std::shared_ptr<AsyncLoad> op = world().loadSceneAsync(SceneName);
  if (op->failed) {
    // Nothing will replace this scene: give the screen back.
    B_LastLoadFailed = true;
    fade(false);
    co_return;
  }
  // The new scene comes up once the overlay covers the screen (the steps of the fade may
  // add up to a hair under 1).
  op->allowSceneActivation = covered_;
  while (!op->isDone) {
    op->allowSceneActivation = covered_ || F_AlphaScreen >= 1;
    // The loader reports 0.9 once the data is in and only the activation remains.
    float shown = std::clamp(op->progress / 0.9f, 0.0f, 1.0f);
    std::ostringstream text;
    text << std::setprecision(7) << shown * 100 << "%";
    Log::write("Loading progress: " + text.str());
    setBar(shown);
    co_await WaitNextFrame{};
  }
}

void LoadManager::describe(Describer& d) {
  d.field("Cg_LoadingCanvasGroup", Cg_LoadingCanvasGroup)
      .field("F_AlphaScreen", F_AlphaScreen)
      .field("Sl_LoadingBar", Sl_LoadingBar)
      .field("LoadingText", LoadingText)
      .field("B_FadeOutOnWake", B_FadeOutOnWake)
      .field("B_LastLoadFailed", B_LastLoadFailed);
  d.readOnly("LoadingBarValue", [this] { return Json(Sl_LoadingBar ? Sl_LoadingBar->value() : 0.f); });
}

}  // namespace mw
