// An on/off switch: a click flips isOn and runs onValueChanged(isOn); its graphic (the
// check mark) shows while on.
#pragma once
#include "engine/core/event.h"
#include "engine/ui/selectable.h"

namespace mw::ui {

class Toggle : public Selectable {
  MW_COMPONENT(Toggle)
 public:
  Ref<Graphic> checkGraphic;  // shown while on
  EventOf<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  void setIsOn(bool on);                 // notifies when it changes
  void setIsOnWithoutNotify(bool on);

  void onPointerClick(PointerEventData&) override;
  void onEnable() override;
  void describe(Describer& d) override;

 private:
  void showGraphic();
  bool isOn_ = true;
};

}  // namespace mw::ui
