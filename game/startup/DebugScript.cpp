/*
 * Passes debug text to one shared label, dropping it while none lives.
 */
#include "game/startup/DebugScript.h"

#include "engine/ui/text.h"

namespace mw {

Ref<ui::Text> DebugScript::T_DebugText;

void DebugScript::GiveDebugText(const std::string& Text) {
  if (ui::Text* t = T_DebugText.get()) t->setText(Text);
}

}  // namespace mw
