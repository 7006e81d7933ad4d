/*
 * Wires the pose workshop in three steps: the background pictures, the front camera's feed, then
 * the pose panel with its buttons and sounds. The feed comes before the panel because the
 * PoseBackgroundManager made in the last step is handed it. Button clicks go to that manager,
 * except the photo editor's close button, which hides its panel and tells the navigation. The hub
 * receives the objects that carry the background and feed components, not the components
 * themselves.
 */
#include <string>
#include <utility>

#include "content/character/logic/attach.h"
#include "engine/anim/animator.h"
#include "engine/audio/sound_emitter.h"
#include "engine/ui/aspect_ratio_fitter.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "game/core/GameManagerScript.h"
#include "game/navigation/MenusAnimationsManager.h"
#include "game/photo/BackgroundCamera.h"
#include "game/photo/BackgroundScript.h"
#include "game/photo/PoseBackgroundManager.h"

namespace mw {

void attachPoseWorkshop(World& w, CharacterRig& rig, MenusAnimationsManager& nav, GameManagerScript& hub) {
  (void)nav;
  auto button = [&](const char* n) { return componentOn<ui::Button>(w, n); };

  // The background pictures, on the flat image and on the backdrop's picture.
  if (GameObject* bgPanel = w.findIncludingInactive("BackgroundPanel")) {
    auto* bg = bgPanel->addComponent<BackgroundScript>();
    // One sprite is made per texture, in the rig's order, so the pictures keep the order of the
    // rig's list.
    for (auto& t : rig.backgrounds) bg->Backgrounds.push_back(ui::Sprite::create(t));
    bg->I_background = componentOn<ui::Image>(w, "I_background");
    bg->M_3dSprite = rig.backdropPictureMaterial;
    hub.Sc_BackgroundScript = bgPanel;
  }

  // The front camera's feed behind the character.
  GameObject* camBackground = w.findIncludingInactive("CamBackground");
  // Declared outside the block because the pose manager takes it further down; it stays null when
  // the scene has no camera background.
  BackgroundCamera* feed = nullptr;
  if (camBackground) {
    feed = camBackground->addComponent<BackgroundCamera>();
    feed->rawimage = componentOn<ui::RawImage>(w, "CamRawImage");
    // The picture and its aspect fitter are two components of the same object, hence the same name
    // twice.
    feed->rawImageARF = componentOn<ui::AspectRatioFitter>(w, "CamRawImage");
    feed->parentTransform = camBackground->getComponent<ui::RectTransform>();
    hub.Sc_BackgroundCamera = camBackground;
  }

  // The pose workshop's buttons, on the pose panel.
  GameObject* posePanel = w.findIncludingInactive("NewPosePanel");
  // The backgrounds and the feed are already wired by now. Everything below is skipped without the
  // pose panel, the photo editor's close button included.
  if (!posePanel) return;
  auto* pose = posePanel->addComponent<PoseBackgroundManager>();
  pose->requestValidation = button("RequestValidation");
  pose->panel = w.findIncludingInactive("AutorizationPanel");
  pose->selfieInBtn = w.findIncludingInactive("SelfieInBtn");
  pose->selfieOutBtn = w.findIncludingInactive("SelfieOutBtn");
  pose->noSelfieBtn = w.findIncludingInactive("NoSelfieButtons");
  // What goes in here is the whole photo editor panel, the same object that the close button hides
  // at the end of this function.
  pose->screenshotBtn = w.findIncludingInactive("EditScreenshotPanel");
  // camSystem: the camera rig, made after the logic (camera_rig.cpp)
  pose->camBackground = camBackground;
  // Null when there is no camera background, just like the object reference set before it.
  pose->camBackScript = feed;
  pose->gameManager = &hub;
  pose->changeChar = w.findIncludingInactive("ChangeCharacterButton");
  pose->selfieAnimator = componentOn<Animator>(w, "SelfieStick");
  // Adds a new emitter at each call, so call it once per object. A missing object gives null,
  // which the manager then holds for that sound. The return type is written out because the two
  // returns, a null pointer and an emitter, would not agree on one.
  auto emitter = [&](const char* object, const char* event) -> SoundEmitter* {
    GameObject* g = w.findIncludingInactive(object);
    if (!g) return nullptr;
    auto* e = g->addComponent<SoundEmitter>();
    e->Event = event;
    return e;
  };
  pose->selfieEventEmit = emitter("SelfieInBtn", "pose/selfie_in");
  pose->selfieOutEventEmit = emitter("SelfieOutBtn", "pose/selfie_out");
  pose->cameraEventEmit = emitter("CameraBtn", "pose/camera");

  // Each click listener below copies this Ref and tests it when pressed. A button that is missing
  // is passed over without affecting the others.
  Ref<PoseBackgroundManager> p = pose;
  if (ui::Button* b = button("PoseBtn")) b->onClick.add([p] { if (p) p->ChangePose(); }, "PoseBackgroundManager.ChangePose");
  // The zoom buttons take the camera close to the face and back to the whole body.
  for (auto [name, way] : {std::pair{"ZoomInBtn", "go close"}, std::pair{"ZoomOutBtn", "go start"}})
    if (ui::Button* b = button(name))
      b->onClick.add([p, way = std::string(way)] { if (p) p->ChangeCamZoom(way); },
                     std::string("PoseBackgroundManager.ChangeCamZoom(") + way + ")");
  if (ui::Button* b = button("SelfieInBtn"))
    b->onClick.add([p] { if (p) p->ClickOnSelfieStick(); }, "PoseBackgroundManager.ClickOnSelfieStick");
  if (ui::Button* b = button("SelfieOutBtn"))
    b->onClick.add([p] { if (p) p->QuitSelfie(); }, "PoseBackgroundManager.QuitSelfie");
  if (ui::Button* b = button("CameraBtn"))
    b->onClick.add([p] { if (p) p->ClickOnCamera(); }, "PoseBackgroundManager.ClickOnCamera");

  // Until the photo editor's own buttons land, its close button leaves it.
  Ref<MenusAnimationsManager> n = &nav;
  // Looked up once here and copied into the listener, so a click needs no search by name.
  ObjRef editPanel = w.findIncludingInactive("EditScreenshotPanel");
  if (ui::Button* b = button("CancelBtn"))
    b->onClick.add([n, editPanel] {
      // The panel is hidden first, so CloseScreenshot runs with it already inactive. The two tests
      // are separate: the panel still closes if the navigation is gone.
      if (editPanel) editPanel->setActive(false);
      if (n) n->CloseScreenshot();
    }, "EditScreenshotPanel.SetActive(false) + MenusAnimationsManager.CloseScreenshot");
}

}  // namespace mw
