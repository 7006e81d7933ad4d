/*
 * Exposes the component's one back-reference to the engine's describer.
 */
#include "game/navigation/RateUs.h"

#include "game/navigation/MenusAnimationsManager.h"

namespace mw {

void RateUs::describe(Describer& d) { d.field("Sc_AnimationManager", Sc_AnimationManager); }

}  // namespace mw
