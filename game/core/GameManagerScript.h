// The hub of a character scene, on the main camera's object: finds the face rig by name
// when the scene starts, holds the switches the scene reads every frame (may the face be
// touched, are the handles drawn, is a reset running) and leaves for character selection.
#pragma once
#include <string>
#include <vector>

#include "engine/core/describe.h"
#include "platform/gallery.h"

namespace mw {

class Animator;
class Camera;
class CameraSystem;
class HairSystemScript;
class MenusAnimationsManager;
class DragSystem;
class EyeController;
class Routine;
class Tween;
class EyeControllerScript;
class NewGrimaceSystem;
class RateUs;
class LoadManager;
class TexturePainter;
class Text;
struct RgbPicture;

class GameManagerScript : public Component {
  MW_COMPONENT(GameManagerScript)
 public:
  int CharacterID = 0;
  Ref<Animator> Tobrik_anim;
  Ref<TexturePainter> PainterManager;
  // Components of pieces still to come are held by their object until their types land.
  Ref<CameraSystem> CameraSystemManager;
  ObjRef BrushManager;
  Ref<MenusAnimationsManager> Sc_AnimationManager;
  Ref<DragSystem> Sc_DragSystem;
  Ref<EyeControllerScript> Sc_EyeController;
  Ref<HairSystemScript> Sc_HairSystem;
  ObjRef Sc_BackgroundScript;
  ObjRef Sc_BackgroundCamera;
  ObjRef Sc_StickerScript;
  ObjRef Sc_CheckSystem;
  Ref<LoadManager> Sc_LoadManager;
  Ref<NewGrimaceSystem> Sc_MouthSystem;
  Ref<NewGrimaceSystem> Sc_NewGrimaceSystem;
  Ref<RateUs> Sc_RateUs;
  ObjRef UI;
  Ref<Camera> UICamera;
  ObjRef PoseBtn;
  ObjRef MainMenuPanel, NewPosePanel, HairPanel, BackgroundPanel, SavePanel, EditScreenshotPanel;
  ObjRef RotationCursor, ShareBtn, CancelBtn;
  ObjRef TextOnScreenshot;
  ObjRef EditTextBtn, DeleteZone;
  ObjRef G_ShareDisapearParent;
  ObjRef ChangeCharacterButton;
  bool ShareOn = false;
  ObjRef EyebrowController_base, MouthController_base, SmileController_base, GrinController_base,
      ZigzagController_base, NoseController, L_EyeLid_Top, L_EyeLid_Bot, L_Eye, R_EyeLid_Top,
      R_EyeLid_Bot, R_Eye, L_Ear, R_Ear;
  float time = 2;
  ObjRef Model;           // interface image of the challenge's target face
  ObjRef percent_text;    // interface text
  ObjRef ScoreGems_text;  // interface text
  bool isResetting = false;
  bool canModify = false;
  std::string message;
  ObjRef ScreenshotImg;
  ObjRef LookTarget;
  bool ShowHandles = false;
  ObjRef camUIManager;
  // A short text over the photo editor: "saved" after a share, "could not save" when the
  // gallery or the share failed.
  ObjRef PhotoHint;

  void start() override;
  void describe(Describer& d) override;

  void SetCanModify(bool state);
  void InverShowHandles();
  void ChangeCharacter();
  void GoMakeUp();

  // The face snapshot: the local x and y of the fourteen controllers in the key-value
  // store, under a key stem and the slot number ("NoseController_Y3"); slot -1 is the
  // last grimace, slots 0 and up belong to shared photos. A key never written reads 0.
  static constexpr int kLastGrimace = -1;
  static const char* const kSnapshotStems[14][2];
  static std::string snapshotKey(int controller, int axis, int slot);

  // Keeps the current face in slot -1 and the eyelids' open positions. While the eyes
  // are held shut the lids' saved open positions are written for the eyelids instead.
  // A face still at rest before any pose was loaded in this scene is not kept.
  void SaveGrimace();
  // Puts every controller at once at the pose of the slot (z at 0) and keeps the four
  // mouth shapes live for 0.1 s so they follow.
  void LoadPose(int pose_index);
  // The same for a face held in memory (the controllers in snapshot order): the undo's
  // and a saved look's.
  void setFace(const std::vector<Vec3>& at);
  // Saves the face (unless it is at rest already), then springs it back to rest; the eyelids stay in the grimace
  // workshop, and their open positions are cleared outside the makeup workshop.
  void Reset();
  // Throws a random grimace, unless the mouth is driven by face tracking.
  void SetRandomPose();
  // A random target within the limits of the controller component the object carries.
  Vec3 RandomV3(GameObject* controller);
  // A random eye target in a band that follows the eyelids' heights.
  Vec3 RandomV3LimitedEye(EyeController* controller, bool Left, float EyelidYMax, float EyelidYMin);
  // Stops the face tweens of a running reset where they are and ends the reset.
  void StopResetTweens();
  // Sends the head back to its idle animation when it is elsewhere.
  void CheckReturnAnimationIddle();

  // The face-matching challenge. NewChallenge throws a random grimace with the interface
  // hidden and the face untouchable, photographs it into `Model` at 2.5 s and springs the
  // face back to rest at 3 s; a call while one is being prepared is ignored.
  void NewChallenge();
  // Scores the face against the target: the distance of each controller from its
  // target (in `f`), 100 per controller within 0.12, 0 past 0.4, falling from 85 to 50
  // between; the average, rounded half to even, into `percent_text` and the gem text.
  void CheckMatch();
  bool challengePreparing() const { return preparing_; }
  // The rounded score of the last check, -1 before any.
  int matchScore() const { return score_; }
  const std::vector<float>& matchDistances() const { return f; }
  // One controller's score at that distance from its target.
  static float slotScore(float distance);
  // The nearest whole score, a half going to the even neighbour.
  static int roundedScore(double average);
  // The gem reward text of a rounded score.
  static const char* gemsText(int rounded);

  // The photo (the capture group). Capture (the pose workshop's camera button, once its
  // permissions are granted) hides the interface, reads the next drawn frame into the
  // editor's photo and saves it to the gallery; Share reads the editor
  // screen, saves it to the gallery again, records it with the face under the share's
  // number and hands it to the share sheet, then clears the stickers and the label.
  void Capture();
  void Share();
  // Destroys every active object tagged "sticker" but the template "StickerPrefab".
  void ClearStickers();
  // The editor closed: its photo (a frame-sized picture on the GPU) is let go; the gallery
  // holds it, and the next capture makes a new one.
  void LetPhotoGo();
  static constexpr const char* kShareAttachment = "Image.png";

  // The fourteen controllers in snapshot order.
  std::vector<GameObject*> faceRig() const;
  // The challenge targets in snapshot order.
  std::vector<Vec3> challengeTargets() const;
  // Every controller at local (0, 0, 0).
  bool faceAtRest() const;

 private:
  void StopReseting();
  void SetChallengePos();
  // A face tween: local position, 0.35 s, out-elastic (amplitude 0.9).
  Tween& faceTween(GameObject* controller, Vec3 to);
  Routine DoReset();
  Routine DoRandomPose();
  Routine RefreshMouth();
  Routine SetupChallenge();
  // The target picture into `Model`, in place of the previous one.
  void showTarget(const RgbPicture& pic);
  Routine TakeScreenshot();
  Routine ShareCapture();
  // Tells the child how a gallery save or a share went once it has: a failure is logged
  // and hinted; a share that went through shows the "saved" confirmation.
  Routine TellWhenDone(PictureJobPtr job, bool isShare);
  Routine ShowHint(std::string key);
  void DeleteText();

  Vec3 EyeBrow_v3{0}, MouthController_v3{0}, SmileController_v3{0}, GrinController_v3{0},
      ZigZagController_v3{0}, NoseController_v3{0}, L_EyeLid_Top_v3{0}, R_EyeLid_Top_v3{0},
      L_EyeLid_Bot_v3{0}, R_EyeLid_Bot_v3{0}, L_Eye_v3{0}, R_Eye_v3{0}, L_Ear_v3{0}, R_Ear_v3{0};
  std::vector<float> f;
  bool dazzled = false;
  int id = 0;
  int pose_id = 0;
  bool poseLoaded_ = false;  // a LoadPose has run in this scene
  bool preparing_ = false;   // a challenge's 3 s of preparation are running
  // Set while SetupChallenge throws its random grimace: only that one becomes the target.
  bool challengePose_ = false;
  int score_ = -1;
  bool capturing_ = false;   // TakeScreenshot is under way
  bool sharing_ = false;     // ShareCapture is under way
  int hintSerial_ = 0;       // the latest hint; an older one does not hide it
};

// The hub of the running scene, looked up on the main camera's object.
GameManagerScript* findHub(World& w);

}  // namespace mw
