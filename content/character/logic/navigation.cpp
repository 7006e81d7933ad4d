#include "content/character/logic/attach.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/core/GameManagerScript.h"
#include "game/navigation/MenusAnimationsManager.h"
#include "game/sound/SoundManager.h"

namespace mw {

namespace {

// Until the workshop choreography lands, each workshop shows its own panel and the
// grimace workshop opens the face to touch; these are scene listeners like any other.
void addWorkshopListeners(World& w, MenusAnimationsManager& nav, GameManagerScript& hub) {
  struct Panel { Event* open; Event* close; const char* name; };
  Panel panels[] = {{&nav.OpenMakeup, &nav.CloseMakeup, "MakeupPanel"},
                    {&nav.OpenGrimace, &nav.CloseGrimace, "GrimacePanel"},
                    {&nav.OpenHair, &nav.CloseHair, "HairPanel"},
                    {&nav.OpenPose, &nav.ClosePose, "NewPosePanel"}};
  for (Panel& p : panels) {
    ObjRef panel = w.findIncludingInactive(p.name);
    std::string n = p.name;
    p.open->add(
        [panel] {
          if (!panel) return;
          panel->setActive(true);
          for (Transform* t : panel->transform().children()) t->gameObject()->setActive(true);
        },
        n + ".SetActive(true)");
    p.close->add([panel] { if (panel) panel->setActive(false); }, n + ".SetActive(false)");
  }
  // The workshop ambience follows the room ("Room": 1 makeup, 1.3 as the scene starts,
  // 2 grimace, 3 hair, 4 pose), in the order each workshop's opening uses.
  Ref<MenusAnimationsManager> navRef = &nav;
  auto room = [](float v) {
    return [v] {
      if (SoundManager* s = SoundManager::instance.get()) {
        s->StartAmbiance();
        s->InstantAmbianceParameter(v);
      }
    };
  };
  nav.OpenMakeup.add(
      [navRef] {
        SoundManager* s = SoundManager::instance.get();
        if (!s || !navRef) return;
        s->InstantAmbianceParameter(navRef->isInitialising() ? 1.3f : 1.0f);
        s->StartAmbiance();
      },
      "SoundManager.InstantAmbianceParameter(1)+StartAmbiance");
  nav.OpenGrimace.add(room(2), "SoundManager.StartAmbiance+InstantAmbianceParameter(2)");
  nav.OpenHair.add(room(3), "SoundManager.StartAmbiance+InstantAmbianceParameter(3)");
  nav.OpenPose.add(room(4), "SoundManager.StartAmbiance+InstantAmbianceParameter(4)");
  Ref<GameManagerScript> h = &hub;
  nav.OpenGrimace.add([h] { if (h) h->SetCanModify(true); }, "GameManagerScript.SetCanModify(true)");
  nav.CloseGrimace.add([h] { if (h) h->SetCanModify(false); }, "GameManagerScript.SetCanModify(false)");
}

}  // namespace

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
  nav.hideButtonPictureCamera = componentOn<ui::Button>(w, "CameraBtn");
  Ref<MenusAnimationsManager> n = &nav;
  if (auto* prev = componentOn<ui::Button>(w, "PreviousWorkShopButton")) {
    nav.PreviousWorkShopButton = prev;
    prev->onClick.add([n] { if (n) n->PreviousWorkshop(); }, "MenusAnimationsManager.PreviousWorkshop");
  }
  if (auto* next = componentOn<ui::Button>(w, "NextWorkShopButton")) {
    nav.NextWorkShopButton = next;
    next->onClick.add([n] { if (n) n->NextWorkshop(); }, "MenusAnimationsManager.NextWorkshop");
  }
  addWorkshopListeners(w, nav, hub);
}

}  // namespace mw
