/*
 * Keeps one line of text and an editing flag. Edits go through setText(), which filters, stores,
 * refreshes the display and then notifies; setTextWithoutNotify() skips only the event. Click and
 * select start editing, while Return, Escape, deselect and disable all end it in
 * deactivateInputField().
 */
#include "engine/ui/input_field.h"

#include "engine/core/describe.h"
#include "engine/core/world.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/utf8.h"
#include "platform/platform.h"

namespace mw::ui {

std::string InputField::limited(const std::string& t) const {
  // Control characters other than none are dropped: the field holds one line.
  std::string clean;
  for (uint32_t cp : utf8Decode(t))
    if (cp >= 0x20 && cp != 0x7F) clean += utf8Encode(cp);
  // The limit counts characters, not bytes, and applies after cleaning, so dropped control
  // characters use none of it.
  if (characterLimit > 0 && utf8Length(clean) > size_t(characterLimit)) clean = utf8Prefix(clean, size_t(characterLimit));
  return clean;
}

void InputField::refreshDisplay() {
  if (Text* t = textComponent.get()) t->setText(text_);
  if (Graphic* p = placeholder.get()) p->setEnabled(text_.empty());
}

void InputField::setTextWithoutNotify(const std::string& t) {
  text_ = limited(t);
  refreshDisplay();
}

void InputField::setText(const std::string& t) {
  std::string nt = limited(t);
  // Text that is unchanged after filtering raises no event, for example when typing at the limit.
  if (nt == text_) return;
  text_ = nt;
  refreshDisplay();
  onValueChanged.invoke(text_);
}

void InputField::activateInputField() {
  // Returning when already focused also protects original_: a click after a select must not
  // replace the text Escape restores.
  if (!isActiveAndEnabled() || !isInteractable() || focused_) return;
  focused_ = true;
  original_ = text_;
  if (Platform* p = world().platform()) p->startTextInput();
}

void InputField::deactivateInputField(bool restore) {
  if (!focused_) return;
  // Cleared before any event goes out, so a nested call, such as a deselect caused by a listener,
  // returns at the check above and onEndEdit fires once.
  focused_ = false;
  if (Platform* p = world().platform()) p->stopTextInput();
  // Restoring goes through setText(), so onValueChanged may fire first, and onEndEdit then carries
  // the restored text.
  if (restore) setText(original_);
  onEndEdit.invoke(text_);
}

void InputField::typeText(const std::string& utf8) {
  if (!focused_) return;
  // Input is appended at the end; there is no caret position.
  setText(text_ + utf8);
}

void InputField::key(const std::string& name) {
  if (!focused_) return;
  std::string k;
  // The cast matters because std::tolower is undefined for negative char values other than EOF.
  for (char c : name) k += char(std::tolower(static_cast<unsigned char>(c)));
  if (k == "backspace") {
    setText(utf8DropLast(text_));
  } else if (k == "return" || k == "enter" || k == "keypad enter" || k == "kp_enter") {
    deactivateInputField(false);
    if (world().sys<UiSystem>().selected() == gameObject()) world().sys<UiSystem>().setSelected(nullptr);
  } else if (k == "escape") {
    deactivateInputField(true);
    if (world().sys<UiSystem>().selected() == gameObject()) world().sys<UiSystem>().setSelected(nullptr);
  }
}

void InputField::onPointerClick(PointerEventData&) { activateInputField(); }
void InputField::onSelect(PointerEventData&) { activateInputField(); }
void InputField::onDeselect(PointerEventData&) { deactivateInputField(false); }

void InputField::onEnable() {
  Selectable::onEnable();
  refreshDisplay();
}

void InputField::onDisable() {
  // Ends a running edit with the typed text kept, so the platform's text input does not stay open.
  deactivateInputField(false);
  Selectable::onDisable();
}

void InputField::describe(Describer& d) {
  describeSelectable(d);
  d.field("characterLimit", characterLimit);
  d.readOnly("text", [this] { return Json(text_); });
  d.readOnly("isFocused", [this] { return Json(focused_); });
  d.op("setText", 1, [this](const Json& a) {
    if (!a.empty() && a[0].is_string()) setText(a[0].get<std::string>());
  });
  d.op("activateInputField", this, &InputField::activateInputField);
}

}  // namespace mw::ui
