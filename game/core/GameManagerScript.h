// The hub of a character scene, on the main camera's object: finds the face rig by name
// when the scene starts, holds the switches the scene reads every frame (may the face be
// touched, are the handles drawn, is a reset running) and leaves for character selection.
#pragma once
#include <string>
#include <vector>

#include "engine/core/describe.h"

namespace mw {

class Animator;
class Camera;
class CameraSystem;
class HairSystemScript;
class MenusAnimationsManager;
class DragSystem;
class EyeControllerScript;
class NewGrimaceSystem;
class RateUs;
class LoadManager;
class TexturePainter;
class Image;
class Text;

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

  void start() override;
  void describe(Describer& d) override;

  void SetCanModify(bool state);
  void InverShowHandles();
  void ChangeCharacter();
  void GoMakeUp();
  // Springs the face back to rest. The face snapshot and reset arrive with their own
  // piece; until then a reset leaves the face as it is.
  void Reset();
  // Keeps the current face as the last grimace. The eyelids' open positions are kept
  // now; the snapshot in the key-value store arrives with the face snapshot piece.
  void SaveGrimace();

  // The fourteen controllers in snapshot order.
  std::vector<GameObject*> faceRig() const;

 private:
  void StopReseting();

  Vec3 EyeBrow_v3{0}, MouthController_v3{0}, SmileController_v3{0}, GrinController_v3{0},
      ZigZagController_v3{0}, NoseController_v3{0}, L_EyeLid_Top_v3{0}, R_EyeLid_Top_v3{0},
      L_EyeLid_Bot_v3{0}, R_EyeLid_Bot_v3{0}, L_Eye_v3{0}, R_Eye_v3{0}, L_Ear_v3{0}, R_Ear_v3{0};
  std::vector<float> f;
  bool dazzled = false;
  int id = 0;
  int pose_id = 0;
};

// The hub of the running scene, looked up on the main camera's object.
GameManagerScript* findHub(World& w);

}  // namespace mw
