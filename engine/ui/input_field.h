// A one-line text field: selecting or clicking it starts editing (the platform's text
// input opens, placed by the field's rectangle); typed text arrives through
// UiSystem::textInput, Backspace removes one whole character (and goes on removing while
// held, after a pause), Return ends the edit (onEndEdit), Escape ends it restoring the old
// text. What an input method is still composing shows after the text, not typed yet.
#pragma once
#include <string>

#include "engine/core/event.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

namespace mw::ui {

class InputField : public Selectable {
  MW_COMPONENT(InputField)
 public:
  int characterLimit = 0;  // characters; 0 = no limit
  // A held Backspace removes one more character every kRepeatEvery seconds once it has
  // been held kRepeatDelay seconds.
  static constexpr float kRepeatDelay = 0.5f;
  static constexpr float kRepeatEvery = 0.05f;
  Ref<Text> textComponent;
  Ref<Graphic> placeholder;  // shown while the text is empty
  EventOf<const std::string&> onValueChanged;
  EventOf<const std::string&> onEndEdit;

  const std::string& text() const { return text_; }
  const std::string& composition() const { return composition_; }
  void setText(const std::string& t);  // trimmed to the limit; notifies on change
  void setTextWithoutNotify(const std::string& t);
  bool isFocused() const { return focused_; }

  void activateInputField();
  void deactivateInputField(bool restore = false);
  // From UiSystem while focused.
  void typeText(const std::string& utf8);
  void key(const std::string& name);
  void compose(const std::string& utf8);

  void onPointerClick(PointerEventData&) override;
  void onSelect(PointerEventData&) override;
  void onDeselect(PointerEventData&) override;
  void onEnable() override;
  void onDisable() override;
  void update() override;
  void describe(Describer& d) override;

 private:
  std::string limited(const std::string& t) const;
  bool setTextChanged(const std::string& t);  // false when it was already that text
  void refreshDisplay();
  std::string text_;
  std::string original_;
  std::string composition_;
  bool focused_ = false;
  float backspaceHeld_ = -1;  // seconds Backspace has been held while focused; -1 when not
};

}  // namespace mw::ui
