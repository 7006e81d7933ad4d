/*
 * Looks up TextID once at start, after which a change of language or key does not reach the text.
 */
#include "game/settings/GetRightLanguageText.h"

#include "game/settings/Lang.h"

namespace mw {

void GetRightLanguageText::start() {
  if (ui::Text* t = ThisText.get()) t->setText(Lang::Get(TextID));
}

void GetRightLanguageText::describe(Describer& d) {
  d.field("ThisText", ThisText).field("TextID", TextID);
}

}  // namespace mw
