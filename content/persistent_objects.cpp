#include "content/persistent_objects.h"

#include "content/character/ui/kit.h"
#include "content/character/ui/panels.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/core/PlayOptions.h"
#include "game/photo/WaitOverlay.h"
#include "game/settings/SaveLoad.h"
#include "game/sound/SoundManager.h"
#include "game/sound/SoundManagerBuilder.h"
#include "game/startup/LoadManager.h"

namespace mw {

// Settings first, so the game state is read before the sound manager copies its switches
// when it starts; then the wait overlay and the loading overlay, each on its own canvas.
void buildPersistentObjects(World& w) {
  if (!SaveLoad::instance) {
    GameObject* p = w.createObject("SaveLoad");
    p->addComponent<SaveLoad>();
    p->addComponent<PlayOptions>();
    auto* overlay = p->addComponent<WaitOverlay>();
    GameObject* canvasObj = w.createObject("WaitOverlayCanvas", p);
    canvasObj->addComponent<ui::RectTransform>();
    auto* canvas = canvasObj->addComponent<ui::Canvas>();
    canvas->sortingOrder = 100;
    GameObject* stop = w.createObject("StopInput", canvasObj);
    auto* rt = stop->addComponent<ui::RectTransform>();
    rt->stretchToParent();
    auto* img = stop->addComponent<ui::Image>();
    img->color = Color(0.15f, 0.1f, 0.25f, 0.55f);
    auto* group = stop->addComponent<ui::CanvasGroup>();
    group->alpha = 0;
    GameObject* textObj = w.createObject("StopInputText", stop);
    textObj->addComponent<ui::RectTransform>()->stretchToParent();
    auto* text = textObj->addComponent<ui::Text>();
    text->fontSize = 72;
    text->color = Color(1);
    overlay->StopInput = img;
    overlay->StopInputCanvasGroup = group;
    overlay->StopInputText = text;
    stop->setActive(false);

    // The loading overlay, over every scene's interface and under the wait overlay.
    GameObject* loadingCanvas = w.createObject("LoadingCanvas", p);
    loadingCanvas->addComponent<ui::RectTransform>();
    auto* lc = loadingCanvas->addComponent<ui::Canvas>();
    lc->sortingOrder = 90;
    lc->referenceResolution = Vec2(1080, 1920);
    lc->scaleMode = ui::ScaleMode::Expand;
    UiKit u{w};
    LoadManager* loader = addLoadingOverlay(u, loadingCanvas);
    loader->B_FadeOutOnWake = false;
  }
  if (!SoundManager::instance) buildSoundManagerObject(w);
}

}  // namespace mw
