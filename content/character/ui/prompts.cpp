#include "content/character/ui/panels.h"

namespace mw {

// The authorisation panel, hidden until asked for (the rate-us panel comes with the
// options panel, content/options_panel).
void addPrompts(UiKit& u, GameObject* root) {
  GameObject* auth = u.elem("AutorizationPanel", root, Vec2(0.5f, 0.5f), Vec2(0), Vec2(900, 600));
  u.image(auth, u.tex("ratePanel", [] { return drawPanel(256, 192, rgb(255, 248, 225), rgb(255, 255, 255)); }));
  u.localText(u.elem("AutorizationText", auth, Vec2(0.5f, 0.5f), Vec2(0, 60), Vec2(800, 360)), "GS016", 44);
  u.iconButton("RequestValidation", auth, Icon::Star, u.accent.green, Vec2(0.5f, 0), Vec2(0, 110), 150);
  auth->setActive(false);
}

}  // namespace mw
