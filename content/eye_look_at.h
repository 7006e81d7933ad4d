// EyeLookAt: part of the eye rig. Turns an eye's pivot so that its front (-z, where the
// pupil sits) points at the look target, within a cone, easing toward it each frame.
#pragma once
#include "engine/core/describe.h"

namespace mw {

class EyeLookAt : public Component {
  MW_COMPONENT(EyeLookAt)
 public:
  Ref<GameObject> target;
  float maxAngle = 28.f;  // degrees from the eye's rest direction
  float speed = 14.f;     // how fast it follows, per second

  void lateUpdate() override;
  void describe(Describer& d) override {
    d.field("target", target).field("maxAngle", maxAngle).field("speed", speed);
  }
};

}  // namespace mw
