/*
 * Builds the hair workshop's row of colour bottles, its shower button and its undo button,
 * switching each off by itself instead of their shared panel.
 */
#include "content/character/ui/panels.h"

namespace mw {

// Hidden at start: the navigation slides them in when the hair workshop opens.
void addHairTools(UiKit& u, GameObject* root, const CharacterRig& rig) {
  GameObject* hairPanel = u.stretch("HairPanel", root);
  GameObject* bottles = u.table("Hair_Paint", hairPanel, Vec2(0, 150), Vec2(1050, 290), rgb(200, 240, 240));
  for (int i = 0; i < kHairColourCount; ++i) {
    std::string n = kHairColourNames[size_t(i)];
    // Centres step by 92 from -460, leaving 6 between bottles 86 wide; the row is centred only
    // with 11 colours, the last at 460.
    GameObject* bt = u.elem("Bottle_" + n, bottles, Vec2(0.5f, 0.5f), Vec2(-460 + 92 * float(i), 0), Vec2(86, 200));
    Color c = rig.bottleColours[size_t(i)];
    // The picture may be drawn again after this loop, so the lambda keeps its own copy of the
    // colour.
    u.image(bt, u.tex("bottle" + n, [c] { return drawBottle(86, 200, c); }));
    bt->addComponent<ui::Button>();
  }
  GameObject* showerBtn = u.iconButton("Hair_Shower", hairPanel, Icon::Shower, u.accent.teal, Vec2(1, 0.5f), Vec2(-115, 260), 190);
  u.elem("ShowerReference", showerBtn, Vec2(0.5f, 0.5f), Vec2(0, 0), Vec2(10));
  GameObject* undo = addUndoButton(u, hairPanel, "Hair_Undo", u.accent.teal);
  for (GameObject* g : {bottles, showerBtn, undo}) g->setActive(false);
}

}  // namespace mw
