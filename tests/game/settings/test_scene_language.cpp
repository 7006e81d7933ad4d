// The texts of a character scene in the language the player chose: the scene is loaded in
// each language, every element that holds a text is shown, and every text is read.
#include <gtest/gtest.h>

#include <set>

#include "engine/ui/text.h"
#include "game/core/DataManager.h"
#include "game/settings/GetRightLanguageText.h"
#include "game/settings/Lang.h"
#include "tests/support/character_session.h"

namespace mw {
namespace {

const std::string& column(const Language& row, LangToChoose lang) {
  switch (lang) {
    case LangToChoose::Spanish: return row.es;
    case LangToChoose::French: return row.fr;
    case LangToChoose::German: return row.ge;
    default: return row.en;
  }
}

// A first run on a phone set to each language: every text in the scene that comes from
// the string table is in that language; the scene's own texts carry their keys, and the
// wait overlay's text, which its code sets, is the right one too.
TEST(SceneLanguage, EveryTextOfACharacterSceneIsInThePhonesLanguage) {
  const std::pair<LangToChoose, const char*> phones[] = {{LangToChoose::German, "German"},
                                                         {LangToChoose::Spanish, "es_ES"},
                                                         {LangToChoose::French, "fr"},
                                                         {LangToChoose::English, "English"}};
  const LangToChoose all[] = {LangToChoose::German, LangToChoose::Spanish, LangToChoose::French,
                              LangToChoose::English};
  for (auto [lang, phone] : phones) {
    SCOPED_TRACE(phone);
    DataManager::ResetToDefaults();
    CharacterSession s("Zefi", false, false, phone);
    ASSERT_EQ(DataManager::Language, lang);
    std::vector<ui::Text*> texts;
    for (GameObject* g : s.w->allObjects())
      if (auto* t = g->getComponent<ui::Text>()) texts.push_back(t);
    // the hidden panels too (rate-us, the camera explanation): shown, they start their texts
    for (ui::Text* t : texts)
      for (Transform* p = &t->transform(); p; p = p->parent()) p->gameObject()->setActive(true);
    s.frame();
    std::set<std::string> keys;
    for (ui::Text* t : texts) {
      const std::string shown = t->text(), name = t->gameObject()->name();
      if (shown.empty()) continue;  // a label the player types
      // a text of the table is the current language's, whichever row it comes from
      for (const Language& row : Lang::Rows())
        for (LangToChoose other : all)
          if (other != lang && shown == column(row, other) && shown != column(row, lang))
            ADD_FAILURE() << name << " reads \"" << shown << "\", the text of " << row.ID << " in language "
                          << int(other);
      if (name == "StopInputText") {
        EXPECT_EQ(shown, Lang::Get("GS003"));
        keys.insert("GS003");
      }
      auto* local = t->gameObject()->getComponent<GetRightLanguageText>();
      if (!local) continue;
      EXPECT_EQ(local->ThisText.get(), t) << name;
      keys.insert(local->TextID);
      bool known = false;
      for (const Language& row : Lang::Rows()) known = known || row.ID == local->TextID;
      EXPECT_TRUE(known) << name << ": no row " << local->TextID;
      std::string want;
      for (const Language& row : Lang::Rows())
        if (row.ID == local->TextID) want = column(row, lang);
      EXPECT_EQ(shown, want) << name;
    }
    for (const char* k : {"GS003", "GS004", "GS013", "GS014", "GS016"}) EXPECT_TRUE(keys.count(k)) << k;
  }
  DataManager::ResetToDefaults();
}

}  // namespace
}  // namespace mw
