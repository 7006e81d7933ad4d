#include "content/scenes.h"

#include "content/character_def.h"
#include "content/character_logic.h"
#include "content/character_scene.h"
#include "content/engine_test_scene.h"
#include "content/persistent_objects.h"
#include "content/selection_scene.h"
#include "engine/core/world.h"

namespace mw {

std::string characterSceneName(const std::string& key) {
  int i = characterIndex(key);
  return i < 0 ? std::string() : std::string(kCharacterKeys[size_t(i)]);
}

bool checkCharacterScene(World& w, const std::string& sceneName, std::string& error) {
  return checkCharacterFile(resourceFolderOf(w), sceneName, error);
}

bool checkCharacterFile(const std::string& resourceFolder, const std::string& sceneName, std::string& error) {
  std::string key = characterSceneName(sceneName);
  if (key.empty()) return true;
  auto def = loadCharacter(characterPath(resourceFolder, key), error);
  if (def && def->key != key) {
    error = def->file + ": field \"key\": value \"" + def->key + "\" does not match the scene " + key;
    return false;
  }
  return bool(def);
}

void registerAllScenes(World& w) {
  registerCharacterLogic();
  w.registerScene(EngineTestScene::kName, -1, buildEngineTestScene);
  w.registerScene(kCharacterSelectionScene, kCharacterSelectionBuildIndex, buildCharacterSelectionScene);
  for (int i = 0; i < int(kCharacterKeys.size()); ++i) {
    std::string key = kCharacterKeys[size_t(i)];
    w.registerScene(key, kFirstCharacterBuildIndex + i, [key](World& world) {
      std::string error;
      // A bad file builds nothing (the builder says why); the persistent objects only
      // come with a scene that is going to stand.
      if (!checkCharacterScene(world, key, error)) {
        buildCharacterSceneFromFile(world, key, error);
        return;
      }
      buildPersistentObjects(world);
      buildCharacterSceneFromFile(world, key, error);
    });
  }
  // Until the start-up screens take build index 0, a run without --scene or
  // --character opens the first character.
  if (!w.sceneByIndex(0))
    w.registerScene("CharacterPreview", 0, [](World& world) {
      std::string error;
      if (!checkCharacterScene(world, kCharacterKeys[0], error)) {
        buildCharacterSceneFromFile(world, kCharacterKeys[0], error);
        return;
      }
      buildPersistentObjects(world);
      buildCharacterSceneFromFile(world, kCharacterKeys[0], error);
    });
}

}  // namespace mw
