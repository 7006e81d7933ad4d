// EyeLookAt: part of the eye rig. Turns an eye's pivot so that its front (-z, where the
// pupil sits) points at what the eyes look at, within a cone, easing toward it each
// frame: the controller being dragged (the hub's look target) while the drag system
// drags, and otherwise the random glance of "EyeTarget", magnified around its holder so
// a small glance reads as a look to the side.
#pragma once
#include "engine/core/describe.h"

namespace mw {

class DragSystem;

class EyeLookAt : public Component {
  MW_COMPONENT(EyeLookAt)
 public:
  Ref<GameObject> target;      // "EyeTarget", moved by the random look
  Ref<GameObject> dragTarget;  // the hub's look target, pulled to a dragged controller
  Ref<DragSystem> drag;
  float glanceGain = 6.f;      // how far the look point moves per unit of glance
  float maxAngle = 28.f;       // degrees from the eye's rest direction
  float speed = 14.f;          // how fast it follows, per second

  void lateUpdate() override;
  void describe(Describer& d) override;
  // The world point the eye turns to this frame.
  bool lookPoint(Vec3& out) const;
};

}  // namespace mw
