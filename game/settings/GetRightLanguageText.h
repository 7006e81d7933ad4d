// Puts the localised text of its key into an interface text when it starts; the text
// stays fixed until its scene is loaded again.
#pragma once
#include <string>

#include "engine/core/describe.h"
#include "engine/core/object.h"

namespace mw {

class GetRightLanguageText : public Component {
  MW_COMPONENT(GetRightLanguageText)
 public:
  // The interface text to fill is ThisText; until the interface text component lands the
  // looked-up text is kept in `text`, which the dump shows.
  std::string TextID;
  std::string text;

  void start() override;
  void describe(Describer& d) override;
};

}  // namespace mw
