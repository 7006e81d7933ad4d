/*
 * Fills the overlay's text once at start, so Lang::Init must have run by then, as it does in
 * SaveLoad::awake; before that Lang::Get answers with an empty string.
 */
#include "game/photo/WaitOverlay.h"

#include "game/settings/Lang.h"

namespace mw {

void WaitOverlay::start() {
  if (ui::Text* t = StopInputText.get()) t->setText(Lang::Get("GS003"));
}

void WaitOverlay::describe(Describer& d) {
  d.field("StopInput", StopInput)
      .field("StopInputCanvasGroup", StopInputCanvasGroup)
      .field("StopInputText", StopInputText);
}

}  // namespace mw
