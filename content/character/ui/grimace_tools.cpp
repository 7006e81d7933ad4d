/*
 * Lays out the tools of the grimace workshop: two corner buttons, a pull cord for a random face
 * and a table with four mouth buttons. The panel itself stays active and its four tools are
 * switched off one by one.
 */
#include "content/character/ui/panels.h"

namespace mw {

// Hidden at start: the navigation slides them in when the grimace workshop opens.
void addGrimaceTools(UiKit& u, GameObject* root) {
  GameObject* grimace = u.stretch("GrimacePanel", root);
  u.iconButton("Grimace_EraseAll", grimace, Icon::ResetFace, u.accent.purple, Vec2(0, 1), Vec2(115, -310), 170);
  u.iconButton("Grimace_Help", grimace, Icon::Help, u.accent.purple, Vec2(1, 1), Vec2(-115, -310), 170);
  GameObject* cord = u.elem("Grimace_Random", grimace, Vec2(0.5f, 1), Vec2(-330, -260), Vec2(120, 420));
  u.image(cord, u.tex("cordPurple", [c = u.accent.purple] { return drawPullCord(120, 420, c); }));
  // An empty marker 60 above the cord's lower end; the icon below hangs 60 under that end.
  u.elem("PullReference", cord, Vec2(0.5f, 0), Vec2(0, 60), Vec2(10));
  u.iconButton("RandomIcon", cord, Icon::Random, u.accent.purple, Vec2(0.5f, 0), Vec2(0, -60), 110);
  GameObject* faces = u.table("Grimace_Faces", grimace, Vec2(0, 130), Vec2(960, 230), rgb(220, 205, 255));
  const Icon mouthIcons[] = {Icon::MouthPlain, Icon::MouthSmile, Icon::MouthGrin, Icon::MouthZigzag};
  const char* maskNames[] = {"Mask_Mouth", "Mask_Smile", "Mask_Grin", "Mask_Zigzag"};
  for (int i = 0; i < 4; ++i)
    u.iconButton(maskNames[i], faces, mouthIcons[i], u.accent.purple, Vec2(0.5f, 0.5f), Vec2(-330 + 220 * float(i), 0), 190);
  for (GameObject* g : {cord, faces}) g->setActive(false);
  // These two were not kept in variables, so they are found by name. A rename above must be
  // repeated here, or the null check quietly leaves the button showing.
  for (const char* n : {"Grimace_EraseAll", "Grimace_Help"})
    if (GameObject* g = u.w.findIncludingInactive(n)) g->setActive(false);
}

}  // namespace mw
