/*
 * Builds the full-screen loading cover, a plain sheet with a slider used as progress bar and a
 * text, and returns the LoadManager added to it.
 */
#include "content/character/ui/panels.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "game/startup/LoadManager.h"

namespace mw {

// Drawn over everything, faded by its group; its LoadManager takes the group, the bar and
// its own transform when it wakes.
LoadManager* addLoadingOverlay(UiKit& u, GameObject* root) {
  GameObject* loading = u.stretch("LoadingOverlay", root);
  auto* group = loading->addComponent<ui::CanvasGroup>();
  // Starts see-through and lets touches pass to whatever lies below.
  group->alpha = 0;
  group->blocksRaycasts = false;
  u.image(loading, nullptr, rgb(255, 214, 230));
  GameObject* bar = u.elem("LoadingBar", loading, Vec2(0.5f, 0.5f), Vec2(0, -200), Vec2(700, 60));
  u.image(bar, nullptr, rgb(255, 255, 255));
  GameObject* fill = u.elem("Fill", bar, Vec2(0, 0.5f), Vec2(0), Vec2(0, 60));
  auto* fillRt = fill->getComponent<ui::RectTransform>();
  fillRt->setAnchors(Vec2(0, 0), Vec2(0, 1));
  // With anchors and pivot on the left edge, added width extends only to the right.
  fillRt->setPivot(Vec2(0, 0.5f));
  u.image(fill, nullptr, u.accent.pink);
  auto* slider = bar->addComponent<ui::Slider>();
  slider->fillRect = fillRt;
  // The slider only displays a value; the player can't drag it.
  slider->interactable = false;
  ui::Text* text = u.localText(u.elem("LoadingText", loading, Vec2(0.5f, 0.5f), Vec2(0, -60), Vec2(800, 120)), "GS004", 64);
  text->raycastTarget = false;
  // Added after the group and the bar, so both exist whenever it wakes and looks for them.
  auto* loader = loading->addComponent<LoadManager>();
  loader->LoadingText = text;
  return loader;
}

}  // namespace mw
