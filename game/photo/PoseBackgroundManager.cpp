/*
 * Runs the pose workshop's controls: pose and zoom changes, the selfie mode and the photo. A press
 * on the selfie stick or the camera first asks the platform for the permissions it needs, then
 * does its work, opens the explanatory panel or requests what is lacking. The last known answers
 * live in camPerm and writePerm and are mirrored in the preferences by keep(), so start() can
 * restore them. An answer only updates this record; the action itself waits for another press.
 */
#include "game/photo/PoseBackgroundManager.h"

#include "engine/anim/animator.h"
#include "engine/audio/sound_emitter.h"
#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "game/core/CameraSystem.h"
#include "game/core/GameManagerScript.h"
#include "game/navigation/MenusAnimationsManager.h"
#include "game/photo/BackgroundCamera.h"
#include "game/sound/SoundManager.h"
#include "platform/platform.h"

namespace mw {

// These names are also the stored form of the state, read back by parsePermState(); changing one
// makes values saved earlier read as None.
const char* permStateName(PermState s) {
  switch (s) {
    case PermState::None: return "None";
    case PermState::Granted: return "Granted";
    case PermState::Denied: return "Denied";
    case PermState::DeniedAndDontAskAgain: return "DeniedAndDontAskAgain";
  }
  return "None";
}

PermState parsePermState(const std::string& name) {
  for (PermState s : {PermState::Granted, PermState::Denied, PermState::DeniedAndDontAskAgain})
    if (name == permStateName(s)) return s;
  // Unknown or empty text falls back to None, which is why None is not in the loop above.
  return PermState::None;
}

void PoseBackgroundManager::start() {
  Prefs& prefs = Prefs::instance();
  camPerm = parsePermState(prefs.getString(kCamPermKey, "None"));
  writePerm = parsePermState(prefs.getString(kWritePermKey, "None"));
  if (requestValidation) {
    Ref<PoseBackgroundManager> self = this;
    // The listener holds a Ref and tests it, so a click that comes after this component is gone
    // does nothing.
    requestValidation->onClick.add([self] { if (self) self->RequestValidated(); }, "PoseBackgroundManager.RequestValidated");
  }
}

void PoseBackgroundManager::ChangePose() {
  if (gameManager && gameManager->Sc_AnimationManager) gameManager->Sc_AnimationManager->NextPose();
  if (camSystem) camSystem->SetHeadPosition();
}

void PoseBackgroundManager::ChangeCamZoom(const std::string& way) {
  if (camSystem) camSystem->way = way;
}

// The field and the preference change together, so the answer in use and the one loaded at the
// next start agree.
void PoseBackgroundManager::keep(Permission p, PermState s) {
  PermState& slot = p == Permission::Camera ? camPerm : writePerm;
  slot = s;
  Prefs::instance().setString(p == Permission::Camera ? kCamPermKey : kWritePermKey, permStateName(s));
}

bool PoseBackgroundManager::granted(Permission p) {
  Platform* platform = world().platform();
  bool yes = platform && platform->permissions().isGranted(p);
  PermState known = p == Permission::Camera ? camPerm : writePerm;
  // Corrects the record when the permission was given elsewhere, for example in the system
  // settings after a denial. The opposite case is not recorded: if a grant is withdrawn the record
  // still says Granted, this returns false, and the click handlers go on to ask again.
  if (yes && known != PermState::Granted) keep(p, PermState::Granted);
  return yes;
}

void PoseBackgroundManager::PermissionGranted(Permission p) { keep(p, PermState::Granted); }
void PoseBackgroundManager::PermissionDenied(Permission p) { keep(p, PermState::Denied); }
void PoseBackgroundManager::PermissionDeniedAndDontAskAgain(Permission p) { keep(p, PermState::DeniedAndDontAskAgain); }

void PoseBackgroundManager::AskPermissions() {
  Platform* platform = world().platform();
  if (!platform) return;
  // One answer object for both requests; it outlives neither this component nor the
  // scene: an answer after the scene is gone is dropped.
  Ref<PoseBackgroundManager> self = this;
  PermissionAnswerFn answer = [self](Permission p, PermissionAnswer a) {
    PoseBackgroundManager* m = self.get();
    if (!m) return;
    switch (a) {
      case PermissionAnswer::Granted: m->PermissionGranted(p); break;
      case PermissionAnswer::Denied: m->PermissionDenied(p); break;
      case PermissionAnswer::DeniedDontAskAgain: m->PermissionDeniedAndDontAskAgain(p); break;
    }
  };
  PermissionService& perms = platform->permissions();
  // Each permission is requested only if it is lacking, the camera first. The selfie stick needs
  // the camera alone, but a press that leads here also asks for storage.
  if (!perms.isGranted(Permission::Camera)) perms.request(Permission::Camera, answer);
  if (!perms.isGranted(Permission::WriteStorage)) perms.request(Permission::WriteStorage, answer);
}

void PoseBackgroundManager::ClickOnSelfieStick() {
  // granted() must run before the test of camPerm, because it may replace an old
  // DeniedAndDontAskAgain with Granted. Of the refusals, only that state opens the panel; None and
  // Denied lead to a new request.
  if (granted(Permission::Camera)) SetSelfiePose();
  else if (camPerm == PermState::DeniedAndDontAskAgain) {
    if (panel) panel->setActive(true);
  } else {
    AskPermissions();
  }
}

void PoseBackgroundManager::ClickOnCamera() {
  // Both asked of the platform, so a grant of either is kept at this press.
  bool cam = granted(Permission::Camera), write = granted(Permission::WriteStorage);
  // One permission refused for good is enough to open the panel, even if the other is granted.
  // With the camera granted and storage merely Denied, AskPermissions() runs and requests storage
  // alone.
  if (cam && write) GetCapture();
  else if (camPerm == PermState::DeniedAndDontAskAgain || writePerm == PermState::DeniedAndDontAskAgain) {
    if (panel) panel->setActive(true);
  } else {
    AskPermissions();
  }
}

// Hides the panel half a second after its button is pressed; the routine belongs to this
// component.
void PoseBackgroundManager::RequestValidated() { startRoutine(this, waitBeforeDisapear()); }

Routine PoseBackgroundManager::waitBeforeDisapear() {
  co_await WaitSeconds{0.5f};
  // The panel is tested after the wait, since it may have gone in the meantime.
  if (panel) panel->setActive(false);
}

void PoseBackgroundManager::PlayPoseSound(SoundEmitter* emitter) {
  if (SoundManager* s = SoundManager::instance.get()) s->PlayEmitterOutSound(emitter);
}

// Reached from ClickOnSelfieStick() once the camera is granted. The way in and the no-selfie
// button give place to the way out, and the background is switched on before its feed starts. Each
// reference is optional, so a scene lacking one skips just that step.
void PoseBackgroundManager::SetSelfiePose() {
  if (selfieAnimator) selfieAnimator->SetTrigger("Use");
  if (selfieInBtn) selfieInBtn->setActive(false);
  if (noSelfieBtn) noSelfieBtn->setActive(false);
  if (selfieOutBtn) selfieOutBtn->setActive(true);
  if (camBackground) camBackground->setActive(true);
  PlayPoseSound(selfieEventEmit.get());
  if (camBackScript) camBackScript->PlayCameraTexture();
  if (gameManager && gameManager->Sc_AnimationManager) gameManager->Sc_AnimationManager->OSelfie();
}

// Undoes SetSelfiePose(): the buttons swap back, the background is hidden and the feed is stopped,
// so the camera device is not held outside the selfie mode. The return to the idle animation is
// checked last, after CSelfie() has run.
void PoseBackgroundManager::QuitSelfie() {
  if (selfieAnimator) selfieAnimator->SetTrigger("Stop");
  PlayPoseSound(selfieOutEventEmit.get());
  if (selfieOutBtn) selfieOutBtn->setActive(false);
  if (selfieInBtn) selfieInBtn->setActive(true);
  if (gameManager && gameManager->Sc_AnimationManager) gameManager->Sc_AnimationManager->CSelfie();
  if (noSelfieBtn) noSelfieBtn->setActive(true);
  if (camBackground) camBackground->setActive(false);
  if (camBackScript) camBackScript->StopCameraTexture();
  if (gameManager) gameManager->CheckReturnAnimationIddle();
}

// ClickOnCamera() calls this only with both permissions granted. The screenshot view is opened and
// the character change hidden before Capture() is asked for.
void PoseBackgroundManager::GetCapture() {
  if (gameManager && gameManager->Sc_AnimationManager) gameManager->Sc_AnimationManager->OpenScreenshot();
  if (screenshotBtn) screenshotBtn->setActive(true);
  if (changeChar) changeChar->setActive(false);
  PlayPoseSound(cameraEventEmit.get());
  if (gameManager) gameManager->Capture();
}

void PoseBackgroundManager::describe(Describer& d) {
  d.field("requestValidation", requestValidation).field("panel", panel);
  d.field("selfieEventEmit", selfieEventEmit).field("selfieAnimator", selfieAnimator);
  d.field("selfieInBtn", selfieInBtn).field("selfieOutBtn", selfieOutBtn).field("noSelfieBtn", noSelfieBtn);
  d.field("selfieOutEventEmit", selfieOutEventEmit).field("cameraEventEmit", cameraEventEmit);
  d.field("screenshotBtn", screenshotBtn).field("camSystem", camSystem).field("camBackground", camBackground);
  d.field("camBackScript", camBackScript).field("gameManager", gameManager).field("changeChar", changeChar);
  d.readOnly("camPerm", [this] { return Json(permStateName(camPerm)); });
  d.readOnly("writePerm", [this] { return Json(permStateName(writePerm)); });
  d.op("ChangePose", this, &PoseBackgroundManager::ChangePose);
  d.op("ChangeCamZoom", this, &PoseBackgroundManager::ChangeCamZoom);
  d.op("ClickOnSelfieStick", this, &PoseBackgroundManager::ClickOnSelfieStick);
  d.op("QuitSelfie", this, &PoseBackgroundManager::QuitSelfie);
  d.op("ClickOnCamera", this, &PoseBackgroundManager::ClickOnCamera);
  d.op("RequestValidated", this, &PoseBackgroundManager::RequestValidated);
  // The emitter argument is an object name or path.
  d.op("PlayPoseSound", 1, [this](const Json& a) {
    // A missing or non-text argument is ignored. A name that matches no object, or an object
    // without an emitter, passes null on to PlayPoseSound().
    if (a.empty() || !a[0].is_string()) return;
    GameObject* g = resolveObjectForSet(world(), a[0].get<std::string>());
    PlayPoseSound(g ? g->getComponent<SoundEmitter>() : nullptr);
  });
}

}  // namespace mw
