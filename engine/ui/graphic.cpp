/*
 * Gives each drawable object its rectangle, adding the component when it is absent, and describes
 * the fields common to all graphics.
 */
#include "engine/ui/graphic.h"

#include "engine/core/describe.h"

namespace mw::ui {

RectTransform* Graphic::rectTransform() {
  RectTransform* rt = getComponent<RectTransform>();
  if (!rt) rt = gameObject()->addComponent<RectTransform>();
  return rt;
}

void Graphic::awake() { rectTransform(); }

void Graphic::describeGraphic(Describer& d) {
  d.field("color", color).field("raycastTarget", raycastTarget);
}

}  // namespace mw::ui
