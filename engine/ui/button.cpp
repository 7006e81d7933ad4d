/*
 * Sends pointer clicks and presses from code through press(), so both pass the same active and
 * interactable checks before listeners run.
 */
#include "engine/ui/button.h"

#include "engine/core/describe.h"

namespace mw::ui {

void Button::onPointerClick(PointerEventData&) { press(); }

void Button::press() {
  if (!isActiveAndEnabled() || !isInteractable()) return;
  onClick.invoke();
}

void Button::describe(Describer& d) {
  describeSelectable(d);
  d.readOnly("onClick", [this] { return Json(onClick.listenerNames()); });
  d.op("press", this, &Button::press);
}

}  // namespace mw::ui
