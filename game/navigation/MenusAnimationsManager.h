// The workshop carousel: the four workshops side by side on one backdrop. Keeps the
// current workshop index, moves the backdrop as the finger swipes, decides when a swipe
// changes the workshop, and raises one close and one open event per change.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/describe.h"
#include "engine/core/event.h"
#include "engine/core/routine.h"
#include "engine/render/material.h"

namespace mw {

class GameManagerScript;
enum class MessageState : int;
class Animator;
class ParticleSystem;
namespace ui {
class RectTransform;
class Button;
class Image;
}  // namespace ui

class MenusAnimationsManager : public Component {
  MW_COMPONENT(MenusAnimationsManager)
 public:
  MenusAnimationsManager();

  Ref<GameManagerScript> Sc_GameManager;
  Ref<ui::RectTransform> RT_UI;
  Ref<ui::RectTransform> autorizationVerificationPanel;
  std::vector<float> List_F_Destinations;
  Ref<ui::Button> hideButtonPictureCamera;
  float AnimationTime = 0.5f;
  Vec3 OriginPos{0, 0, 0};
  Vec3 LastPos{0, 0, 0};
  Vec3 TouchVector{0, 0, 0};
  float ScreenPercentageNeeded = 0.2f;
  int ActualWorkshop = 0;
  bool B_CanSwipe = false;
  bool B_StopSwipe = false;
  ObjRef T_Background3D;
  uint32_t PaintLayer;
  std::vector<Ref<ui::Image>> List_Im_ScreenMarkers;
  Color C_DesactivatedSMColor{1, 1, 1, 0.5f};
  Color C_ActivatedSMColor{1, 1, 1, 1};
  ObjRef G_SMParent;
  Ref<ui::Button> PreviousWorkShopButton;
  Ref<ui::Button> NextWorkShopButton;
  Event OpenMakeup, OpenGrimace, OpenHair, OpenPose, OpenSelfie;
  Event CloseMakeup, CloseGrimace, CloseHair, ClosePose, CloseSelfie;
  Ref<Animator> Animator_Store;

  // The two pull cords (MenusAnimationsManagerCords.cpp): their grab points and the bands
  // their handles follow the finger in, as fractions of the screen height.
  ObjRef PullReference;
  ObjRef PullReferenceBackground;
  float PullMaxHeight = 0.8f, PullMinHeight = 0.5f;
  float PullMaxHeightBackground = 0.8f, PullMinHeightBackground = 0.5f;
  // The random-grimace cord's animation: float "Blend" (tilt), trigger "React".
  Ref<Animator> RandomGrimaceAnimator;
  // The random-grimace cord's ratchet: the step the ratchet stands at (-20 is the top of
  // the screen) and whether the finger is in the lowest part of the screen.
  int curtainstep = -20;
  bool EndReached = false;
  // The background cord reached the bottom of its band.
  bool ReachEnd = false;

  // The lamp and the shower (MenusAnimationsManagerLampShower.cpp).
  // The shower handle that moves with the finger.
  Ref<ui::RectTransform> RT_Hair_Shower;
  // The lamp's light overlay; its "_TintColor" alpha is AlphaLight.
  MaterialPtr LightMaterial;
  float AlphaLight = 0;
  // Sparkle played when the hair is clean again.
  Ref<ParticleSystem> StarCleaning;
  // The shower's water; the first is played and stopped, and its forward is where the
  // wash spheres are thrown.
  std::vector<Ref<ParticleSystem>> List_Ps_ShowerFxs;
  // Full emission rate (particles per second) of each shower effect, same order.
  std::vector<int> List_I_MaxParticleNumber;
  // Grab point of the shower handle.
  ObjRef T_ShowerReference;
  ObjRef Prefab_WashSphere;
  ObjRef T_ActualWashSphere;    // where new wash spheres are placed
  ObjRef T_WashSphereContainer; // parent of the live wash spheres
  float F_ShowerForce = 300;
  float F_ShowerBlend = 0;      // the shower's tilt while it returns to rest
  float ShowerMaxHeight = 0.8f; // grab band, fractions of the screen height
  float ShowerMinHeight = 0.3f;
  // The shower's animation: float "Blend" (tilt), trigger "React".
  Ref<Animator> Animator_Hair_Shower;

  // The workshops' tools that slide in when their workshop opens and out when it closes.
  Ref<ui::RectTransform> RT_Makeup_Lamp, RT_Makeup_EraseAll, RT_Makeup_Erase, RT_Makeup_Brush, RT_Makeup_Table,
      RT_Grimace_EraseAll, RT_Grimace_Random, RT_Grimace_Help, RT_Grimace_Faces, RT_Hair_Paint, RT_Pose_Background,
      RT_Pose_Table;  // RT_Hair_Shower stands with the shower
  Ref<ui::Button> CloseLampButton;
  Ref<ui::Button> Bu_CloseSelfieButton;
  Ref<ui::Button> Bu_CloseHelpButton;
  // Interface units a tool slides away from its resting place.
  float AnimationDistance = 700;
  Ref<Animator> Animator_Makeup_Lamp, Animator_Makeup_EraseAll, Animator_Makeup_Erase, Animator_Makeup_Brush;
  Ref<Animator> Animator_Grimace_EraseAll, Animator_Grimace_Random, Animator_Grimace_Help;
  Ref<Animator> Animator_Pose_Ratio1, Animator_Pose_Ratio2, Animator_Pose_Ratio3, Animator_Pose_Background;
  // Fed to the character's "Move" blend: the idle sways in the makeup workshop.
  float F_StopBlend = 0;
  bool B_SelfieOn = false;

  void start() override;
  void update() override;
  void describe(Describer& d) override;

  void GoToWorkShop(int ID);
  void NextWorkshop();
  void PreviousWorkshop();
  // The end-of-shampoo reaction, once per shampooing: when no bubble is left on the
  // hair and a cap was put on it.
  void CheckCleaningReaction();

  // The lamp's on and off controls (CloseLampButton is the off one).
  void LightUp();
  void LightDown();
  // Completion of LightUp's rise: the light settles.
  void LightNormalize();

  bool isInitialising() const { return initialisation; }
  bool showerStarted() const { return B_ShowerStarted; }
  bool pullStarted() const { return PullStarted; }
  bool pullStartedBackground() const { return PullStartedBackground; }
  float fxTimer() const { return F_FxTimer; }
  // Wash spheres under their container.
  int washSphereCount() const;
  // How near the grab point (screen pixels) a press takes the shower.
  float showerReach() const;
  // How near its grab point (screen pixels) a press takes a pull cord: kPullReach pixels
  // of the reference layout.
  static constexpr float kPullReach = 100;
  float pullReach() const;
  // Pixels of the reference layout as screen pixels (the interface's scale).
  float screenPixels(float layoutPixels) const;

  // The selfie mode, the pose change and the photo editor (called by the pose workshop),
  // and the character's reset animation (a button of the scene).
  void OSelfie();
  void CSelfie();
  void NextPose();
  void OpenScreenshot();
  void CloseScreenshot();
  void ResetAnimation();
  // The rate-us outcome: rated, declined (counter 0, threshold +5), remind (counter 0).
  void OnAppRated(MessageState state);

  bool photoEditorOpen() const { return B_PhotoEditorOpen; }
  // Resting anchored positions of the two pull cords, recorded as the scene starts.
  Vec2 originCoordRand() const { return OriginCoordRand; }
  Vec2 originCoordBG() const { return OriginCoordBG; }
  // The resting place the slides bring a sliding tool back to, once recorded as the scene
  // starts (nullptr before, and for anything that does not slide): a layout that moves the
  // tool moves its resting place with it.
  Vec2* restingPlaceOf(const ui::RectTransform* tool);

 private:
  void SwipeDetection();
  void CheckChangeWorkshop();
  void OpenWorkShop();
  void CloseWorkShop();
  void backdropReturn();
  // Ends a tracked swipe that will see no release of its own: the painter's B_CanPaint
  // false, OriginPos and TouchVector zero.
  void dropTrackedSwipe();
  float backdropX() const;
  void setBackdropX(float x);
  // Places kept for the choreography, the cords, the lamp and the shower.
  void recordRestingPositionsAndAddListeners();
  void applyLampAlpha(float a);
  void cordsAndShowerInput();
  // Restarts a state machine in its entry state (its object off and on again).
  void ResetAnimator(Animator* a);

  // The pull cords.
  void pullInput();
  void PullInitialized();
  void PullInitializedBackground();
  Routine PullFollowFinger();
  Routine PullBackgroundFollowFinger();
  void pullRelease(bool act);
  void pullReleaseBackground(bool act);
  // Whether a hold of a cord (or the shower) can go on this frame: the finger still down,
  // swiping not switched off, the workshop unchanged.
  bool holdGoesOn(int workshop) const;
  // Puts `handle` so that its grab point `ref` sits at the finger's height inside the band
  // [minH, maxH] x screen height, and tilts `anim` by the finger's sideways offset. Shared
  // by the cords and the shower.
  void followHandle(ui::RectTransform* handle, GameObject* ref, float minH, float maxH, Animator* anim);

  // The lamp and the shower.
  void AlphaUpdate();
  void showerInput();
  void ShowerInitialized();
  Routine ShowerFollowFinger();
  void throwWashSphere();
  Routine DestroyShowerSphere(ObjRef sphere);
  void showerRelease();
  void setShowerRates(float factor);
  void BlendUpdate();
  void ShowerEnd();
  void WaitForFxToStop();

  // The choreography (MenusAnimationsManagerChoreography.cpp).
  struct Tool {
    Ref<ui::RectTransform> MenusAnimationsManager::*rect;
    Vec2 MenusAnimationsManager::*origin;
    Vec2 offset;  // in units of AnimationDistance
  };
  static const Tool kTools[13];
  void addChoreographyListeners();
  void slideIn(const Tool& t, const char* tag);
  void slideOut(const Tool& t, const char* tag);
  void OMakeup();
  void CMakeup();
  void OGrimace();
  void CMGrimace();
  void OHair();
  void CHair();
  void OPose();
  void CPose();
  void StopBlendUpdate();
  Routine CloseEyeReset();
  void describeChoreography(Describer& d);

  Vec2 OriginCoordRand{0, 0}, OriginCoordBG{0, 0};
  Vec2 OriginCoordLamp{0, 0}, OriginCoordSponge{0, 0}, OriginCoordMakeupEA{0, 0}, OriginCoordBrush{0, 0},
      OriginCoordMakeupT{0, 0}, OriginCoordGrimEA{0, 0}, OriginCoordHelp{0, 0}, OriginCoordFaces{0, 0},
      OriginCoordHairT{0, 0}, OriginCoordShower{0, 0}, OriginCoordPoseT{0, 0};
  // Between OpenScreenshot and CloseScreenshot: the backdrop's arrival leaves swiping off.
  bool B_PhotoEditorOpen = false;
  bool restingRecorded_ = false;
  bool initialisation = true;
  bool B_ShowerStarted = false;
  float F_FxTimer = 0;
  bool PullStarted = false;
  bool PullStartedBackground = false;
};

}  // namespace mw
