// Puts the localised text of its key into an interface text when it starts; the text
// stays fixed until its scene is loaded again.
#pragma once
#include <string>

#include "engine/core/describe.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"

namespace mw {

class GetRightLanguageText : public Component {
  MW_COMPONENT(GetRightLanguageText)
 public:
  Ref<ui::Text> ThisText;
  std::string TextID;

  void start() override;
  void describe(Describer& d) override;
};

}  // namespace mw
