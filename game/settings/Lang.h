// The localised string table compiled into the game: Lang.Get(key) gives the text of the
// current language (the game state's Language). Built by the settings component on wake.
#pragma once
#include <string>
#include <vector>

#include "game/settings/Language.h"

namespace mw {

class Lang {
 public:
  // Builds the table afresh (a second call leaves one copy of each row).
  static void Init();
  // The text of `key` in the current language. A key in no row leaves `count` alone and
  // answers with the row of the last key found (the first row if none was found yet).
  // Before Init there is no table and the answer is empty.
  static std::string Get(const std::string& key);

  // Index of the row found by the last successful lookup.
  static inline int count = 0;

  static const std::vector<Language>& Rows() { return lang; }

  Lang() = delete;

 private:
  static inline std::vector<Language> lang;
};

}  // namespace mw
