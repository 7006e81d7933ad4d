/*
 * Keeps the panel's switches and labels, the sound manager and the game state in step. Each
 * handler writes DataManager and acts on the sound manager at once, while the settings file waits
 * for CloseOptionPanel. A language change runs from LanguageArrow through ChangeLanguage, which
 * stores it, to SetLanguage, which rewrites the labels.
 */
#include "game/settings/OptionPanelManager.h"

#include "engine/audio/sound_emitter.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "game/settings/Lang.h"
#include "game/settings/SaveLoad.h"
#include "game/sound/SoundManager.h"

namespace mw {

const char* OptionPanelManager::kMakers =
    "Mugwrinkle Studio\n"
    "\n"
    "SDL2 (zlib licence)\n"
    "OpenGL ES 3 through Mesa (MIT licence)\n"
    "GLM (MIT licence)\n"
    "FreeType (FreeType licence)\n"
    "nlohmann/json (MIT licence)\n"
    "stb_image (public domain / MIT)\n"
    "FFmpeg (LGPL 2.1)\n"
    "libjpeg-turbo (BSD-style licences)\n"
    "Dear ImGui (MIT licence)\n"
    "Comic Neue, Quicksand, Noto Color Emoji (SIL Open Font Licence)\n"
    "DejaVu fonts (free licence)";

void OptionPanelManager::start() {
  if (Close) Close->onClick.add([this] { CloseOptionPanel(); }, "OptionPanelManager.CloseOptionPanel");
  // The switches show the game state without running their change handlers.
  if (FX) FX->setIsOnWithoutNotify(DataManager::FxOn);
  if (Music) Music->setIsOnWithoutNotify(DataManager::MusicOn);
  // Besides the labels this sets ActualLanguage, so the first arrow step starts from the language
  // in use.
  ChangeLanguage(DataManager::Language);
  SetLanguage();
}

void OptionPanelManager::onEnable() {
  if (SoundManager* s = SoundManager::instance.get()) s->PlayHomeOption();
}

void OptionPanelManager::TogleFx() {
  // A panel without this switch counts as switched off.
  bool on = FX && FX->isOn();
  SoundManager* s = SoundManager::instance.get();
  if (s) s->FXOn = on;
  DataManager::FxOn = on;
  if (s) s->PlayHomeCheckBox();  // silent when effects were just switched off
}

void OptionPanelManager::TogleMusic() {
  bool on = Music && Music->isOn();
  SoundManager* s = SoundManager::instance.get();
  // Set before PlayHomeMusic below, which looks at the music switch first.
  if (s) s->MusicOn = on;
  DataManager::MusicOn = on;
  if (s) {
    if (on) s->PlayHomeMusic();
    else if (s->HomeMusicEmitter) s->HomeMusicEmitter->Stop();
    s->PlayHomeCheckBox();
  }
}

void OptionPanelManager::LanguageArrow(int value) {
  // A step of +1 from 3 gives 4, which wraps to English at 0; a step of -1 from 0 gives -1, which
  // wraps to German at 3. Only one step past either end wraps this way: +2 from 3 gives 5 and
  // falls through to English.
  ActualLanguage += value;
  int s = ActualLanguage;
  LangToChoose next = LangToChoose::English;
  if (s == -1) {
    next = LangToChoose::German;
    ActualLanguage = 3;
  } else if (s >= 0 && s <= 3) {
    next = LangToChoose(s);
  } else if (s == 4) {
    next = LangToChoose::English;
    ActualLanguage = 0;
  } else {
    // Anything else (a wild value set from outside) starts the cycle again at English.
    next = LangToChoose::English;
  }
  ChangeLanguage(next);
  if (SoundManager* snd = SoundManager::instance.get()) snd->BasicButtonPlay();
}

void OptionPanelManager::ChangeLanguage(LangToChoose Value) {
  // Stored as given, even outside the four languages (the texts then read English), but
  // the panel's own number stays one the arrows can step from.
  DataManager::Language = Value;
  ActualLanguage = LanguageToInt(Value);
  SetLanguage();
}

// Must run after DataManager::Language is stored, because Lang::Get is given only the key. Labels
// that are not wired are skipped.
void OptionPanelManager::SetLanguage() {
  if (FxText) FxText->setText(Lang::Get("OS002"));
  if (MusicText) MusicText->setText(Lang::Get("OS001"));
  if (CreditTitleText) CreditTitleText->setText(Lang::Get("OS004"));
  if (CreditText) CreditText->setText(Lang::Get("OS005") + " " + kMakers);
  if (LanguageText) LanguageText->setText(Lang::Get("OS006"));
}

LangToChoose OptionPanelManager::IntToLanguage(int value) {
  return value >= 1 && value <= 3 ? LangToChoose(value) : LangToChoose::English;
}

// Folds everything outside 1 to 3 into 0: a stored value of 7 puts the panel at 0, and the next
// step of +1 selects 1.
int OptionPanelManager::LanguageToInt(LangToChoose value) {
  int v = int(value);
  return v >= 1 && v <= 3 ? v : 0;
}

void OptionPanelManager::CloseOptionPanel() {
  // SaveData collects the values from DataManager itself, so the handlers must have stored them
  // there beforehand.
  if (SaveLoad* s = SaveLoad::instance.get()) s->SaveData();
}

void OptionPanelManager::describe(Describer& d) {
  d.field("Close", Close)
      .field("FX", FX)
      .field("Music", Music)
      .field("ActualLanguage", ActualLanguage)
      .field("LanguageText", LanguageText)
      .field("FxText", FxText)
      .field("MusicText", MusicText)
      .field("CreditTitleText", CreditTitleText)
      .field("CreditText", CreditText);
  d.op("TogleFx", this, &OptionPanelManager::TogleFx);
  d.op("TogleMusic", this, &OptionPanelManager::TogleMusic);
  d.op("LanguageArrow", this, &OptionPanelManager::LanguageArrow);
  d.op("ChangeLanguage", 1, [this](const Json& a) {
    // Any integer passes, as ChangeLanguage copes with numbers outside the four languages; a
    // missing or non-integer argument is ignored.
    if (!a.empty() && a[0].is_number_integer()) ChangeLanguage(LangToChoose(a[0].get<int>()));
  });
  d.op("CloseOptionPanel", this, &OptionPanelManager::CloseOptionPanel);
}

}  // namespace mw
