#include "game/settings/GetRightLanguageText.h"

#include "game/settings/Lang.h"

namespace mw {

void GetRightLanguageText::start() { text = Lang::Get(TextID); }

void GetRightLanguageText::describe(Describer& d) {
  d.field("TextID", TextID).field("text", text);
}

}  // namespace mw
