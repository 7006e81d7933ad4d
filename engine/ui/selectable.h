// Base of the interface controls: interactable (and inside interactable groups), a
// target graphic tinted by state (normal, highlighted, pressed, disabled), and selection
// on press.
#pragma once
#include "engine/core/object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_handler.h"

namespace mw::ui {

class Selectable : public Component, public PointerHandler {
 public:
  bool interactable = true;
  // Empty: the graphic on the control's own object.
  Ref<Graphic> targetGraphic;
  Color normalColor{1, 1, 1, 1};
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
  Color pressedColor{0.784f, 0.784f, 0.784f, 1};
  Color disabledColor{0.784f, 0.784f, 0.784f, 0.5f};

  // Interactable itself and not inside a non-interactable group.
  bool isInteractable() const;
  Graphic* graphic() const;
  bool isPressed() const { return pressed_; }

  void onPointerEnter(PointerEventData&) override;
  void onPointerExit(PointerEventData&) override;
  void onPointerDown(PointerEventData&) override;
  void onPointerUp(PointerEventData&) override;
  void onEnable() override { applyTint(); }
  void onDisable() override;
  void lateUpdate() override { applyTint(); }
  void describeSelectable(Describer& d);

 protected:
  void applyTint();
  bool pressed_ = false;
  bool hovered_ = false;
};

}  // namespace mw::ui
