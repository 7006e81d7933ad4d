// EarFlap: part of the ear rig. The ear bone only tilts a little as its controller is
// pulled; this adds the cartoon follow-through on the ear itself: a bigger flap up or
// down with the controller's height, and a turn toward the camera (pulled out) or back
// against the head (pushed in) with its sideways pull.
#pragma once
#include "engine/core/describe.h"

namespace mw {

class EarFlap : public Component {
  MW_COMPONENT(EarFlap)
 public:
  Ref<GameObject> controller;  // the ear's controller, read in its local coordinates
  bool left = true;            // the character's left ear (on the screen's right, +x)
  // the controller's limits: the pull is taken as a fraction of them
  float minX = -0.1f, maxX = 0.1f, minY = -0.3f, maxY = 0.3f;
  float flapUpDeg = 24.f;    // extra flap at the upper height limit
  float flapDownDeg = 24.f;  // and at the lower one
  float turnOutDeg = 38.f;  // turn toward the camera when pulled fully out
  float turnInDeg = 20.f;   // turn back when pushed fully in
  Quat restRotation{1, 0, 0, 0};  // the ear's local rotation at rest

  // The ear's local rotation for a controller position.
  Quat rotationFor(const Vec3& controllerLocal) const;
  void lateUpdate() override;
  void describe(Describer& d) override;
};

}  // namespace mw
