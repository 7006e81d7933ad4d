// One row of the localised string table: a key and its text in each language.
#pragma once
#include <string>

namespace mw {

struct Language {
  std::string ID;
  std::string en;
  std::string fr;
  std::string es;
  std::string ge;
  std::string ar;  // a fifth column that no language selects; always empty
};

}  // namespace mw
