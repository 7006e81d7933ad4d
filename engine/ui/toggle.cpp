/*
 * Keeps the on/off value and the check graphic's fade in step, and routes clicks through setIsOn()
 * so that listeners hear of each change.
 */
#include "engine/ui/toggle.h"

#include "engine/core/describe.h"

namespace mw::ui {

void Toggle::showGraphic() {
  // Only the fade alpha changes; nothing is deactivated here.
  if (Graphic* g = checkGraphic.get()) g->setFadeAlpha(isOn_ ? 1.0f : 0.0f);
}

void Toggle::setIsOnWithoutNotify(bool on) {
  isOn_ = on;
  showGraphic();
}

void Toggle::setIsOn(bool on) {
  if (on == isOn_) return;
  setIsOnWithoutNotify(on);
  onValueChanged.invoke(isOn_);
}

void Toggle::onPointerClick(PointerEventData&) {
  if (!isActiveAndEnabled() || !isInteractable()) return;
  setIsOn(!isOn_);
}

void Toggle::onEnable() {
  Selectable::onEnable();
  showGraphic();
}

void Toggle::describe(Describer& d) {
  describeSelectable(d);
  d.readOnly("isOn", [this] { return Json(isOn_); });
  d.op("setIsOn", this, &Toggle::setIsOn);
}

}  // namespace mw::ui
