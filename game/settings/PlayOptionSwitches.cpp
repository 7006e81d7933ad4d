/*
 * Ties four optional toggles to the play options: enabling copies the stored values onto them, and
 * Toggle copies a changed position back.
 */
#include "game/settings/PlayOptionSwitches.h"

#include "engine/ui/toggle.h"
#include "game/sound/SoundManager.h"

namespace mw {

void PlayOptionSwitches::onEnable() {
  for (size_t i = 0; i < std::size(kPlayOptions); ++i)
    if (ui::Toggle* t = Toggles[i].get()) t->setIsOnWithoutNotify(PlayOptions::on(kPlayOptions[i]));
}

void PlayOptionSwitches::Toggle(PlayOption o) {
  // The option's number is the index here, so its values must follow the order of kPlayOptions.
  ui::Toggle* t = Toggles[size_t(o)].get();
  if (!t) return;
  PlayOptions::set(world(), o, t->isOn());
  if (SoundManager* s = SoundManager::instance.get()) s->PlayHomeCheckBox();
}

void PlayOptionSwitches::describe(Describer& d) {
  for (size_t i = 0; i < std::size(kPlayOptions); ++i) d.field(PlayOptions::key(kPlayOptions[i]), Toggles[i]);
  d.op("Toggle", 1, [this](const Json& a) {
    // Toggles has four entries.
    if (!a.empty() && a[0].is_number_integer() && a[0].get<int>() >= 0 && a[0].get<int>() < 4)
      Toggle(PlayOption(a[0].get<int>()));
  });
}

}  // namespace mw
