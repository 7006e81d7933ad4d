// The touch-blocking "please wait" overlay shown while a photo is shared. One per
// application, on the persistent object of the settings component.
#pragma once
#include <string>

#include "engine/core/describe.h"
#include "engine/core/object.h"

namespace mw {

class WaitOverlay : public Component {
  MW_COMPONENT(WaitOverlay)
 public:
  // While this object is active it catches every touch.
  ObjRef StopInput;
  // The overlay's visibility, 0 to 1 (the opacity of its interface group).
  float opacity = 0;
  // The localised wait text, set when the component starts.
  std::string StopInputText;

  void start() override;
  void describe(Describer& d) override;
};

}  // namespace mw
