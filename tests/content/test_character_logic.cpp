// The game logic on a character scene: the persistent settings and sound objects wake
// once per process, a later scene's copies remove themselves, and the game state and
// the switches survive going to another character.
#include <gtest/gtest.h>

#include "content/scenes.h"
#include "engine/engine.h"
#include "game/core/DataManager.h"
#include "game/core/GameManagerScript.h"
#include "game/navigation/MenusAnimationsManager.h"
#include "game/settings/SaveLoad.h"
#include "game/sound/SoundManager.h"
#include "tests/support/fake_platform.h"

namespace mw {
namespace {

int count(World& w, const std::string& name) {
  int n = 0;
  for (GameObject* g : w.allObjects())
    if (g->name() == name && g->alive()) ++n;
  return n;
}

TEST(CharacterLogic, PersistentObjectsWakeOnceAndSurviveALoad) {
  DataManager::ResetToDefaults();
  FakePlatform platform;
  platform.language = "German";
  EngineOptions o;
  o.fixedStep = true;
  Engine engine(platform, o);
  World& w = engine.world();
  registerAllScenes(w);
  ASSERT_TRUE(w.loadScene("Tobrik"));
  for (int i = 0; i < 3; ++i) engine.frame({}, {});
  ASSERT_TRUE(SaveLoad::instance);
  ASSERT_TRUE(SoundManager::instance);
  SaveLoad* settings = SaveLoad::instance.get();
  SoundManager* sound = SoundManager::instance.get();
  // a first run switched sound on before the sound manager copied the switches
  EXPECT_TRUE(DataManager::FxOn);
  EXPECT_TRUE(sound->FXOn);
  EXPECT_EQ(DataManager::Language, LangToChoose::German);
  DataManager::swipeCounter = 4;

  ASSERT_TRUE(w.loadScene("Zefi"));
  for (int i = 0; i < 3; ++i) engine.frame({}, {});
  EXPECT_EQ(count(w, "SaveLoad"), 1);
  EXPECT_EQ(count(w, "SoundManager"), 1);
  EXPECT_EQ(SaveLoad::instance.get(), settings) << "the first one stays; the copy went";
  EXPECT_EQ(SoundManager::instance.get(), sound);
  EXPECT_EQ(DataManager::swipeCounter, 4);
  EXPECT_TRUE(DataManager::FxOn);
  GameManagerScript* hub = findHub(w);
  ASSERT_TRUE(hub);
  EXPECT_EQ(hub->CharacterID, 1);
  ASSERT_TRUE(hub->Sc_AnimationManager);
  EXPECT_EQ(hub->Sc_AnimationManager->ActualWorkshop, 0);
}

}  // namespace
}  // namespace mw
