// The debug text overlay: a process-wide text that parts of the game can write into.
// Until a DebugScript starts and registers its text, what is given is dropped.
#pragma once
#include <string>

#include "engine/core/describe.h"

namespace mw {

namespace ui {
class Text;
}

class DebugScript : public Component {
  MW_COMPONENT(DebugScript)
 public:
  // The registered debug text; empty until a DebugScript starts.
  static Ref<ui::Text> T_DebugText;

  // Replaces the registered text, if one is registered and still exists.
  static void GiveDebugText(const std::string& Text);
};

}  // namespace mw
