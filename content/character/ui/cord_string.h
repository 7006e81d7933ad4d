// The string of a pull cord: a thin picture above the cord's handle that grows as the
// handle is pulled down from its resting place, so the handle always hangs from the top
// of the screen.
#pragma once
#include "engine/core/describe.h"

namespace mw {

class CordString : public Component {
  MW_COMPONENT(CordString)
 public:
  float restY = 0;  // the handle's resting anchored y
  void lateUpdate() override;
  void describe(Describer& d) override;
};

}  // namespace mw
