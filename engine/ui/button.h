// A button: a click (press and release over it) while interactable runs its onClick
// listeners in order.
#pragma once
#include "engine/core/event.h"
#include "engine/ui/selectable.h"

namespace mw::ui {

class Button : public Selectable {
  MW_COMPONENT(Button)
 public:
  Event onClick;

  void onPointerClick(PointerEventData&) override;
  // A click from code: same as a tap, when interactable.
  void press();
  void describe(Describer& d) override;
};

}  // namespace mw::ui
