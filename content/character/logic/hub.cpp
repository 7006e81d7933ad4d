/*
 * Fills the hub's references to the scene it runs: character id, head animator, cameras, panels
 * and buttons, then the rate-us panel, the loader and the change-character button. Lookups go by
 * object name and include inactive objects, so a panel may be hidden when this runs. The hub's own
 * object also receives the photo component and the random grimace key. References are read once,
 * so the objects and their components must exist before these functions are called.
 */
#include "content/character/logic/attach.h"
#include "content/random_grimace_key.h"
#include "engine/anim/animator.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "game/core/GameManagerScript.h"
#include "game/navigation/RateUs.h"
#include "game/photo/CameraUIManager.h"
#include "game/startup/LoadManager.h"

namespace mw {

void attachHub(World& w, CharacterRig& rig, GameManagerScript& hub, Animator* headAnim) {
  hub.CharacterID = rig.CharacterID;
  hub.Tobrik_anim = headAnim;
  hub.UI = w.findIncludingInactive("UI");
  // attachLampAndShower copies this camera into the shower nozzle, so it has to be set before that
  // function runs.
  if (GameObject* uc = w.findIncludingInactive("UICamera")) hub.UICamera = uc->getComponent<Camera>();
  hub.PoseBtn = w.findIncludingInactive("PoseBtn");
  // Each pair ties a hub field to an object name, so a new reference needs only one more entry.
  // The first pair spells out its type because the list takes its element type from it. A name
  // that is not found clears its field.
  for (auto [field, name] : {std::pair<ObjRef*, const char*>{&hub.MainMenuPanel, "MainMenuPanel"},
                             {&hub.NewPosePanel, "NewPosePanel"}, {&hub.HairPanel, "HairPanel"},
                             {&hub.BackgroundPanel, "BackgroundPanel"}, {&hub.SavePanel, "SavePanel"},
                             {&hub.EditScreenshotPanel, "EditScreenshotPanel"}, {&hub.ShareBtn, "ShareBtn"},
                             {&hub.CancelBtn, "CancelBtn"}, {&hub.TextOnScreenshot, "TextOnScreenshot"},
                             {&hub.EditTextBtn, "EditTextBtn"}, {&hub.DeleteZone, "DeleteZone"},
                             {&hub.ChangeCharacterButton, "ChangeCharacterButton"},
                             {&hub.ScreenshotImg, "ScreenshotImg"},
                             {&hub.G_ShareDisapearParent, "ShareDisapearParent"}})
    *field = w.findIncludingInactive(name);
  hub.PhotoHint = w.findIncludingInactive("PhotoHint");
  // The photo is read on the scene camera, which draws last before the interface.
  auto* photo = hub.gameObject()->addComponent<CameraUIManager>();
  // The camera is taken from the hub's own object, so it must already be there at this point.
  photo->cam = hub.gameObject()->getComponent<Camera>();
  if (GameObject* bg = w.findIncludingInactive("PhotoBackgroundCamera")) photo->camBackground = bg->getComponent<Camera>();
  // This field holds the object that carries the photo component, not the component itself.
  hub.camUIManager = hub.gameObject();
  hub.gameObject()->addComponent<RandomGrimaceKey>()->hub = &hub;
}

// Their seams for now.
void attachHubPanels(World& w, GameManagerScript& hub) {
  // The field is left as it was when the panel object does not exist.
  if (GameObject* rate = w.findIncludingInactive("RateUsPanel")) hub.Sc_RateUs = rate->getComponent<RateUs>();
  // The run's one loading overlay, on the persistent object.
  hub.Sc_LoadManager = w.findComponent<LoadManager>();
  if (auto* change = componentOn<ui::Button>(w, "ChangeCharacterButton")) {
    // The listener copies this Ref and tests it at each click, rather than holding the hub
    // parameter by reference.
    Ref<GameManagerScript> h = &hub;
    change->onClick.add([h] { if (h) h->ChangeCharacter(); }, "GameManagerScript.ChangeCharacter");
  }
}

}  // namespace mw
