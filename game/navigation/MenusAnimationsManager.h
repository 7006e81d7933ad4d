// The workshop carousel: the four workshops side by side on one backdrop. Keeps the
// current workshop index, moves the backdrop as the finger swipes, decides when a swipe
// changes the workshop, and raises one close and one open event per change.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/describe.h"
#include "engine/core/event.h"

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
  // Sparkle played when the hair is clean again.
  Ref<ParticleSystem> StarCleaning;

  void start() override;
  void update() override;
  void describe(Describer& d) override;

  void GoToWorkShop(int ID);
  void NextWorkshop();
  void PreviousWorkshop();
  // The end-of-shampoo reaction, once per shampooing: when no bubble is left on the
  // hair and a cap was put on it.
  void CheckCleaningReaction();

  bool isInitialising() const { return initialisation; }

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

  bool initialisation = true;
};

}  // namespace mw
