#include "content/character/ui/panels.h"

namespace mw {

// The debug texts, top left over everything; hidden unless a debug run shows them.
void addDebugPanel(UiKit& u, GameObject* root) {
  GameObject* debug = u.elem("DebugText", root, Vec2(0, 1), Vec2(30, -300), Vec2(900, 360));
  debug->getComponent<ui::RectTransform>()->setPivot(Vec2(0, 1));
  ui::Text* t = u.text(debug, "", 34, Color(1, 1, 1, 0.9f));
  t->alignment = ui::TextAnchor::UpperLeft;
  t->raycastTarget = false;
  GameObject* memory = u.elem("MemoryText", debug, Vec2(0, 1), Vec2(0, 60), Vec2(600, 50));
  memory->getComponent<ui::RectTransform>()->setPivot(Vec2(0, 1));
  ui::Text* m = u.text(memory, "", 34, Color(1, 1, 1, 0.9f));
  m->alignment = ui::TextAnchor::UpperLeft;
  m->raycastTarget = false;
}

}  // namespace mw
