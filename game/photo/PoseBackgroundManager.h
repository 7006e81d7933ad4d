// The pose workshop's controls: the next body pose, the camera zoom, the selfie mode
// with the front camera behind the character, and the photo button, with the camera
// and storage permissions they need. The answers are kept between runs in the
// key-value store ("CamPerm", "WritePerm"); a final refusal shows the explanation panel
// instead of asking again.
#pragma once
#include <string>

#include "engine/core/describe.h"
#include "engine/core/routine.h"
#include "platform/permissions.h"

namespace mw {
class Animator;
class CameraSystem;
class GameManagerScript;
class SoundEmitter;
class BackgroundCamera;
namespace ui {
class Button;
}

enum class PermState { None = 0, Granted = 1, Denied = 2, DeniedAndDontAskAgain = 3 };
const char* permStateName(PermState s);
// A name that is none of the four reads as None.
PermState parsePermState(const std::string& name);

class PoseBackgroundManager : public Component {
  MW_COMPONENT(PoseBackgroundManager)
 public:
  Ref<ui::Button> requestValidation;
  ObjRef panel;
  Ref<SoundEmitter> selfieEventEmit;
  Ref<Animator> selfieAnimator;
  ObjRef selfieInBtn;
  ObjRef selfieOutBtn;
  ObjRef noSelfieBtn;
  Ref<SoundEmitter> selfieOutEventEmit;
  Ref<SoundEmitter> cameraEventEmit;
  ObjRef screenshotBtn;
  Ref<CameraSystem> camSystem;
  ObjRef camBackground;
  Ref<BackgroundCamera> camBackScript;
  Ref<GameManagerScript> gameManager;
  ObjRef changeChar;

  static constexpr const char* kCamPermKey = "CamPerm";
  static constexpr const char* kWritePermKey = "WritePerm";

  void start() override;
  void describe(Describer& d) override;

  void ChangePose();
  void ChangeCamZoom(const std::string& way);
  void ClickOnSelfieStick();
  void QuitSelfie();
  void ClickOnCamera();
  void RequestValidated();
  void PlayPoseSound(SoundEmitter* emitter);

  PermState camPermState() const { return camPerm; }
  PermState writePermState() const { return writePerm; }

 private:
  void SetSelfiePose();
  void GetCapture();
  void AskPermissions();
  // The three answer handlers share one rule: the answer is kept for its permission.
  void PermissionGranted(Permission p);
  void PermissionDenied(Permission p);
  void PermissionDeniedAndDontAskAgain(Permission p);
  void keep(Permission p, PermState s);
  // Whether the platform has the permission now; a grant it reports is kept, so a
  // final refusal lifted in the system's settings counts again.
  bool granted(Permission p);
  Routine waitBeforeDisapear();

  PermState camPerm = PermState::None;
  PermState writePerm = PermState::None;
};

}  // namespace mw
