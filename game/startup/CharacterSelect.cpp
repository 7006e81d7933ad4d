/*
 * Turns a character key into a scene name and hands it to the load manager in a routine.
 * SceneLoading is the lock between the two: LoadCharacter sets it, and loadScene clears it only
 * when the load failed.
 */
#include "game/startup/CharacterSelect.h"

#include "engine/core/log.h"
#include "game/sound/SoundManager.h"

namespace mw {

void CharacterSelect::start() {
  if (SoundManager::instance) SoundManager::instance->PlayHomeMusic();
}

void CharacterSelect::LoadCharacter(std::string character) {
  if (SceneLoading) return;
  const std::string* scene = character == "tobrik"     ? &TobrikScene
                             : character == "zefi"     ? &ZefiScene
                             : character == "brambolt" ? &BramboltScene
                             : character == "wynsa"    ? &WynsaScene
                             : character == "orlek"    ? &OrlekScene
                             : character == "quimel"   ? &QuimelScene
                                                       : nullptr;
  // An unknown key or a missing loader returns before the lock is set, so a later choice still
  // works and the music plays on.
  if (!scene || !Sc_LoadManager) return;
  startRoutine(this, loadScene(*scene));
  SceneLoading = true;
  if (SoundManager::instance) {
    SoundManager::instance->StopHomeMusic();
    SoundManager::instance->PlayCharacterSelection();
  }
}

Routine CharacterSelect::loadScene(std::string scene) {
  // A local reference outlives the wait with the routine, so the check afterwards does not go
  // through this component's field and fails quietly if the loader is gone.
  Ref<LoadManager> loader = Sc_LoadManager;
  co_await loader->LoadLevelAsynchronously(scene);
  if (loader && loader->B_LastLoadFailed) {
    // The overlay has faded back out; let the player choose again, with the music.
    SceneLoading = false;
    if (SoundManager::instance) SoundManager::instance->PlayHomeMusic();
  }
}

void CharacterSelect::describe(Describer& d) {
  d.field("TobrikScene", TobrikScene)
      .field("ZefiScene", ZefiScene)
      .field("BramboltScene", BramboltScene)
      .field("WynsaScene", WynsaScene)
      .field("OrlekScene", OrlekScene)
      .field("QuimelScene", QuimelScene)
      .field("Sc_LoadManager", Sc_LoadManager)
      .field("SceneLoading", SceneLoading);
  d.op("LoadCharacter", this, &CharacterSelect::LoadCharacter);
}

}  // namespace mw
