/*
 * Keeps one edited string in step with the platform's text input. Text that is set, typed or
 * deleted goes through limited() before it reaches text_, and the display shows text_ followed by
 * composition_. An edit runs from activateInputField, which saves the text it started with, to
 * deactivateInputField, which reports the final text; typing, keys and composing are ignored
 * outside that span. A held Backspace is timed in update(), apart from the key events.
 */
#include "engine/ui/input_field.h"

#include "engine/core/describe.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/utf8.h"
#include "platform/platform.h"

namespace mw::ui {

std::string InputField::limited(const std::string& t) const {
  // Control characters other than none are dropped: the field holds one line.
  std::string clean;
  for (uint32_t cp : utf8Decode(t))
    if (cp >= 0x20 && cp != 0x7F) clean += utf8Encode(cp);
  // The limit is applied after the filter, so dropped characters use none of it: with a limit of
  // 3, "a", a line break and "bcd" become "abcd" and then "abc".
  if (characterLimit > 0 && utf8Length(clean) > size_t(characterLimit)) clean = utf8Prefix(clean, size_t(characterLimit));
  return clean;
}

void InputField::refreshDisplay() {
  if (Text* t = textComponent.get()) t->setText(text_ + composition_);
  if (Graphic* p = placeholder.get()) p->setEnabled(text_.empty() && composition_.empty());
}

void InputField::setTextWithoutNotify(const std::string& t) {
  text_ = limited(t);
  refreshDisplay();
}

void InputField::setText(const std::string& t) { setTextChanged(t); }

bool InputField::setTextChanged(const std::string& t) {
  std::string nt = limited(t);
  // Compared after limiting, so typing into a full field counts as no change and sends no event.
  if (nt == text_) return false;
  text_ = nt;
  refreshDisplay();
  onValueChanged.invoke(text_);
  return true;
}

void InputField::activateInputField() {
  // A click and a selection both lead here; the focused_ test stops the second from overwriting
  // original_ in the middle of an edit.
  if (!isActiveAndEnabled() || !isInteractable() || focused_) return;
  focused_ = true;
  original_ = text_;
  backspaceHeld_ = -1;
  if (Platform* p = world().platform()) {
    TextInputArea area;
    Canvas* c = Canvas::rootOf(gameObject());
    auto* rt = gameObject()->getComponent<RectTransform>();
    Rect r = rt ? rt->screenRect(c ? c->camera() : nullptr) : Rect{};
    area = {r.x, r.y, r.width, r.height};
    p->textInput().start(area);
  }
}

void InputField::deactivateInputField(bool restore) {
  if (!focused_) return;
  // Cleared before anything is called, so a handler that leads back here returns at once and
  // onEndEdit fires once per edit.
  focused_ = false;
  composition_.clear();
  refreshDisplay();
  if (Platform* p = world().platform()) p->textInput().stop();
  // The restore goes through setText, so onValueChanged fires if the text differs, and onEndEdit
  // then gets the restored text.
  if (restore) setText(original_);
  onEndEdit.invoke(text_);
}

void InputField::typeText(const std::string& utf8) {
  if (!focused_) return;
  composition_.clear();  // the composed text arrives typed
  // With the text unchanged, setTextChanged leaves the display alone, and it would go on showing
  // the composition just cleared.
  if (!setTextChanged(text_ + utf8)) refreshDisplay();
}

void InputField::compose(const std::string& utf8) {
  if (!focused_) return;
  composition_ = limited(utf8);
  refreshDisplay();
}

void InputField::update() {
  if (!focused_ || !composition_.empty() || !world().input().key("Backspace")) {
    backspaceHeld_ = -1;
    return;
  }
  // The press itself removed one (its keystroke); this frame's time counts from the next.
  if (backspaceHeld_ < 0) {
    backspaceHeld_ = 0;
    return;
  }
  float before = backspaceHeld_;
  backspaceHeld_ += world().time().unscaledDeltaTime;
  // One character for every repeat moment passed this frame.
  auto repeats = [](float t) { return t < kRepeatDelay ? 0 : 1 + int((t - kRepeatDelay) / kRepeatEvery); };
  // A hold going from 0.48 s to 0.62 s in one frame counts 0 repeats before and 1 + int(0.12 /
  // 0.05) = 3 after, so three characters go.
  for (int n = repeats(backspaceHeld_) - repeats(before); n > 0 && !text_.empty(); --n) setText(utf8DropLast(text_));
}

void InputField::key(const std::string& name) {
  if (!focused_) return;
  std::string k;
  for (char c : name) k += char(std::tolower(static_cast<unsigned char>(c)));
  if (k == "backspace") {
    if (composition_.empty()) setText(utf8DropLast(text_));  // else the input method's
  } else if (k == "return" || k == "enter" || k == "keypad enter" || k == "kp_enter") {
    deactivateInputField(false);
    if (world().sys<UiSystem>().selected() == gameObject()) world().sys<UiSystem>().setSelected(nullptr);
  } else if (k == "escape") {
    // The edit ends before the selection is cleared: a deselect arriving first would end it
    // without restoring, and the old text would be lost.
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
  deactivateInputField(false);
  Selectable::onDisable();
}

void InputField::describe(Describer& d) {
  describeSelectable(d);
  d.field("characterLimit", characterLimit);
  d.readOnly("text", [this] { return Json(text_); });
  d.readOnly("isFocused", [this] { return Json(focused_); });
  d.readOnly("composition", [this] { return Json(composition_); });
  d.op("setText", 1, [this](const Json& a) {
    if (!a.empty() && a[0].is_string()) setText(a[0].get<std::string>());
  });
  d.op("activateInputField", this, &InputField::activateInputField);
}

}  // namespace mw::ui
