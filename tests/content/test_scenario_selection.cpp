// The way from a character scene to the character selection and back into a character:
// the real binary driven by tests/scenarios/change_character.jsonl, checked in its dumps.
#include <gtest/gtest.h>

#include <algorithm>

#include "content/character_def.h"
#include "tests/support/scenario.h"

namespace mw {
namespace {

using nlohmann::json;
namespace sc = scenario;

int count(const json& log, const std::string& line) {
  return int(std::count(log.begin(), log.end(), json(line)));
}

TEST(ScenarioSelection, ChangeCharacterStopsTheSoundsOpensTheSelectionAndAButtonLoadsACharacter) {
  sc::Run r = sc::runChecked(sc::Setup{}, "change_character.jsonl");
  const json& before = sc::snapshot(r, "before");
  ASSERT_EQ(before["activeScene"], "Tobrik");
  size_t earlier = before["sounds"].size();
  ASSERT_GE(sc::soundCalls(before, "play", "SoundManager/AmbianceEmitter"), 1) << "something is sounding";

  // The press: logged once, then every emitter of the sound manager stops and the button
  // sound is the one thing played, last.
  const json& pressed = sc::snapshot(r, "pressed");
  EXPECT_EQ(count(pressed["log"], "change character"), 1);
  std::vector<json> calls(pressed["sounds"].begin() + long(earlier), pressed["sounds"].end());
  ASSERT_FALSE(calls.empty());
  std::vector<std::string> stopped;
  for (size_t i = 0; i + 1 < calls.size(); ++i) {
    EXPECT_EQ(calls[i]["op"], "stop") << calls[i];
    stopped.push_back(calls[i]["emitter"]);
  }
  EXPECT_NE(std::find(stopped.begin(), stopped.end(), "SoundManager/AmbianceEmitter"), stopped.end());
  EXPECT_EQ(calls.back()["op"], "play");
  EXPECT_EQ(calls.back()["emitter"], "SoundManager/BasicButtonEmitter");

  // The selection screen stands, with a button for each of the six characters; the one
  // sound started on the way is the home music.
  const json& selection = sc::snapshot(r, "selection");
  EXPECT_EQ(selection["activeScene"], "CharacterSelection");
  for (const char* key : kCharacterKeys) EXPECT_FALSE(sc::object(selection, std::string(key) + "Button").is_null()) << key;
  EXPECT_TRUE(sc::object(selection, "NoseController").is_null()) << "the character scene is gone";
  EXPECT_EQ(sc::soundCalls(selection, "play"), sc::soundCalls(pressed, "play") + 1);
  EXPECT_EQ(sc::soundCalls(selection, "play", "SoundManager/HomeMusicEmitter"), 1);
  int progress = 0;
  for (const auto& l : selection["log"]) progress += l.get<std::string>().rfind("Loading progress: ", 0) == 0;
  EXPECT_GE(progress, 1);
  EXPECT_EQ(count(selection["log"], "Scene 'CharacterSelection' couldn't be loaded because it has not been added to the build settings"), 0);

  // The first of two taps chooses.
  const json& zefi = sc::snapshot(r, "zefi");
  EXPECT_EQ(zefi["activeScene"], "Zefi");
  EXPECT_EQ(zefi["scenes"], json::array({"Zefi"}));
  EXPECT_FALSE(sc::object(zefi, "NoseController").is_null());
}

}  // namespace
}  // namespace mw
