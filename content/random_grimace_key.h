// RandomGrimaceKey: on a desktop, the key "P" in the grimace workshop throws a random
// grimace at once, a keyboard shortcut beside the random-grimace pull cord.
#pragma once
#include "engine/core/describe.h"

namespace mw {

class GameManagerScript;

class RandomGrimaceKey : public Component {
  MW_COMPONENT(RandomGrimaceKey)
 public:
  static constexpr const char* kKey = "P";
  Ref<GameManagerScript> hub;
  void update() override;
  void describe(Describer& d) override;
};

}  // namespace mw
