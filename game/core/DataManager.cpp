/*
 * Resets the process-wide game state and turns its current values into JSON for the dump.
 */
#include "game/core/DataManager.h"

namespace mw {

void DataManager::ResetToDefaults() {
  // These values repeat the initialisers in the struct, so a changed default must be changed in
  // both places.
  nbSwipesNeededToVote = 10;
  swipeCounter = 0;
  SaveVersion = 0;
  FxOn = false;
  MusicOn = false;
  Language = LangToChoose::English;
  appAlreadyRated = false;
}

Json dataManagerJson() {
  return Json{
      {"nbSwipesNeededToVote", DataManager::nbSwipesNeededToVote},
      {"swipeCounter", DataManager::swipeCounter},
      {"SaveVersion", DataManager::SaveVersion},
      {"FxOn", DataManager::FxOn},
      {"MusicOn", DataManager::MusicOn},
      {"Language", int(DataManager::Language)},
      {"appAlreadyRated", DataManager::appAlreadyRated},
  };
}

}  // namespace mw
