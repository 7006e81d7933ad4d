// A text of the string table that follows the language at once: put in when it is
// enabled, and again in the frame the game's language changes (the options panel's own
// pages, where a child steps through the languages and reads the result).
#pragma once
#include <string>

#include "engine/core/describe.h"
#include "engine/core/object.h"
#include "game/core/DataManager.h"

namespace mw {

namespace ui {
class Text;
}

class LiveLanguageText : public Component {
  MW_COMPONENT(LiveLanguageText)
 public:
  Ref<ui::Text> ThisText;
  std::string TextID;

  void onEnable() override;
  void update() override;
  void describe(Describer& d) override;

 private:
  void refresh();
  LangToChoose shown_ = LangToChoose::English;
};

}  // namespace mw
