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
  float fxTimer() const { return F_FxTimer; }
  // Wash spheres under their container.
  int washSphereCount() const;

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

  bool initialisation = true;
  bool B_ShowerStarted = false;
  float F_FxTimer = 0;
};

}  // namespace mw
