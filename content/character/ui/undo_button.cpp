/*
 * Puts an undo button in the same left-edge spot of whichever panel asks.
 */
#include "content/character/ui/panels.h"

namespace mw {

GameObject* addUndoButton(UiKit& u, GameObject* panel, const std::string& name, const Color& accent) {
  return u.iconButton(name, panel, Icon::Undo, accent, Vec2(0, 0.5f), Vec2(100, -300), 165);
}

}  // namespace mw
