#include "content/random_grimace_key.h"

#include "engine/core/world.h"
#include "game/core/GameManagerScript.h"
#include "game/navigation/MenusAnimationsManager.h"

namespace mw {

void RandomGrimaceKey::update() {
  GameManagerScript* h = hub.get();
  if (!h || !world().input().keyDown(kKey)) return;
  // The cord hangs in the grimace workshop only.
  if (!h->Sc_AnimationManager || h->Sc_AnimationManager->ActualWorkshop != 1) return;
  h->SetRandomPose();
}

void RandomGrimaceKey::describe(Describer& d) { d.field("hub", hub); }

}  // namespace mw
