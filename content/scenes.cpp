/*
 * Ties scene names and build indices to the functions that build and preload them, and checks a
 * character's file ahead of its scene. registerAllScenes first registers the stickers and the
 * character components, then the fixed scenes, then one scene for each character key.
 */
#include "content/scenes.h"

#include "content/sticker_art.h"

#include "content/boot_scenes.h"
#include "content/character_def.h"
#include "content/character/camera_rig.h"
#include "content/character_logic.h"
#include "content/character_scene.h"
#include "content/debug_scene.h"
#include "content/engine_test_scene.h"
#include "content/persistent_objects.h"
#include "content/selection_scene.h"
#include "content/sticker_art.h"
#include "content/character/hair_bubbles.h"
#include "content/character/makeup_brushes.h"
#include "engine/core/world.h"

namespace mw {

std::string characterSceneName(const std::string& key) {
  int i = characterIndex(key);
  return i < 0 ? std::string() : std::string(kCharacterKeys[size_t(i)]);
}

bool checkCharacterScene(World& w, const std::string& sceneName, std::string& error) {
  return checkCharacterFile(w.resourceFolder(), sceneName, error);
}

bool checkCharacterFile(const std::string& resourceFolder, const std::string& sceneName, std::string& error) {
  // An empty name means this is no character scene, and the || stops there without reading a file.
  // Otherwise a null result from checkedCharacter becomes false, with the reason in error.
  return characterSceneName(sceneName).empty() || checkedCharacter(resourceFolder, sceneName, error);
}

void registerAllScenes(World& w) {
  registerStickers(w);
  registerCharacterLogic();
  registerHairAndBubbles();
  registerMakeupBrushes();
  registerCameraRig();
  w.registerScene(EngineTestScene::kName, -1, buildEngineTestScene);
  w.registerScene(kLogoScene, kLogoBuildIndex, buildLogoScene);
  w.registerScene(kLoadingScreenScene, kLoadingScreenBuildIndex, buildLoadingScreenScene);
  w.registerScene(kCharacterSelectionScene, kCharacterSelectionBuildIndex, buildCharacterSelectionScene,
                  preloadCharacterSelection);
  w.registerScene(DebugScene::kName, -1, buildDebugScene);
  // Build indices follow the order of kCharacterKeys, so reordering that table renumbers the
  // scenes.
  for (int i = 0; i < int(kCharacterKeys.size()); ++i) {
    // The lambdas copy this string, since they run long after the loop has ended.
    std::string key = kCharacterKeys[size_t(i)];
    w.registerScene(
        key, kFirstCharacterBuildIndex + i,
        [key](World& world) {
          std::string error;
          // A bad file builds nothing (the builder says why); the persistent objects only
          // come with a scene that is going to stand.
          buildCharacterSceneFromFile(world, key, error, buildPersistentObjects);
        },
        [key](World& world) { return preloadCharacterScene(world, key); });
  }
}

}  // namespace mw
