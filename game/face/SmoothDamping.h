// Part of the eye rig: turns its object smoothly toward a target's world rotation, by
// the fraction frame time × `damping` each frame.
#pragma once
#include "engine/core/describe.h"

namespace mw {

class SmoothDamping : public Component {
  MW_COMPONENT(SmoothDamping)
 public:
  ObjRef target;
  float damping = 0;

  void update() override;
  void describe(Describer& d) override { d.field("target", target).field("damping", damping); }
};

}  // namespace mw
