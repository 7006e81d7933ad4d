/*
 * Carries a choice on the rating panel into the game state, the analytics and the store page.
 * StarClicked() and Close() both report through outcome(), which takes one of two routes: the
 * navigation's OnAppRated or ApplyRateOutcome().
 */
#include "game/navigation/RateUs.h"

#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/core/world.h"
#include "game/core/DataManager.h"
#include "game/navigation/MenusAnimationsManager.h"
#include "game/settings/GrownUpCheck.h"
#include "game/settings/SaveLoad.h"
#include "platform/analytics.h"
#include "platform/platform.h"

namespace mw {

// DECLINED restarts the swipe count and raises the threshold by 5, so 10 becomes 15; REMIND
// restarts the count alone. OK, YES, NO and CLOSED change nothing.
void ApplyRateOutcome(MessageState state) {
  switch (state) {
    case MessageState::DECLINED:
      DataManager::swipeCounter = 0;
      DataManager::nbSwipesNeededToVote += 5;
      break;
    case MessageState::REMIND: DataManager::swipeCounter = 0; break;
    case MessageState::RATED: {
      // The old flag is read before it is set, so a repeated RATED does not write the settings
      // again.
      bool changed = !DataManager::appAlreadyRated;
      DataManager::appAlreadyRated = true;
      // A child who rates and then quits must not be asked again.
      if (changed)
        if (SaveLoad* s = SaveLoad::instance.get()) s->SaveData();
      break;
    }
    default: break;
  }
}

void RateUs::Open() { gameObject()->setActive(true); }

void RateUs::outcome(MessageState s) {
  if (Sc_AnimationManager) Sc_AnimationManager->OnAppRated(s);
  else ApplyRateOutcome(s);
}

void RateUs::StarClicked(int StarId) {
  outcome(MessageState::RATED);
  // A missing setting counts as "on"; only the exact text "off" stops the event.
  if (Prefs::instance().getString(kAnalyticsKey, "on") != "off")
    if (Platform* p = world().platform()) p->analytics().event("RateUs", Json{{"Stars", StarId}});
  GrownUpCheck::OpenAddressAfterCheck(world(), Prefs::instance().getString(kStorePageKey, kDefaultStorePage));
  Close();
}

void RateUs::Close() {
  gameObject()->setActive(false);
  outcome(MessageState::DECLINED);
}

void RateUs::describe(Describer& d) {
  d.field("Sc_AnimationManager", Sc_AnimationManager);
  d.op("Open", this, &RateUs::Open);
  d.op("StarClicked", this, &RateUs::StarClicked);
  d.op("Close", this, &RateUs::Close);
}

}  // namespace mw
