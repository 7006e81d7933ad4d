#include "content/character/ui/panels.h"

namespace mw {

// Markers at the top, arrows at the sides, change character.
void addNavigationPanel(UiKit& u, GameObject* root) {
  GameObject* mainMenu = u.stretch("MainMenuPanel", root);
  u.iconButton("ChangeCharacterButton", mainMenu, Icon::ChangeCharacter, u.accent.grey, Vec2(0, 1), Vec2(115, -115), 170);
  GameObject* markers = u.elem("ScreenMarkers", mainMenu, Vec2(0.5f, 1), Vec2(0, -100), Vec2(520, 120));
  const Icon markerIcons[] = {Icon::MarkerMakeup, Icon::MarkerGrimace, Icon::MarkerHair, Icon::MarkerPose};
  for (int i = 0; i < 4; ++i) {
    GameObject* m = u.elem("ScreenMarker_" + std::to_string(i), markers, Vec2(0.5f, 0.5f),
                           Vec2(-195 + 130 * float(i), 0), Vec2(110));
    // pictures that show where the child is: they take no touch
    u.image(m, u.tex(std::string("marker") + iconName(markerIcons[i]), [icon = markerIcons[i]] { return drawIcon(icon, 128, rgb(150, 105, 210)); }),
            i == 0 ? Color(1, 1, 1, 1) : Color(1, 1, 1, 0.5f))
        ->raycastTarget = false;
  }
  // Low at the sides: clear of the open brush sizes, of the shower handle let go at the
  // bottom of its band and of the prompts' cards, above every workshop's table.
  u.iconButton("PreviousWorkShopButton", mainMenu, Icon::ArrowLeft, u.accent.orange, Vec2(0, 0.5f), Vec2(100, -520), 165);
  u.iconButton("NextWorkShopButton", mainMenu, Icon::ArrowRight, u.accent.orange, Vec2(1, 0.5f), Vec2(-100, -520), 165);
}

}  // namespace mw
