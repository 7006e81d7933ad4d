#include "content/character/ui/panels.h"
#include "engine/ui/rect_transform.h"
#include "game/navigation/PlayLayout.h"

namespace mw {

namespace {

struct Listed {
  const char* name;
  PlayLayout::Place place;
};

PlayLayout::Place mirrored() {
  PlayLayout::Place p;
  p.mirror = true;
  return p;
}

}  // namespace

// The character scene's elements the play options move. Left-handed, the tool columns,
// the pull cords and what stands beside them change sides; the tables across the bottom
// and the navigation (the arrows point where they go) stay.
void listPlayLayout(World& w, PlayLayout& layout) {
  const Listed listed[] = {
      {"Makeup_Lamp", mirrored()},      {"Makeup_EraseAll", mirrored()},  {"Makeup_Erase", mirrored()},
      {"Makeup_Brush", mirrored()},     {"Grimace_EraseAll", mirrored()}, {"Grimace_Help", mirrored()},
      {"CloseHelpButton", mirrored()},  {"Grimace_Random", mirrored()},   {"Grimace_OneFinger", mirrored()},
      {"Grimace_Challenge", mirrored()}, {"Grimace_Check", mirrored()},   {"ChallengeTarget", mirrored()},
      {"Hair_Shower", mirrored()},      {"Pose_Background", mirrored()},  {"SelfieOutBtn", mirrored()},
      {"SelfieStick", mirrored()},      {"Makeup_Undo", mirrored()},      {"Grimace_Undo", mirrored()},
      {"Hair_Undo", mirrored()},
  };
  for (const Listed& l : listed)
    if (GameObject* g = w.findIncludingInactive(l.name)) layout.add(g->getComponent<ui::RectTransform>(), l.place);
}

}  // namespace mw
