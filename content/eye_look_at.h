// EyeLookAt: part of the eye rig, on an eye's aim. Turns the aim at once so that its
// front (-z) points at what the eye looks at, within a cone: a pupil being dragged (the
// eyeball point it was put on), else the controller being dragged (the hub's look
// target) while the drag system drags, else the random glance of "EyeTarget", magnified
// around its holder so a small glance reads as a look to the side. The iris's pivot
// follows the aim smoothly; the pupil marker the finger grabs follows the iris.
#pragma once
#include "engine/core/describe.h"

namespace mw {

class DragSystem;
class EyeControllerScript;

class EyeLookAt : public Component {
  MW_COMPONENT(EyeLookAt)
 public:
  Ref<GameObject> target;      // "EyeTarget", moved by the random look
  Ref<GameObject> dragTarget;  // the hub's look target, pulled to a dragged controller
  Ref<DragSystem> drag;
  Ref<EyeControllerScript> eyes;
  Ref<GameObject> pupil;       // the marker a finger grabs, one unit in front of the iris
  Ref<GameObject> iris;
  Ref<GameObject> eyeball;
  float eyeRadius = 0.3f;
  float glanceGain = 6.f;      // how far the look point moves per unit of glance
  float maxAngle = 28.f;       // degrees from the eye's rest direction
  float pupilMaxAngle = 70.f;  // a dragged pupil may roll farther

  void lateUpdate() override;
  void describe(Describer& d) override;
  // The world point the eye turns to this frame, and the cone it may turn in.
  bool lookPoint(Vec3& out, float& cone) const;

 private:
  bool pupilDragged() const;
};

}  // namespace mw
