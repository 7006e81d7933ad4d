/*
 * Turns finger positions and direct calls into one stored value and its picture. Presses and drags
 * pass through updateDrag() to setNormalizedValue() and setValue(), where clampValue() adjusts the
 * number before the rectangles' anchors are moved and listeners are told of a change. Enabling the
 * control clamps again without telling listeners.
 */
#include "engine/ui/slider.h"

#include "engine/core/describe.h"
#include "engine/core/world.h"
#include "engine/ui/ui_system.h"

namespace mw::ui {

float Slider::clampValue(float v) const {
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  // NaN and both infinities become the lower bound, so +infinity does not give the maximum.
  if (!std::isfinite(v)) v = lo;
  v = clampf(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  return v;
}

void Slider::setValueWithoutNotify(float v) {
  value_ = clampValue(v);
  updateVisuals();
}

void Slider::setValue(float v) {
  float nv = clampValue(v);
  if (nv == value_) {
    // The number is unchanged, but the limits may have moved since, so the visuals still follow.
    updateVisuals();
    return;
  }
  value_ = nv;
  updateVisuals();
  onValueChanged.invoke(value_);
}

float Slider::normalizedValue() const {
  if (approxEqual(minValue, maxValue)) return 0;
  // Also holds for reversed limits: from 10 to 0, a value of 4 gives -6 / -10 = 0.6.
  return clampf((value_ - minValue) / (maxValue - minValue), 0, 1);
}

void Slider::setNormalizedValue(float n) { setValue(minValue + (maxValue - minValue) * clampf(n, 0, 1)); }

void Slider::updateVisuals() {
  float n = normalizedValue();
  if (RectTransform* f = fillRect.get()) f->setAnchors(Vec2(0, 0), Vec2(n, 1));
  if (RectTransform* h = handleRect.get()) h->setAnchors(Vec2(n, 0), Vec2(n, 1));
}

void Slider::updateDrag(PointerEventData& e) {
  RectTransform* area = nullptr;
  if (RectTransform* h = handleRect.get()) area = h->parentRect();
  if (!area)
    if (RectTransform* f = fillRect.get()) area = f->parentRect();
  if (!area) area = getComponent<RectTransform>();
  if (!area) return;
  Vec2 local;
  if (!UiSystem::screenPointToLocalPointInRectangle(area, e.position, e.pressEventCamera, local)) return;
  Rect r = area->rect();
  if (r.width <= 0) return;
  // Points outside the area are clamped later; with r.x = -100 and a width of 200, local.x = 50
  // gives 0.75.
  setNormalizedValue((local.x - r.x) / r.width);
}

void Slider::onPointerDown(PointerEventData& e) {
  Selectable::onPointerDown(e);
  if (!isInteractable()) return;
  updateDrag(e);
}

void Slider::onDrag(PointerEventData& e) {
  if (!isInteractable()) return;
  updateDrag(e);
}

void Slider::onEnable() {
  Selectable::onEnable();
  value_ = clampValue(value_);
  updateVisuals();
}

void Slider::describe(Describer& d) {
  describeSelectable(d);
  d.field("minValue", minValue).field("maxValue", maxValue).field("wholeNumbers", wholeNumbers);
  d.readOnly("value", [this] { return Json(value_); });
  d.op("setValue", this, &Slider::setValue);
}

}  // namespace mw::ui
