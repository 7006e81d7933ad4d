#include "content/character/ui/panels.h"

namespace mw {

// The rate-us prompt and the authorisation panel, hidden until asked for.
void addPrompts(UiKit& u, GameObject* root) {
  GameObject* rate = u.elem("RateUsPanel", root, Vec2(0.5f, 0.5f), Vec2(0, 0), Vec2(900, 620));
  u.image(rate, u.tex("ratePanel", [] { return drawPanel(256, 192, rgb(255, 248, 225), rgb(255, 255, 255)); }));
  u.localText(u.elem("RateUsText", rate, Vec2(0.5f, 1), Vec2(0, -120), Vec2(800, 150)), "GS013", 64);
  for (int i = 0; i < 5; ++i)
    u.iconButton("Star_" + std::to_string(i + 1), rate, Icon::Star, u.accent.orange, Vec2(0.5f, 0.5f), Vec2(-320 + 160 * float(i), 0), 150);
  GameObject* noThanks = u.elem("NoThanksBtn", rate, Vec2(0.5f, 0), Vec2(0, 100), Vec2(420, 110));
  u.image(noThanks, u.tex("pillGrey", [] { return drawPanel(256, 96, rgb(200, 200, 215), rgb(255, 255, 255)); }));
  noThanks->addComponent<ui::Button>();
  u.localText(u.elem("NoThanksText", noThanks, Vec2(0.5f, 0.5f), Vec2(0), Vec2(400, 100)), "GS014", 48);
  rate->setActive(false);
  GameObject* auth = u.elem("AutorizationPanel", root, Vec2(0.5f, 0.5f), Vec2(0), Vec2(900, 600));
  u.image(auth, u.tex("ratePanel", [] { return drawPanel(256, 192, rgb(255, 248, 225), rgb(255, 255, 255)); }));
  u.localText(u.elem("AutorizationText", auth, Vec2(0.5f, 0.5f), Vec2(0, 60), Vec2(800, 360)), "GS016", 44);
  u.iconButton("RequestValidation", auth, Icon::Star, u.accent.green, Vec2(0.5f, 0), Vec2(0, 110), 150);
  auth->setActive(false);
}

}  // namespace mw
