/*
 * Registers a scene step that puts a CameraSystem on the view points' object and links it with the
 * hub, the main camera and the pose panel. The step finds these objects by name, so it has to run
 * after they are made.
 */
#include "content/character/camera_rig.h"

#include "content/character_rig.h"
#include "content/character_scene.h"
#include "engine/core/world.h"
#include "game/core/CameraSystem.h"
#include "game/core/GameManagerScript.h"
#include "game/navigation/MenusAnimationsManager.h"
#include "game/photo/PoseBackgroundManager.h"

namespace mw {

namespace {
// The camera opens a little back from the head and glides in.
const Vec3 kOpeningStep(0, 0.35f, -1.6f);
}  // namespace

void attachCameraRig(World& w, CharacterRig&) {
  GameObject* camObj = w.findIncludingInactive("Main Camera");
  GameObject* views = w.findIncludingInactive("CameraViews");
  auto* hub = camObj ? camObj->getComponent<GameManagerScript>() : nullptr;
  auto* nav = camObj ? camObj->getComponent<MenusAnimationsManager>() : nullptr;
  // Checked before anything is added, so a scene lacking one of these gets no rig at all rather
  // than a half-wired one.
  if (!hub || !nav || !views) return;

  auto* rig = views->addComponent<CameraSystem>();
  hub->CameraSystemManager = rig;
  rig->Sc_GameManager = hub;
  rig->MainCamera = camObj;
  auto point = [&](const char* n) -> ObjRef {
    Transform* t = views->transform().find(n);
    return t ? t->gameObject() : nullptr;
  };
  rig->end_point = point("end_point");
  rig->start_point = point("start_point");
  rig->Close_View = point("Close_View");
  rig->Mid_View = point("Mid_View");
  rig->Selfie_View = point("Selfie_View");
  rig->time = 0.35f;
  // The pose workshop's zoom and pose buttons move it too.
  if (GameObject* pose = w.findIncludingInactive("NewPosePanel"))
    if (auto* p = pose->getComponent<PoseBackgroundManager>()) p->camSystem = rig;
  // With end_point at (0, 1, -5) the camera starts at (0, 1.35, -6.6).
  if (rig->end_point) camObj->transform().setPosition(rig->end_point->transform().position() + kOpeningStep);
}

void registerCameraRig() {
  // Keeps repeated calls from adding the step twice, which could put two CameraSystems on the
  // views.
  static bool done = false;
  if (done) return;
  done = true;
  addCharacterSceneStep(attachCameraRig);
}

}  // namespace mw
