// The hair workshop's logic in the scene: the hair system wired to the hair, its zones and
// materials, the bubble template (pop sound, bubble component) and the spray; the
// one-draw bubble batch; the eleven bottles of the hair panel (squeeze, spray, bubbles of
// their colour, dye); the sparkle of a clean head; the cap taken away on leaving.
#pragma once
#include "engine/core/describe.h"

namespace mw {

class World;
class CharacterRig;

// Turns the finger's wash sphere to face the main camera, so its reach (a capsule along
// its z axis) runs along the line of sight: whatever is drawn under the finger between
// the front of the hair and the sphere is touched.
class WashReach : public Component {
  MW_COMPONENT(WashReach)
 public:
  void lateUpdate() override;
};

// Light colour of the bubbles a bottle makes: its shampoo colour washed toward white.
Color bubbleColourOf(const Color& bottle);

void attachHairAndBubbles(World& w, CharacterRig& rig);
void registerHairAndBubbles();

}  // namespace mw
