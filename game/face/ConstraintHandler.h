// A draggable mouth handle: at each physics step it moves its constrained controller by
// its own offset from rest; when no single finger is down it jumps home.
#pragma once
#include "engine/core/describe.h"

namespace mw {

class ConstraintHandler : public Component {
  MW_COMPONENT(ConstraintHandler)
 public:
  ObjRef Controller;

  void start() override;
  void fixedUpdate() override;
  void describe(Describer& d) override;

 private:
  Vec3 StartPos{0, 0, 0};
};

}  // namespace mw
