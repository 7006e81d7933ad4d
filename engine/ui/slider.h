// A slider from minValue to maxValue (left to right): pressing or dragging sets the value
// from the finger's place in the handle's (or fill's) parent rectangle; the fill rectangle
// grows to the value and the handle sits on it.
#pragma once
#include "engine/core/event.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"

namespace mw::ui {

class Slider : public Selectable {
  MW_COMPONENT(Slider)
 public:
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  EventOf<float> onValueChanged;

  float value() const { return value_; }
  void setValue(float v);  // clamped (and rounded for whole numbers); notifies on change
  void setValueWithoutNotify(float v);
  float normalizedValue() const;
  void setNormalizedValue(float n);

  void onPointerDown(PointerEventData& e) override;
  void onInitializePotentialDrag(PointerEventData& e) override { e.useDragThreshold = false; }
  void onDrag(PointerEventData& e) override;
  void onEnable() override;
  void describe(Describer& d) override;

 private:
  float clampValue(float v) const;
  void updateVisuals();
  void updateDrag(PointerEventData& e);
  float value_ = 0;
};

}  // namespace mw::ui
