#include "content/character/paint_pots.h"
#include "content/character/ui/panels.h"

namespace mw {

void addMakeupTools(UiKit& u, GameObject* root) {
  GameObject* makeup = u.stretch("MakeupPanel", root);
  GameObject* lamp = u.iconButton("Makeup_Lamp", makeup, Icon::Lamp, rgb(250, 200, 60), Vec2(1, 1), Vec2(-115, -310), 170);
  // The lit lamp lies over the lamp button while the light is on; a tap on it switches off.
  u.iconButton("CloseLampButton", lamp, Icon::Lamp, rgb(255, 244, 170), Vec2(0.5f, 0.5f), Vec2(0, 0), 170)
      ->setActive(false);
  u.iconButton("Makeup_EraseAll", makeup, Icon::EraseAll, u.accent.pink, Vec2(0, 1), Vec2(115, -310), 170);
  u.iconButton("Makeup_Erase", makeup, Icon::Sponge, u.accent.pink, Vec2(0, 0.5f), Vec2(100, 170), 165);
  GameObject* brush = u.iconButton("Makeup_Brush", makeup, Icon::Brush, u.accent.pink, Vec2(1, 0.5f), Vec2(-100, 170), 165);
  // the three brush sizes fan out below the brush when it is opened
  // (far enough down that the small one leaves the brush button free)
  GameObject* sizes = u.elem("BrushSizes", brush, Vec2(0.5f, 0.5f), Vec2(0, -280), Vec2(140, 400));
  u.iconButton("BrushSmall", sizes, Icon::BrushSmall, u.accent.pink, Vec2(0.5f, 0.5f), Vec2(0, 130), 125);
  u.iconButton("BrushMid", sizes, Icon::BrushMid, u.accent.pink, Vec2(0.5f, 0.5f), Vec2(0, 0), 125);
  u.iconButton("BrushBig", sizes, Icon::BrushBig, u.accent.pink, Vec2(0.5f, 0.5f), Vec2(0, -130), 125);
  sizes->setActive(false);
  addUndoButton(u, makeup, "Makeup_Undo", u.accent.pink);
  GameObject* potTable = u.table("Makeup_Table", makeup, Vec2(0, 175), Vec2(1040, 330), rgb(255, 205, 225));
  for (int i = 0; i < kPaintPotCount; ++i) {
    const PaintPot& pot = paintPots()[size_t(i)];
    int row = i < 6 ? 0 : 1, col = row == 0 ? i : i - 6;
    float x = row == 0 ? -425 + 170 * float(col) : -340 + 170 * float(col);
    GameObject* g = u.elem(std::string("Pot_") + pot.name, potTable, Vec2(0.5f, 0.5f),
                           Vec2(x, row == 0 ? 0.5f * kPotPitch : -0.5f * kPotPitch), Vec2(kPotSize));
    u.image(g, u.tex(std::string("pot") + pot.name, [c = pot.colour] { return drawPaintPot(160, c); }));
    g->addComponent<ui::Button>();
  }
}

}  // namespace mw
