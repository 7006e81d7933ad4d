// The options panel: the sound effects and music switches, the language arrows and the
// credits. Its switches act at once on the sound manager and the game state; closing it
// writes the settings file. Which screen opens it is up to the scene.
#pragma once
#include "engine/core/describe.h"
#include "engine/core/object.h"
#include "game/core/DataManager.h"

namespace mw {

namespace ui {
class Button;
class Toggle;
class Text;
}  // namespace ui

class OptionPanelManager : public Component {
  MW_COMPONENT(OptionPanelManager)
 public:
  Ref<ui::Button> Close;
  Ref<ui::Toggle> FX;
  Ref<ui::Toggle> Music;
  int ActualLanguage = 0;
  Ref<ui::Text> LanguageText;
  Ref<ui::Text> FxText;
  Ref<ui::Text> MusicText;
  Ref<ui::Text> CreditTitleText;
  Ref<ui::Text> CreditText;

  void start() override;
  void onEnable() override;

  void TogleFx();
  void TogleMusic();
  void LanguageArrow(int value);
  void ChangeLanguage(LangToChoose Value);
  void CloseOptionPanel();

  // The makers of the game and the libraries it is built with, after "OS005".
  static const char* kMakers;

  void describe(Describer& d) override;

 private:
  void SetLanguage();
  static LangToChoose IntToLanguage(int value);
  static int LanguageToInt(LangToChoose value);
};

}  // namespace mw
