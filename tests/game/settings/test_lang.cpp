// The localised string table: lookups by language, exact keys, the missing-key rule,
// and the component that fills a scene text.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/world.h"
#include "game/core/DataManager.h"
#include "game/settings/GetRightLanguageText.h"
#include "game/settings/Lang.h"

using namespace mw;

namespace {
struct LangTest : ::testing::Test {
  void SetUp() override {
    DataManager::ResetToDefaults();
    Lang::Init();
  }
  void TearDown() override { DataManager::ResetToDefaults(); }
};
}  // namespace

TEST_F(LangTest, TextsInEachLanguage) {
  struct Case {
    LangToChoose lang;
    const char* key;
    const char* text;
  };
  const Case cases[] = {
      {LangToChoose::German, "GS004", "Wird geladen..."},
      {LangToChoose::Spanish, "GS001", "Perderas todos tus cambios.\nSeguir? "},
      {LangToChoose::German, "GS001", "Sie werden alle Ihre Änderungen verlieren.\nFortsetzen? "},
      {LangToChoose::French, "GS001", "Tu vas perdre tous tes changements.\nRevenir en arrière ?"},
      {LangToChoose::English, "GS003", "Please wait..."},
      {LangToChoose::French, "OS007", "BIENTÔT"},
      {LangToChoose::Spanish, "GS013", "¿Te gusta el juego?"},
      {LangToChoose(7), "GS014", "No thanks"},  // an unknown language reads English
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    DataManager::Language = c.lang;
    EXPECT_EQ(Lang::Get(c.key), c.text);
  }
}

TEST_F(LangTest, MissingKeyAnswersWithTheLastKeyFound) {
  DataManager::Language = LangToChoose::Spanish;
  EXPECT_EQ(Lang::Get("GS014"), "No, gracias");
  int found = Lang::count;
  EXPECT_EQ(Lang::Get("NOPE"), "No, gracias");
  EXPECT_EQ(Lang::Get("gs004"), "No, gracias");  // keys are case-sensitive
  EXPECT_EQ(Lang::Get("GS004 "), "No, gracias");
  EXPECT_EQ(Lang::count, found);
  EXPECT_EQ(Lang::Get("GS004"), "Cargando...");
}

// A process that has found no key yet answers a missing key with the first row.
TEST(LangDeathTest, MissingKeyInAFreshProcessIsTheFirstRow) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");  // re-runs this binary: static state is fresh
  EXPECT_EXIT(
      {
        Lang::Init();
        DataManager::Language = LangToChoose::German;
        bool ok = Lang::count == 0 && Lang::Get("NOPE") == "Musik" && Lang::count == 0;
        std::_Exit(ok ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(LangTest, InitTwiceKeepsOneCopyOfEachRow) {
  size_t n = Lang::Rows().size();
  Lang::Init();
  Lang::Init();
  ASSERT_EQ(Lang::Rows().size(), n);
  EXPECT_EQ(n, 29u);
  for (size_t i = 0; i < n; ++i) {
    EXPECT_EQ(Lang::Rows()[i].ar, "");
    for (size_t j = i + 1; j < n; ++j) EXPECT_NE(Lang::Rows()[i].ID, Lang::Rows()[j].ID);
  }
  EXPECT_EQ(Lang::Rows().front().ID, "OS001");
}

TEST_F(LangTest, SceneTextTakesItsKeyOnceWhenItStarts) {
  World w;
  DataManager::Language = LangToChoose::French;
  GameObject* o = w.createObject("Soon");
  auto* text = o->addComponent<ui::Text>();
  auto* t = o->addComponent<GetRightLanguageText>();
  t->ThisText = text;
  t->TextID = "OS007";
  w.runStarts();
  EXPECT_EQ(text->text(), "BIENTÔT");
  DataManager::Language = LangToChoose::English;
  w.runStarts();
  EXPECT_EQ(text->text(), "BIENTÔT");  // fixed until its scene loads again
}
