/*
 * Sends text from static calls to one shared handle, which start() points at the text on its own
 * object.
 */
#include "game/startup/DebugScript.h"

#include "engine/ui/text.h"

namespace mw {

Ref<ui::Text> DebugScript::T_DebugText;

void DebugScript::AddDebugText(const std::string& AddedText) {
  // The break goes in front, so the first line added to an empty text leaves a blank line above
  // it.
  if (ui::Text* t = T_DebugText.get()) t->setText(t->text() + "\n" + AddedText);
}

void DebugScript::GiveDebugText(const std::string& Text) {
  if (ui::Text* t = T_DebugText.get()) t->setText(Text);
}

void DebugScript::start() {
  T_DebugText = getComponent<ui::Text>();
  gameObject()->setActive(B_DebugActive);
  // Clears the text even when its object was just switched off.
  if (ui::Text* t = T_DebugText.get()) t->setText("");
}

void DebugScript::describe(Describer& d) {
  d.field("B_DebugActive", B_DebugActive);
  d.readOnly("T_DebugText", [] { return detail::toJson(T_DebugText); });
  d.op("AddDebugText", 1, [](const Json& a) { AddDebugText(a.at(0).get<std::string>()); });
  d.op("GiveDebugText", 1, [](const Json& a) { GiveDebugText(a.at(0).get<std::string>()); });
}

}  // namespace mw
