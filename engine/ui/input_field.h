// A one-line text field: selecting or clicking it starts editing (the platform's text
// input opens); typed text arrives through UiSystem::textInput, Backspace removes a
// character, Return ends the edit (onEndEdit), Escape ends it restoring the old text.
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
  Ref<Text> textComponent;
  Ref<Graphic> placeholder;  // shown while the text is empty
  EventOf<const std::string&> onValueChanged;
  EventOf<const std::string&> onEndEdit;

  const std::string& text() const { return text_; }
  void setText(const std::string& t);  // trimmed to the limit; notifies on change
  void setTextWithoutNotify(const std::string& t);
  bool isFocused() const { return focused_; }

  void activateInputField();
  void deactivateInputField(bool restore = false);
  // From UiSystem while focused.
  void typeText(const std::string& utf8);
  void key(const std::string& name);

  void onPointerClick(PointerEventData&) override;
  void onSelect(PointerEventData&) override;
  void onDeselect(PointerEventData&) override;
  void onEnable() override;
  void onDisable() override;
  void describe(Describer& d) override;

 private:
  std::string limited(const std::string& t) const;
  void refreshDisplay();
  std::string text_;
  std::string original_;
  bool focused_ = false;
};

}  // namespace mw::ui
