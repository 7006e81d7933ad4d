// The game state: process-wide values that outlive every scene change (sound switches,
// language, rate-us counters, settings version). Never instantiated; the settings file
// saves and restores part of it.
#pragma once
#include <cstdint>
#include <nlohmann/json.hpp>

namespace mw {

using Json = nlohmann::json;

// Language of every text; the values are those stored in the settings file.
enum class LangToChoose : int32_t { English = 0, Spanish = 1, French = 2, German = 3 };

struct DataManager {
  static inline int nbSwipesNeededToVote = 10;
  static inline int swipeCounter = 0;
  static inline int SaveVersion = 0;
  static inline bool FxOn = false;
  static inline bool MusicOn = false;
  static inline LangToChoose Language = LangToChoose::English;
  static inline bool appAlreadyRated = false;

  // Back to the values of a fresh process (tests run several "processes" in one).
  static void ResetToDefaults();

  DataManager() = delete;
};

// The game state for the dump's top-level "DataManager" key.
Json dataManagerJson();

}  // namespace mw
