#include "content/character/paint_pots.h"
#include "content/character/ui/panels.h"
#include "content/painter2d.h"
#include "engine/ui/input_field.h"

namespace mw {

// The label over the photo: "TextOnScreenshot" (the rectangle that moves, sized to its
// text), the field "TextField" filling it (its image the background while typing) and
// the text "BtnTxt" inside a margin. Empty, it is nothing in the middle of the photo.
void addTextLabel(UiKit& u, GameObject* editPanel) {
  GameObject* label = u.elem("TextOnScreenshot", editPanel, Vec2(0.5f), Vec2(0), Vec2(0));
  GameObject* field = u.stretch("TextField", label);
  ui::Image* plate = u.image(field, nullptr, Color(0, 0, 0, 0));
  plate->raycastTarget = false;
  auto* input = field->addComponent<ui::InputField>();
  // no tint of its own: the plate's colour says whether it is being typed into
  input->highlightedColor = input->pressedColor = input->disabledColor = Color(1);
  GameObject* txt = u.stretch("BtnTxt", field);
  txt->getComponent<ui::RectTransform>()->setSizeDelta(Vec2(-72, 0));
  ui::Text* t = u.text(txt, "", 110, Color(1));
  t->raycastTarget = false;
  input->textComponent = t;
}

// The label's colours: the paint pots' eleven, a column of round swatches along the
// right edge, shown while the label is picked.
void addTextColours(UiKit& u, GameObject* controls) {
  constexpr float kSwatch = 112, kPitch = 124;
  const auto& pots = paintPots();
  float h = kPitch * float(pots.size() - 1) + kSwatch;
  GameObject* panel = u.elem("TextColorPanel", controls, Vec2(1, 0.5f), Vec2(-86, 40), Vec2(kSwatch + 24, h + 24));
  u.image(panel, u.tex("textColourBack", [] { return drawPanel(128, 256, Color(0.2f, 0.16f, 0.3f, 0.55f), Color(1, 1, 1, 0.8f)); }));
  auto disc = u.tex("textColourDisc", [] {
    Image img(128, 128, 0x00000000u);
    Painter2D(img).circle(Vec2(64), 58, Color(1));
    return img;
  });
  auto rim = u.tex("textColourRim", [] {
    Image img(128, 128, 0x00000000u);
    Painter2D p(img);
    p.ring(Vec2(64), 58, 7, Color(1));
    p.ring(Vec2(64), 62, 3, Color(0.2f, 0.16f, 0.3f, 1));
    return img;
  });
  for (size_t i = 0; i < pots.size(); ++i) {
    float y = h / 2 - kSwatch / 2 - kPitch * float(i);
    GameObject* s = u.elem(std::string("TextColor") + pots[i].name, panel, Vec2(0.5f), Vec2(0, y), Vec2(kSwatch));
    u.image(s, disc, pots[i].colour);
    s->addComponent<ui::Button>();
    u.image(u.stretch("Rim", s), rim)->raycastTarget = false;
  }
  panel->setActive(false);
}

}  // namespace mw
