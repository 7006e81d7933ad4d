/*
 * Tracks hover and press from pointer events and shows them as a tint on one graphic. Each handler
 * changes its flag first and then calls applyTint(), which works out the colour from the current
 * state.
 */
#include "engine/ui/selectable.h"

#include "engine/core/describe.h"
#include "engine/core/world.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_system.h"

namespace mw::ui {

bool Selectable::isInteractable() const { return interactable && CanvasGroup::interactableAt(gameObject()); }

Graphic* Selectable::graphic() const {
  // An assigned target wins over a graphic on the same object.
  if (Graphic* g = targetGraphic.get()) return g;
  return getComponent<Graphic>();
}

void Selectable::applyTint() {
  Graphic* g = graphic();
  if (!g) return;
  // Disabled beats pressed, and pressed beats hovered.
  Color c = !isInteractable() ? disabledColor : pressed_ ? pressedColor : hovered_ ? highlightedColor : normalColor;
  g->setTint(c);
}

void Selectable::onPointerEnter(PointerEventData&) {
  hovered_ = true;
  applyTint();
}
void Selectable::onPointerExit(PointerEventData&) {
  hovered_ = false;
  applyTint();
}
void Selectable::onPointerDown(PointerEventData&) {
  // A refused press changes neither the selection nor the tint.
  if (!isInteractable()) return;
  world().sys<UiSystem>().setSelected(gameObject());
  pressed_ = true;
  applyTint();
}
void Selectable::onPointerUp(PointerEventData&) {
  pressed_ = false;
  applyTint();
}
void Selectable::onDisable() {
  // Both flags are dropped so the control does not come back still looking pressed or hovered.
  pressed_ = hovered_ = false;
  applyTint();
}

void Selectable::describeSelectable(Describer& d) {
  d.field("interactable", interactable).field("targetGraphic", targetGraphic);
}

}  // namespace mw::ui
