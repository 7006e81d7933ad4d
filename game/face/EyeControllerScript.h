// The eyes' controller on "EyeTarget": random look, blink, pupil drag. This piece holds
// the touch-ownership marker the drag system reads; the eye behaviour lands later.
#pragma once
#include "engine/core/describe.h"

namespace mw {

class EyeControllerScript : public Component {
  MW_COMPONENT(EyeControllerScript)
 public:
  // Screen position of the touch that grabbed a pupil; zero while none.
  Vec3 V3_InitialPos{0, 0, 0};

  void describe(Describer& d) override { d.field("V3_InitialPos", V3_InitialPos); }
};

}  // namespace mw
