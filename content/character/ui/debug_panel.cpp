#include "content/character/ui/panels.h"
#include "engine/ui/debug_gui.h"
#include "engine/ui/image.h"

namespace mw {

// The debug texts at the top centre, under the workshop icons, on a dark plate that keeps
// them readable over every workshop's background; none of it shows unless a debug run
// shows them (the plate here, the texts by their DebugScript).
void addDebugPanel(UiKit& u, GameObject* root) {
  GameObject* panel = u.elem("DebugPanel", root, Vec2(0.5f, 1), Vec2(0, -175), Vec2(700, 310));
  panel->getComponent<ui::RectTransform>()->setPivot(Vec2(0.5f, 1));
  auto* plate = panel->addComponent<ui::Image>();
  plate->color = Color(0.1f, 0.08f, 0.16f, 0.55f);
  plate->raycastTarget = false;
  panel->setActive(ui::DebugGui::shown());
  auto line = [&](const char* name, Vec2 pos, Vec2 size) {
    GameObject* g = u.elem(name, panel, Vec2(0.5f, 1), pos, size);
    g->getComponent<ui::RectTransform>()->setPivot(Vec2(0.5f, 1));
    ui::Text* t = u.text(g, "", 34, Color(1, 1, 1, 0.95f));
    t->alignment = ui::TextAnchor::UpperCenter;
    t->raycastTarget = false;
    return g;
  };
  line("MemoryText", Vec2(0, -12), Vec2(660, 44));
  line("DebugText", Vec2(0, -56), Vec2(660, 250));
}

}  // namespace mw
