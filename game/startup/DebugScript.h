// The debug text overlay: a process-wide text that parts of the game can write into.
// The last DebugScript to start registers its own text; until one starts, and once its
// scene is gone, what is given is dropped (the registration is a weak handle).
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
  // Whether the debug text is shown.
  bool B_DebugActive = false;
  // The registered debug text; empty until a DebugScript starts.
  static Ref<ui::Text> T_DebugText;

  // Appends a line break and `AddedText` to the registered text, if it still exists.
  static void AddDebugText(const std::string& AddedText);
  // Replaces the registered text, if one is registered and still exists.
  static void GiveDebugText(const std::string& Text);

  void start() override;
  void describe(Describer& d) override;
};

}  // namespace mw
