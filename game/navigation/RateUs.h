// The rate-us panel: five stars and a close button. A star records that the game is
// rated, reports the number of stars and opens the store page once a grown-up has
// answered the grown-up check; closing leaves the counters for a later prompt. The
// outcome goes through the workshop navigation's OnAppRated where there is one (the
// character scenes) and straight into the game state where there is none (the
// selection screen).
#pragma once
#include <string>

#include "engine/core/describe.h"

namespace mw {

class MenusAnimationsManager;

// The outcome of a dialog.
enum class MessageState : int { OK = 0, YES = 1, NO = 2, RATED = 3, REMIND = 4, DECLINED = 5, CLOSED = 6 };

// What an outcome does to the game state; a change of the rated flag is written to the
// settings file at once.
void ApplyRateOutcome(MessageState state);

class RateUs : public Component {
  MW_COMPONENT(RateUs)
 public:
  Ref<MenusAnimationsManager> Sc_AnimationManager;

  void Open();
  void StarClicked(int StarId);
  void Close();

  // The store page address and the analytics switch are settings of the key-value store.
  static constexpr const char* kStorePageKey = "StorePageUrl";
  static constexpr const char* kDefaultStorePage = "https://mugwrinkle.example/store";
  static constexpr const char* kAnalyticsKey = "Analytics";  // "on" (default) or "off"

  void describe(Describer& d) override;

 private:
  void outcome(MessageState s);
};

}  // namespace mw
