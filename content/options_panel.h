// The options panel with its credits, the rate-us panel it opens and the grown-up check
// in front of everything that leaves the game: one builder for every screen that offers
// the options (the selection screen and the character scenes), and the gear that opens it.
#pragma once
#include "engine/core/mathutil.h"

namespace mw {

class GameObject;
struct UiKit;

// Builds "OptionPanel", "PlayOptionsPanel", "CreditsPanel", "RateUsPanel" and "GrownUpPanel" (all hidden) as
// the last children of `root`, so they lie over everything else, and the gear
// "OptionsButton" under `gearParent` at `anchor` + `pos`.
void addOptionsPanels(UiKit& u, GameObject* root, GameObject* gearParent, Vec2 anchor, Vec2 pos, float gearSize);

}  // namespace mw
