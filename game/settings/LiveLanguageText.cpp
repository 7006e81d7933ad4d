/*
 * Puts the string table's text for TextID on a label and compares languages every frame, so a
 * change reaches it without any notification.
 */
#include "game/settings/LiveLanguageText.h"

#include "engine/ui/text.h"
#include "game/settings/Lang.h"

namespace mw {

void LiveLanguageText::refresh() {
  shown_ = DataManager::Language;
  if (ui::Text* t = ThisText.get()) t->setText(Lang::Get(TextID));
}

void LiveLanguageText::onEnable() { refresh(); }

void LiveLanguageText::update() {
  if (shown_ != DataManager::Language) refresh();
}

void LiveLanguageText::describe(Describer& d) { d.field("ThisText", ThisText).field("TextID", TextID); }

}  // namespace mw
