#include "content/character/ui/panels.h"

namespace mw {

// Hidden at start: the navigation slides them in when the grimace workshop opens.
void addGrimaceTools(UiKit& u, GameObject* root) {
  GameObject* grimace = u.stretch("GrimacePanel", root);
  u.iconButton("Grimace_EraseAll", grimace, Icon::ResetFace, u.accent.purple, Vec2(0, 1), Vec2(115, -310), 170);
  u.iconButton("Grimace_Help", grimace, Icon::Help, u.accent.purple, Vec2(1, 1), Vec2(-115, -310), 170);
  GameObject* cord = u.pullCord("Grimace_Random", "PullReference", grimace, Vec2(-330, -50), u.accent.purple, "cordPurple");
  u.iconButton("RandomIcon", cord, Icon::Random, u.accent.purple, Vec2(0.5f, 0), Vec2(0, -60), 110);
  GameObject* faces = u.table("Grimace_Faces", grimace, Vec2(0, 130), Vec2(960, 230), rgb(220, 205, 255));
  const Icon mouthIcons[] = {Icon::MouthPlain, Icon::MouthSmile, Icon::MouthGrin, Icon::MouthZigzag};
  const char* maskNames[] = {"Mask_Mouth", "Mask_Smile", "Mask_Grin", "Mask_Zigzag"};
  for (int i = 0; i < 4; ++i)
    u.iconButton(maskNames[i], faces, mouthIcons[i], u.accent.purple, Vec2(0.5f, 0.5f), Vec2(-330 + 220 * float(i), 0), 190);
  for (GameObject* g : {cord, faces}) g->setActive(false);
  for (const char* n : {"Grimace_EraseAll", "Grimace_Help"})
    if (GameObject* g = u.w.findIncludingInactive(n)) g->setActive(false);
}

}  // namespace mw
