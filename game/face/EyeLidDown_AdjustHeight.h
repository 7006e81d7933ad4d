// Part of the eye rig: keeps its object at the world height of a bone, its own x and z
// unchanged.
#pragma once
#include "engine/core/describe.h"

namespace mw {

class EyeLidDown_AdjustHeight : public Component {
  MW_COMPONENT(EyeLidDown_AdjustHeight)
 public:
  ObjRef BoneParent;

  void update() override;
  void describe(Describer& d) override { d.field("BoneParent", BoneParent); }
};

}  // namespace mw
