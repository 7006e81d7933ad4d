#include "content/character/logic/attach.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/core/GameManagerScript.h"
#include "game/navigation/MenusAnimationsManager.h"

namespace mw {

void attachCarousel(World& w, CharacterRig& rig, MenusAnimationsManager& nav, GameManagerScript& hub) {
  nav.Sc_GameManager = &hub;
  nav.List_F_Destinations = rig.workshopDestinations;
  nav.T_Background3D = rig.background3D;
  nav.PaintLayer = 1u << rig.paintLayer;
  nav.AnimationTime = 0.5f;
  nav.ScreenPercentageNeeded = 0.2f;
  nav.C_ActivatedSMColor = Color(1, 1, 1, 1);
  nav.C_DesactivatedSMColor = Color(1, 1, 1, 0.55f);
  nav.G_SMParent = w.findIncludingInactive("ScreenMarkers");
  for (int i = 0; i < 4; ++i) {
    GameObject* m = w.findIncludingInactive("ScreenMarker_" + std::to_string(i));
    nav.List_Im_ScreenMarkers.push_back(m ? m->getComponent<ui::Image>() : nullptr);
    // the markers' first look belongs to the scene: makeup is where a scene begins
    if (m) {
      if (auto* img = m->getComponent<ui::Image>()) img->color = i == 0 ? nav.C_ActivatedSMColor : nav.C_DesactivatedSMColor;
      m->transform().setLocalScale(Vec3(i == 0 ? 1.0f : 0.5f));
    }
    // a marker is also a shortcut to its workshop
    if (m)
      if (auto* b = m->getComponent<ui::Button>()) {
        Ref<MenusAnimationsManager> n = &nav;
        b->onClick.add([n, i] { if (n) n->GoToWorkShop(i); }, "MenusAnimationsManager.GoToWorkShop(" + std::to_string(i) + ")");
      }
  }
  if (auto* auth = componentOn<ui::RectTransform>(w, "AutorizationPanel")) nav.autorizationVerificationPanel = auth;
  // The camera button asks for its permissions first (the pose workshop); the panel
  // shows only after a final refusal, so no button shows it at once.
  nav.hideButtonPictureCamera = nullptr;
  Ref<MenusAnimationsManager> n = &nav;
  if (auto* prev = componentOn<ui::Button>(w, "PreviousWorkShopButton")) {
    nav.PreviousWorkShopButton = prev;
    prev->onClick.add([n] { if (n) n->PreviousWorkshop(); }, "MenusAnimationsManager.PreviousWorkshop");
  }
  if (auto* next = componentOn<ui::Button>(w, "NextWorkShopButton")) {
    nav.NextWorkShopButton = next;
    next->onClick.add([n] { if (n) n->NextWorkshop(); }, "MenusAnimationsManager.NextWorkshop");
  }
}

}  // namespace mw
