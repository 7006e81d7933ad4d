// The touch-blocking "please wait" overlay shown while a photo is shared. One per
// application, on the persistent object of the settings component.
#pragma once
#include "engine/core/describe.h"
#include "engine/core/object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace mw {

class WaitOverlay : public Component {
  MW_COMPONENT(WaitOverlay)
 public:
  // While its object is active it catches every touch.
  Ref<ui::Image> StopInput;
  // Its alpha is the overlay's visibility.
  Ref<ui::CanvasGroup> StopInputCanvasGroup;
  // Gets the localised wait text when the component starts.
  Ref<ui::Text> StopInputText;

  void start() override;
  void describe(Describer& d) override;
};

}  // namespace mw
