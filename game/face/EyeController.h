// An eye controller ("L_Eye_Controller", "R_Eye_Controller"): the player drags it to move
// the whole eye over the face; it keeps itself inside its limits on all three axes.
#pragma once
#include <cstdint>

#include "engine/core/describe.h"

namespace mw {

class EyeController : public Component {
  MW_COMPONENT(EyeController)
 public:
  ObjRef Eye, Pupil, ParentHandler;
  float rotationSpeed = 0;
  uint32_t EyeLayer = 0;
  float minX = 0, maxX = 0, minY = 0, maxY = 0, minZ = 0, maxZ = 0;
  ObjRef Debug;

  void start() override;
  void lateUpdate() override;
  void describe(Describer& d) override;
  void Clamped() { isClamped = true; }

 private:
  bool isClamped = true;
};

}  // namespace mw
