// Part of the eye rig: marks the object that carries an eye. It has no behaviour.
#pragma once
#include "engine/core/describe.h"

namespace mw {

class EyeParentHandle : public Component {
  MW_COMPONENT(EyeParentHandle)
};

}  // namespace mw
