// The rate-us panel. This piece carries the back-reference the navigation gives it at
// start; the prompt itself lands with the rate-us work.
#pragma once
#include "engine/core/describe.h"

namespace mw {

class MenusAnimationsManager;

class RateUs : public Component {
  MW_COMPONENT(RateUs)
 public:
  Ref<MenusAnimationsManager> Sc_AnimationManager;
  void describe(Describer& d) override;
};

}  // namespace mw
