// The switches of the play options (the options panel's play options page, the grimace
// workshop's one-finger switch): each shows the store's value whenever it is enabled, and
// a change is kept at once. A switch left empty is not there.
#pragma once
#include "engine/core/describe.h"
#include "engine/core/object.h"
#include "game/core/PlayOptions.h"

namespace mw {

namespace ui {
class Toggle;
}

class PlayOptionSwitches : public Component {
  MW_COMPONENT(PlayOptionSwitches)
 public:
  // In the order of kPlayOptions.
  Ref<ui::Toggle> Toggles[4];

  void onEnable() override;
  // Bound to the switch of that option.
  void Toggle(PlayOption o);
  void describe(Describer& d) override;
};

}  // namespace mw
