// The options panel and the rate-us panel on the real scenes: the language arrows, the
// texts, the two switches against the sound manager, the settings written on close and
// read back by a restart; the stars, the close button, the grown-up check in front of
// the store page, and the addresses the game refuses to open.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/object_point.h"
#include "content/scenes.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/core/world.h"
#include "engine/ui/debug_gui.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "game/core/DataManager.h"
#include "game/navigation/NativeDialog.h"
#include "game/navigation/RateUs.h"
#include "game/settings/GrownUpCheck.h"
#include "game/settings/OptionPanelManager.h"
#include "game/sound/SoundManager.h"
#include "tests/support/phone_engine.h"

using namespace mw;

namespace {

// One run of the game on a data folder that outlives it, so a second run is a restart.
struct GameRun : PhoneEngine {
  GameRun(const std::string& scene, const std::string& dataDir) {
    engine->skipRender = true;
    platform.dataDir = dataDir;
    World::setCurrent(w);
    registerAllScenes(*w);
    w->loadScene(scene);
    frames(2);
  }
  ~GameRun() {
    engine.reset();
    if (World::current() == w) World::setCurrent(nullptr);
  }
  GameObject* find(const std::string& name) { return w->findIncludingInactive(name); }
  bool shown(const std::string& name) {
    GameObject* g = find(name);
    return g && g->activeInHierarchy();
  }
  // A finger down and up on a control, the way a child taps it.
  void tap(const std::string& name) {
    auto p = objectScreenPoint(*w, name);
    ASSERT_TRUE(p) << name << " is not on the screen";
    frame({TouchEvent{0, TouchPhase::Began, *p}});
    frame({TouchEvent{0, TouchPhase::Ended, *p}});
  }
  std::string text(const std::string& name) {
    GameObject* g = find(name);
    auto* t = g ? g->getComponent<ui::Text>() : nullptr;
    return t ? t->text() : "<none>";
  }
  OptionPanelManager* panel() { return find("OptionPanel")->getComponent<OptionPanelManager>(); }
  GrownUpCheck* check() { return find("GrownUpPanel")->getComponent<GrownUpCheck>(); }
  int calls(const std::string& emitter, const std::string& op) {
    int n = 0;
    for (const SoundCall& c : w->sys<AudioSystem>().calls())
      if (c.op == op && c.emitter.find(emitter) != std::string::npos) ++n;
    return n;
  }
  int plays(const std::string& emitter) { return calls(emitter, "play"); }
  void openOptions() {
    tap("OptionsButton");
    frames(2);
    ASSERT_TRUE(shown("OptionPanel"));
  }
};

struct OptionsTest : ::testing::TestWithParam<std::string> {
  std::string dir;
  void SetUp() override {
    DataManager::ResetToDefaults();
    Log::clear();
    dir = (std::filesystem::temp_directory_path() / ("mw-options-" + std::to_string(::getpid()) + "-" +
                                                     ::testing::UnitTest::GetInstance()->current_test_info()->name()))
              .string();
    std::filesystem::remove_all(dir);
  }
  void TearDown() override {
    std::filesystem::remove_all(dir);
    DataManager::ResetToDefaults();
  }
};

}  // namespace

// The panel is offered on the selection screen and in a character scene.
INSTANTIATE_TEST_SUITE_P(Screens, OptionsTest, ::testing::Values("CharacterSelection", "Tobrik"),
                         [](const auto& info) { return info.param; });

TEST_P(OptionsTest, TheArrowsCycleTheFourLanguagesAndTheFiveTextsFollowAtOnce) {
  GameRun r(GetParam(), dir);
  r.openOptions();
  ASSERT_EQ(r.text("LanguageText"), "English");
  struct Step {
    const char* arrow;
    int language;
    const char* name;
  };
  const Step forward[] = {{"LanguageRight", 1, "Español"},
                          {"LanguageRight", 2, "Français"},
                          {"LanguageRight", 3, "Deutsch"},
                          {"LanguageRight", 0, "English"},
                          {"LanguageLeft", 3, "Deutsch"}};
  for (const Step& s : forward) {
    SCOPED_TRACE(s.name);
    r.tap(s.arrow);
    EXPECT_EQ(int(DataManager::Language), s.language);
    EXPECT_EQ(r.panel()->ActualLanguage, s.language);
    EXPECT_EQ(r.text("LanguageText"), s.name);
  }
  // German now, and every text of the panel in German at once.
  EXPECT_EQ(r.text("FXText"), "Soundeffekte");
  EXPECT_EQ(r.text("MusicText"), "Musik");
  EXPECT_EQ(r.text("CreditTitleText"), "Kredite");
  EXPECT_EQ(r.text("CreditText").rfind("Ein Spiel von ", 0), 0u) << r.text("CreditText");
}

TEST_P(OptionsTest, AStoredLanguageOutsideTheFourIsKeptAndShowsEnglish) {
  GameRun r(GetParam(), dir);
  r.openOptions();
  r.panel()->ChangeLanguage(LangToChoose(7));
  EXPECT_EQ(int(DataManager::Language), 7);
  EXPECT_EQ(r.panel()->ActualLanguage, 0);
  EXPECT_EQ(r.text("LanguageText"), "English");
  EXPECT_EQ(r.text("MusicText"), "Music");
  // The arrows step on from English, never from the wild number.
  r.tap("LanguageLeft");
  EXPECT_EQ(int(DataManager::Language), 3);
  r.panel()->ActualLanguage = 40;  // set from outside: the next step starts the cycle again
  r.tap("LanguageRight");
  EXPECT_EQ(int(DataManager::Language), 0);
  EXPECT_EQ(r.panel()->ActualLanguage, 0);
}

TEST_P(OptionsTest, TheSwitchesActAtOnceOnTheSoundManagerAndTheGameState) {
  GameRun r(GetParam(), dir);
  SoundManager* sm = SoundManager::instance.get();
  ASSERT_NE(sm, nullptr);
  ASSERT_TRUE(DataManager::MusicOn && DataManager::FxOn);  // a first run has both on
  if (sm->HomeMusicEmitter && !sm->HomeMusicEmitter->IsPlaying()) sm->PlayHomeMusic();
  r.openOptions();
  EXPECT_TRUE(r.find("MusicToggle")->getComponent<ui::Toggle>()->isOn());

  r.w->sys<AudioSystem>().clearCalls();
  r.tap("MusicToggle");
  EXPECT_FALSE(DataManager::MusicOn);
  EXPECT_FALSE(sm->MusicOn);
  // Stopped in the very frame of the press, gone after the music's one-second fade.
  EXPECT_EQ(r.calls("HomeMusicEmitter", "stop"), 1);
  EXPECT_EQ(r.plays("HomeCheckboxEmitter"), 1);
  r.frames(62);
  EXPECT_FALSE(sm->HomeMusicEmitter->IsPlaying());
  r.tap("MusicToggle");
  EXPECT_TRUE(DataManager::MusicOn && sm->MusicOn);
  EXPECT_TRUE(sm->HomeMusicEmitter->IsPlaying()) << "music on starts it at once";

  // Effects off: that very press is already silent; on again: it clicks.
  r.w->sys<AudioSystem>().clearCalls();
  r.tap("FXToggle");
  EXPECT_FALSE(DataManager::FxOn);
  EXPECT_FALSE(sm->FXOn);
  EXPECT_EQ(r.plays("HomeCheckboxEmitter"), 0);
  r.tap("FXToggle");
  EXPECT_TRUE(DataManager::FxOn && sm->FXOn);
  EXPECT_EQ(r.plays("HomeCheckboxEmitter"), 1);
}

TEST_P(OptionsTest, ClosingWritesTheSettingsAndARestartKeepsEveryValue) {
  {
    GameRun r(GetParam(), dir);
    r.openOptions();
    r.tap("FXToggle");
    r.tap("MusicToggle");
    r.tap("LanguageRight");
    r.tap("LanguageRight");  // French
    r.tap("OptionCloseButton");
    r.frames(2);
    EXPECT_FALSE(r.shown("OptionPanel"));
  }
  DataManager::ResetToDefaults();
  DataManager::FxOn = DataManager::MusicOn = true;
  GameRun again(GetParam(), dir);
  EXPECT_FALSE(DataManager::FxOn);
  EXPECT_FALSE(DataManager::MusicOn);
  EXPECT_EQ(DataManager::Language, LangToChoose::French);
  again.openOptions();
  EXPECT_FALSE(again.find("FXToggle")->getComponent<ui::Toggle>()->isOn());
  EXPECT_EQ(again.text("LanguageText"), "Français");
}

TEST_P(OptionsTest, AStarRatesAtOnceAndOpensTheStorePageOnlyAfterTheGrownUpCheck) {
  GameRun r(GetParam(), dir);
  r.openOptions();
  r.tap("RateUsButton");
  r.frames(2);
  ASSERT_TRUE(r.shown("RateUsPanel"));
  EXPECT_FALSE(r.shown("OptionPanel"));
  r.tap("Star_4");
  r.frames(1);
  EXPECT_FALSE(r.shown("RateUsPanel"));
  EXPECT_TRUE(DataManager::appAlreadyRated);
  EXPECT_EQ(DataManager::swipeCounter, 0);
  EXPECT_EQ(DataManager::nbSwipesNeededToVote, 15);
  ASSERT_EQ(r.platform.analyticsService.events.size(), 1u);
  EXPECT_EQ(r.platform.analyticsService.events[0], (Json{{"event", "RateUs"}, {"data", {{"Stars", 4}}}}));
  // Nothing has left the game yet: the grown-up check stands in front of the store.
  EXPECT_TRUE(r.platform.urls.empty());
  ASSERT_TRUE(r.shown("GrownUpPanel"));
  GrownUpCheck* c = r.check();
  std::string answer = std::to_string(c->Expected());
  ASSERT_EQ(answer.size(), 2u) << "always two digits to type";
  EXPECT_GE(c->First, 4);
  EXPECT_LE(c->Second, 9);
  r.tap("GrownUpKey_" + answer.substr(0, 1));
  EXPECT_TRUE(r.platform.urls.empty()) << "one digit decides nothing";
  r.tap("GrownUpKey_" + answer.substr(1, 1));
  ASSERT_EQ(r.platform.urls.size(), 1u);
  EXPECT_EQ(r.platform.urls[0], RateUs::kDefaultStorePage);
  EXPECT_FALSE(r.shown("GrownUpPanel"));

  // A second rating: the threshold rises again, still one event and one check per star.
  r.find("RateUsPanel")->getComponent<RateUs>()->Open();
  r.frames(1);
  r.tap("Star_1");
  EXPECT_EQ(DataManager::nbSwipesNeededToVote, 20);
  ASSERT_EQ(r.platform.analyticsService.events.size(), 2u);
  EXPECT_EQ(r.platform.analyticsService.events[1]["data"]["Stars"], 1);
  r.check()->Answer("pass");
  EXPECT_EQ(r.platform.urls.size(), 2u);
}

TEST_P(OptionsTest, AWrongAnswerOrAClosedCheckOpensNothing) {
  GameRun r(GetParam(), dir);
  RateUs* rate = r.find("RateUsPanel")->getComponent<RateUs>();
  for (const char* how : {"wrong", "close"}) {
    SCOPED_TRACE(how);
    rate->Open();
    r.frames(1);
    r.tap("Star_5");
    ASSERT_TRUE(r.shown("GrownUpPanel"));
    if (std::string(how) == "wrong") {
      r.check()->Answer("fail");
    } else {
      r.tap("GrownUpClose");
    }
    r.frames(1);
    EXPECT_FALSE(r.shown("GrownUpPanel"));
    EXPECT_TRUE(r.platform.urls.empty());
    EXPECT_TRUE(DataManager::appAlreadyRated) << "the rating itself stands";
  }
}

TEST_P(OptionsTest, ClosingThePanelWithoutAStarNeverRates) {
  GameRun r(GetParam(), dir);
  DataManager::swipeCounter = 7;
  RateUs* rate = r.find("RateUsPanel")->getComponent<RateUs>();
  rate->Open();
  r.frames(1);
  r.tap("NoThanksBtn");
  EXPECT_FALSE(r.shown("RateUsPanel"));
  EXPECT_FALSE(DataManager::appAlreadyRated);
  EXPECT_EQ(DataManager::swipeCounter, 0);
  EXPECT_EQ(DataManager::nbSwipesNeededToVote, 15);
  EXPECT_TRUE(r.platform.analyticsService.events.empty());
  EXPECT_FALSE(r.shown("GrownUpPanel"));
}

// The rated flag is written when it changes, not only when the options close: a child
// who rates and quits is not asked again.
TEST_P(OptionsTest, ARatingSurvivesARestartWithoutClosingTheOptions) {
  {
    GameRun r(GetParam(), dir);
    r.find("RateUsPanel")->getComponent<RateUs>()->Open();
    r.frames(1);
    r.tap("Star_3");
  }
  DataManager::ResetToDefaults();
  GameRun again(GetParam(), dir);
  EXPECT_TRUE(DataManager::appAlreadyRated);
}

TEST_P(OptionsTest, AStorePageThatIsNotAnHttpsAddressIsNeverOpened) {
  GameRun r(GetParam(), dir);
  RateUs* rate = r.find("RateUsPanel")->getComponent<RateUs>();
  Prefs::instance().setString(RateUs::kStorePageKey, "file:///etc/passwd");
  rate->Open();
  r.frames(1);
  r.tap("Star_2");
  EXPECT_FALSE(r.shown("GrownUpPanel")) << "nothing to ask for";
  EXPECT_TRUE(r.platform.urls.empty());
  EXPECT_TRUE(DataManager::appAlreadyRated);
  EXPECT_EQ(Log::countPrefix("Address not opened"), 1);
  Prefs::instance().deleteKey(RateUs::kStorePageKey);
}

TEST(OpenableAddresses, OnlyHttpsAndTheStoresOwnSchemeGoOut) {
  struct Case {
    const char* url;
    bool ok;
  };
  const Case cases[] = {
      {"https://mugwrinkle.example/store", true},
      {"market://details?id=game.mugwrinkle", true},
      {"http://mugwrinkle.example/store", false},
      {"HTTPS://mugwrinkle.example", false},
      {"https://", false},
      {"javascript:alert(1)", false},
      {"file:///etc/passwd", false},
      {"--help", false},
      {"https://a.example/ --new-window", false},
      {"https://a.example/\nrm", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(GrownUpCheck::IsOpenableAddress(c.url), c.ok) << c.url;
}

TEST(NativeDialogRecord, TwoArgumentsGiveYesAndNoAndTheAddressIsChecked) {
  NativeDialog two("Rate", "Do you like it?");
  EXPECT_EQ(two.Title(), "Rate");
  EXPECT_EQ(two.Message(), "Do you like it?");
  EXPECT_EQ(two.YesButton(), "Yes");
  EXPECT_EQ(two.NoButton(), "No");
  NativeDialog four("T", "M", "Sí", "No, gracias");
  EXPECT_EQ(four.YesButton(), "Sí");
  EXPECT_EQ(four.NoButton(), "No, gracias");

  PhoneEngine e;
  e.engine->skipRender = true;
  four.SetUrlString("https://mugwrinkle.example/store");
  four.init(*e.w);
  two.SetUrlString("ftp://x");
  two.init(*e.w);
  ASSERT_EQ(e.platform.dialogs.size(), 2u);
  EXPECT_EQ(e.platform.dialogs[0]["yes"], "Sí");
  EXPECT_EQ(e.platform.dialogs[0]["url"], "https://mugwrinkle.example/store");
  EXPECT_EQ(e.platform.dialogs[1]["url"], "") << "a refused address is not handed on";
}

// The grown-ups' hidden switch: five quick taps on the options' title icon, then the
// grown-up check answered on its keypad, turn debug runs on, and the same again off; in
// a character scene the meter and the debug texts follow at once.
TEST_P(OptionsTest, FiveQuickTapsOnTheTitleIconAndAGrownUpsAnswerSwitchDebugRuns) {
  struct Off {
    ~Off() { ui::DebugGui::setShown(false); }
  } off;
  ui::DebugGui::setShown(false);
  GameRun r(GetParam(), dir);
  const bool scene = GetParam() != "CharacterSelection";
  r.openOptions();
  auto tapIcon = [&](int n) {
    for (int i = 0; i < n; ++i) r.tap("OptionsTitleIcon");
  };
  auto answer = [&](bool right) {
    ASSERT_TRUE(r.shown("GrownUpPanel"));
    std::string a = std::to_string(r.check()->Expected() + (right ? 0 : 1));
    for (char digit : a) r.tap(std::string("GrownUpKey_") + digit);
    r.frames(2);
    EXPECT_FALSE(r.shown("GrownUpPanel"));
  };
  auto meterShown = [&] {
    auto* g = r.w->sysIfAny<ui::DebugGui>();
    return g && g->clientCount() > 0;
  };

  // Four taps, then a fifth more than three seconds after the first: no question.
  tapIcon(4);
  r.frames(190);
  tapIcon(1);
  EXPECT_FALSE(r.shown("GrownUpPanel"));
  // That last tap began a new count: four more make five within three seconds.
  tapIcon(4);
  answer(false);
  EXPECT_FALSE(ui::DebugGui::shown()) << "a wrong answer changes nothing";

  tapIcon(5);
  answer(true);
  EXPECT_TRUE(ui::DebugGui::shown());
  r.frames(2);
  EXPECT_EQ(r.shown("DebugPanel"), scene);
  EXPECT_EQ(r.shown("DebugText"), scene);
  EXPECT_EQ(meterShown(), scene);
  if (scene) EXPECT_EQ(r.text("MemoryText"), std::to_string(r.platform.memoryMb));

  tapIcon(5);
  answer(true);
  EXPECT_FALSE(ui::DebugGui::shown());
  r.frames(2);
  EXPECT_FALSE(r.shown("DebugPanel"));
  EXPECT_FALSE(meterShown());
}
