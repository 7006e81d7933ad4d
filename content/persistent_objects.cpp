#include "content/persistent_objects.h"

#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/photo/WaitOverlay.h"
#include "game/settings/SaveLoad.h"
#include "game/sound/SoundManagerBuilder.h"

namespace mw {

// The persistent object: settings first, so the game state is read before the sound
// manager copies its switches when it starts; then the wait overlay on its own canvas.
void buildPersistentObjects(World& w) {
  GameObject* p = w.createObject("SaveLoad");
  p->addComponent<SaveLoad>();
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
  buildSoundManagerObject(w);
}

}  // namespace mw
