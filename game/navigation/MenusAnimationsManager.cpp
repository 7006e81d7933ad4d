#include "game/navigation/MenusAnimationsManager.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/tween.h"
#include "engine/core/world.h"
#include "engine/physics/physics_system.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/core/GameManagerScript.h"
#include "game/face/NewGrimaceSystem.h"
#include "game/makeup_hair/HairSystemScript.h"
#include "game/makeup_hair/TexturePainter.h"
#include "game/navigation/RateUs.h"

namespace mw {

namespace {
// Shared by all tweens that move the backdrop, so one killTag stops whichever is running and two
// never pull at it together.
const char* kMoveTag = "MoveBackground3D";
bool isZero(const Vec3& v) { return v.x == 0 && v.y == 0 && v.z == 0; }
}  // namespace

// Bit 10 alone, the same mask as TexturePainter's default, so the brush and the swipe agree on
// what counts as paintable.
MenusAnimationsManager::MenusAnimationsManager() : PaintLayer(1u << 10) {}

float MenusAnimationsManager::backdropX() const {
  return T_Background3D ? T_Background3D->transform().position().x : 0.f;
}
// Only x changes; the backdrop keeps its height and depth. Without a backdrop this does nothing
// and backdropX reads 0.
void MenusAnimationsManager::setBackdropX(float x) {
  if (!T_Background3D) return;
  Vec3 p = T_Background3D->transform().position();
  p.x = x;
  T_Background3D->transform().setPosition(p);
}

void MenusAnimationsManager::start() {
  World& w = world();
  // the rate-us panel's back-reference
  if (Sc_GameManager && Sc_GameManager->Sc_RateUs) Sc_GameManager->Sc_RateUs->Sc_AnimationManager = this;
  // the pull cord's store animation
  if (GameObject* store = w.find("storeBg")) Animator_Store = store->getComponent<Animator>();
  // the interface canvas; the hub on this object
  if (Sc_GameManager && Sc_GameManager->UI) RT_UI = Sc_GameManager->UI->getComponent<ui::RectTransform>();
  // The steps above use the hub wired in the scene; from here on it is the one on this same
  // object.
  Sc_GameManager = getComponent<GameManagerScript>();
  // the carousel may be swiped
  B_CanSwipe = true;
  // where the panels rest, and the buttons' listeners
  recordRestingPositionsAndAddListeners();
  // the picture camera's button asks for the permission first
  if (hideButtonPictureCamera) {
    // The handler holds its own copy of the reference, so changing the field later does not change
    // which panel the button opens.
    Ref<ui::RectTransform> panel = autorizationVerificationPanel;
    hideButtonPictureCamera->onClick.add([panel] {
      if (panel) panel->gameObject()->setActive(true);
    }, "autorizationVerificationPanel.SetActive(true)");
  }
  // the makeup workshop opens; there is nothing before it
  OpenMakeup.invoke();
  if (PreviousWorkShopButton) PreviousWorkShopButton->gameObject()->setActive(false);
  // the other workshops' tools are put away
  CloseHair.invoke();
  // Closing goes through the events, so the listeners put their tools away themselves. The
  // listeners of step 5 have to be in place before this, and initialisation stays true until the
  // end so that they can tell this from a real change.
  CloseGrimace.invoke();
  ClosePose.invoke();
  // the backdrop stands at the current workshop at once
  if (ActualWorkshop >= 0 && size_t(ActualWorkshop) < List_F_Destinations.size())
    setBackdropX(List_F_Destinations[size_t(ActualWorkshop)]);
  // the makeup lamp starts off
  applyLampAlpha(0);
  // from now on, opening a workshop plays its effects
  initialisation = false;
}

// Steps 3 to 5 of the frame: the grimace cord, the background cord, the shower.
void MenusAnimationsManager::cordsAndShowerInput() {
  pullInput();
  showerInput();
}

void MenusAnimationsManager::update() {
  if (!B_CanSwipe) {
    // No input is read now, so a tracked swipe will never see its release: it ends here.
    dropTrackedSwipe();
    return;
  }
  SwipeDetection();
  cordsAndShowerInput();
}

// Brings the backdrop home from wherever the finger left it. The running move is killed first;
// with an index outside the list the backdrop then stays where it is.
void MenusAnimationsManager::backdropReturn() {
  TweenSystem& tw = world().sys<TweenSystem>();
  tw.killTag(kMoveTag);
  if (ActualWorkshop < 0 || size_t(ActualWorkshop) >= List_F_Destinations.size()) return;
  float to = List_F_Destinations[size_t(ActualWorkshop)];
  tw.value(backdropX(), to, AnimationTime, [this](float x) { setBackdropX(x); })
      .setTag(kMoveTag)
      .setOwner(this);
}

void MenusAnimationsManager::SwipeDetection() {
  Input& in = world().input();
  Vec3 pointer = in.pointerPosition();
  // The clamp keeps w a valid index into the four destinations even when ActualWorkshop is not.
  // With fewer than four there is nothing to swipe between, and the method leaves.
  size_t w = size_t(std::clamp(ActualWorkshop, 0, 3));
  if (List_F_Destinations.size() < 4) return;
  const std::vector<float>& D = List_F_Destinations;

  if (B_StopSwipe) {
    // Happens once per hold: dropTrackedSwipe zeroes OriginPos, so the next frame fails this test
    // and the return is not restarted.
    if (!approxEqual(backdropX(), D[w]) && !isZero(OriginPos)) {
      backdropReturn();
      dropTrackedSwipe();
    }
    // The release only lifts the block. The method leaves right after, so the same release cannot
    // count as the end of a swipe.
    if (in.pointerUp()) {
      B_StopSwipe = false;
      dropTrackedSwipe();
    }
    return;
  }

  TexturePainter* painter = Sc_GameManager ? Sc_GameManager->PainterManager.get() : nullptr;
  // a press off the paint layer starts tracking
  bool hitsPaint = false;
  // A press that lands on the paint layer belongs to the brush. The ray is cast every frame, but
  // its result matters only in the frame of the press.
  if (Camera* cam = Camera::main(world())) {
    RaycastHit hit;
    hitsPaint = world().sys<PhysicsSystem>().raycast(cam->screenPointToRay(pointer), hit, INFINITY, PaintLayer);
  }
  bool mouthBusy = false;
  if (Sc_GameManager && Sc_GameManager->Sc_NewGrimaceSystem)
    mouthBusy = !isZero(Sc_GameManager->Sc_NewGrimaceSystem->V3_StartPos);
  bool panelUp = autorizationVerificationPanel &&
                 autorizationVerificationPanel->gameObject()->activeInHierarchy();
  // All four must hold in the frame of the press. A finger that goes down on the face and then
  // slides off it never becomes a swipe.
  if (!hitsPaint && in.pointerDown() && !mouthBusy && !panelUp) {
    OriginPos = pointer;
    // Despite its name, true stops the painter, so a swipe that crosses the face leaves no paint.
    if (painter) painter->B_CanPaint = true;
  }

  // the backdrop follows the finger where that direction is allowed
  if (!isZero(OriginPos)) {
    float dx = pointer.x - OriginPos.x;
    // The first workshop can only be pulled left and the last only right. This also guards the
    // index below: for w = 0 an unsigned w - 1 would wrap round, and for w = 3 w + 1 would pass
    // the last destination.
    bool allowed = (w == 1 || w == 2) || (w == 0 && dx < 0) || (w == 3 && dx > 0);
    if (allowed) {
      world().sys<TweenSystem>().killTag(kMoveTag);
      size_t n = dx < 0 ? w + 1 : w - 1;
      float d = glm::length(Vec2(pointer) - Vec2(OriginPos));
      float W = float(world().screenWidth());
      // Only a hint of the move. With destinations 0 and -10, the default 0.2 and a finger that
      // has gone half the screen width, x = 0 + 0.5 × 0.2 × (-10) × 0.5 = -0.5. The distance is
      // the full length of the drag, its vertical part included.
      setBackdropX(D[w] + 0.5f * ScreenPercentageNeeded * (D[n] - D[w]) * d / W);
    } else if (!approxEqual(backdropX(), D[w]) && world().sys<TweenSystem>().countTag(kMoveTag) == 0) {
      // Restarted every frame, the return would never move: a tween first moves in the
      // frame after the one it is made in. One return at a time brings the backdrop home.
      backdropReturn();
    }
  }

  // the end of a swipe
  if (!isZero(OriginPos) && in.pointerUp()) {
    LastPos = pointer;
    TouchVector = LastPos - OriginPos;
    if (painter) painter->B_CanPaint = false;
    float W = float(world().screenWidth());
    float dist = glm::length(LastPos - OriginPos);
    // On a screen 1000 wide the drag must be longer than 200 and more sideways than upright: (250,
    // 100) is about 269 long and changes the workshop, while (150, 180) is about 234 long but
    // mostly vertical, so the backdrop goes back.
    if (dist > ScreenPercentageNeeded * W && std::fabs(TouchVector.x) > std::fabs(TouchVector.y))
      CheckChangeWorkshop();
    else
      backdropReturn();
    OriginPos = TouchVector = Vec3(0);
  }
}

// A finger moving left brings in the next workshop, one moving right the previous. At either end
// the method leaves before any event is raised, so the current workshop is not closed with nothing
// to replace it.
void MenusAnimationsManager::CheckChangeWorkshop() {
  int step;
  if (TouchVector.x < 0) {
    if (ActualWorkshop == 3) return;
    step = 1;
  } else {
    if (ActualWorkshop == 0) return;
    step = -1;
  }
  CloseWorkShop();
  ActualWorkshop += step;
  OpenWorkShop();
}

void MenusAnimationsManager::GoToWorkShop(int ID) {
  // Asking for the current workshop raises no events, so its tools do not slide out and in again.
  if (ID == ActualWorkshop) return;
  // Every other part reads the index to act in its own workshop: a bad one is refused
  // before anything closes, so the current workshop stays open and whole.
  if (ID < 0 || ID > 3) {
    Log::write("Incorrect opening Event");
    return;
  }
  CloseWorkShop();
  ActualWorkshop = ID;
  OpenWorkShop();
  dropTrackedSwipe();
}

void MenusAnimationsManager::dropTrackedSwipe() {
  // The painter waits while a swipe is tracked; a swipe that ends without its own release
  // (a grab, a button that changes the workshop, swiping turned off) must not leave the
  // brush blocked.
  if (!isZero(OriginPos))
    if (TexturePainter* painter = Sc_GameManager ? Sc_GameManager->PainterManager.get() : nullptr)
      painter->B_CanPaint = false;
  OriginPos = TouchVector = Vec3(0);
}

void MenusAnimationsManager::NextWorkshop() {
  // Stops at the last workshop instead of wrapping to the first; PreviousWorkshop stops at the
  // first in the same way.
  if (ActualWorkshop <= 2) GoToWorkShop(ActualWorkshop + 1);
}
void MenusAnimationsManager::PreviousWorkshop() {
  if (ActualWorkshop > 0) GoToWorkShop(ActualWorkshop - 1);
}

// Expects ActualWorkshop to hold the new index already. The open event comes last, so its
// listeners find the markers, the arrows and the backdrop's tween set for the new workshop.
void MenusAnimationsManager::OpenWorkShop() {
  TweenSystem& tw = world().sys<TweenSystem>();
  // a move still running stops, and no swipe until this one ends
  tw.killTag(kMoveTag);
  // Swiping stays off until the backdrop arrives. As update then skips SwipeDetection, the finger
  // cannot kill this tween, whose completion is what turns swiping on again.
  B_CanSwipe = false;
  // the backdrop glides to the workshop
  if (ActualWorkshop >= 0 && size_t(ActualWorkshop) < List_F_Destinations.size()) {
    tw.value(backdropX(), List_F_Destinations[size_t(ActualWorkshop)], AnimationTime,
             [this](float x) { setBackdropX(x); })
        .setTag(kMoveTag)
        .setOwner(this)
        // The photo editor may have opened while the backdrop was still moving: it keeps
        // the carousel still until it closes.
        .setOnComplete([this] { if (!B_PhotoEditorOpen) B_CanSwipe = true; });
  } else {
    B_CanSwipe = true;  // nowhere to move to; never leave the carousel stuck
  }
  // markers
  for (auto& m : List_Im_ScreenMarkers) {
    // All markers are dimmed and halved before the current one is lit, so the index of the
    // workshop just left is not needed.
    if (!m) continue;
    m->color = C_DesactivatedSMColor;
    m->gameObject()->transform().setLocalScale(Vec3(0.5f));
  }
  if (ActualWorkshop >= 0 && size_t(ActualWorkshop) < List_Im_ScreenMarkers.size())
    if (auto& m = List_Im_ScreenMarkers[size_t(ActualWorkshop)]) {
      m->color = C_ActivatedSMColor;
      m->gameObject()->transform().setLocalScale(Vec3(1));
    }
  // arrows
  if (PreviousWorkShopButton) PreviousWorkShopButton->gameObject()->setActive(ActualWorkshop != 0);
  // With the line above, each end of the carousel hides the arrow that would lead past it.
  if (NextWorkShopButton) NextWorkShopButton->gameObject()->setActive(ActualWorkshop != 3);
  // the workshop's tools come in, the others' go
  switch (ActualWorkshop) {
    case 0: OpenMakeup.invoke(); break;
    case 1: OpenGrimace.invoke(); break;
    case 2: OpenHair.invoke(); break;
    case 3: OpenPose.invoke(); break;
    default: Log::write("Incorrect opening Event"); break;
  }
}

// Chooses the event by ActualWorkshop, so it has to run before the index changes; afterwards it
// would close the workshop about to open.
void MenusAnimationsManager::CloseWorkShop() {
  switch (ActualWorkshop) {
    case 0: CloseMakeup.invoke(); break;
    case 1: CloseGrimace.invoke(); break;
    case 2: CloseHair.invoke(); break;
    case 3: ClosePose.invoke(); break;
    default: Log::write("Incorrect closing Event"); break;
  }
}

void MenusAnimationsManager::CheckCleaningReaction() {
  GameManagerScript* hub = Sc_GameManager.get();
  HairSystemScript* hair = hub ? hub->Sc_HairSystem.get() : nullptr;
  if (!hair || !hair->HeadParent) return;
  // With 4 children at the start and a cap of 52 bubbles the count is 56, and the reaction waits
  // until it is back to 4. B_NeedShower is needed as well, because a head that was never shampooed
  // has the same low count.
  if (hair->HeadParent->transform().childCount() <= hair->I_InitialHeadChildren && hair->B_NeedShower) {
    if (Animator* a = hub->Tobrik_anim.get()) {
      a->Play("tobrik_idle", 0, 0);
      a->SetTrigger("ShampooOver");
    }
    // Cleared here and set again by the next cap, so further checks on a clean head do not replay
    // the sparkle.
    hair->B_NeedShower = false;
    if (StarCleaning) StarCleaning->play();
  }
}

void MenusAnimationsManager::describe(Describer& d) {
  d.field("Sc_GameManager", Sc_GameManager).field("RT_UI", RT_UI);
  d.field("autorizationVerificationPanel", autorizationVerificationPanel);
  d.field("List_F_Destinations", List_F_Destinations).field("hideButtonPictureCamera", hideButtonPictureCamera);
  d.field("AnimationTime", AnimationTime).field("OriginPos", OriginPos).field("LastPos", LastPos);
  d.field("TouchVector", TouchVector).field("ScreenPercentageNeeded", ScreenPercentageNeeded);
  d.field("ActualWorkshop", ActualWorkshop).field("B_CanSwipe", B_CanSwipe).field("B_StopSwipe", B_StopSwipe);
  d.field("T_Background3D", T_Background3D).field("PaintLayer", PaintLayer);
  d.field("List_Im_ScreenMarkers", List_Im_ScreenMarkers);
  d.field("C_DesactivatedSMColor", C_DesactivatedSMColor).field("C_ActivatedSMColor", C_ActivatedSMColor);
  d.field("G_SMParent", G_SMParent).field("PreviousWorkShopButton", PreviousWorkShopButton);
  d.field("NextWorkShopButton", NextWorkShopButton).field("Animator_Store", Animator_Store);
  d.field("RT_Hair_Shower", RT_Hair_Shower);
  d.readOnly("LightMaterial", [this] { return LightMaterial ? Json(LightMaterial->name) : Json(); });
  d.field("AlphaLight", AlphaLight).field("StarCleaning", StarCleaning);
  d.field("List_Ps_ShowerFxs", List_Ps_ShowerFxs).field("List_I_MaxParticleNumber", List_I_MaxParticleNumber);
  d.readOnly("B_ShowerStarted", [this] { return Json(B_ShowerStarted); });
  d.field("T_ShowerReference", T_ShowerReference).field("Prefab_WashSphere", Prefab_WashSphere);
  d.field("T_ActualWashSphere", T_ActualWashSphere).field("T_WashSphereContainer", T_WashSphereContainer);
  d.field("F_ShowerForce", F_ShowerForce).field("F_ShowerBlend", F_ShowerBlend);
  d.field("ShowerMaxHeight", ShowerMaxHeight).field("ShowerMinHeight", ShowerMinHeight);
  d.readOnly("F_FxTimer", [this] { return Json(F_FxTimer); });
  d.field("Animator_Hair_Shower", Animator_Hair_Shower);
  d.field("PullReference", PullReference).field("PullReferenceBackground", PullReferenceBackground);
  d.readOnly("PullStarted", [this] { return Json(PullStarted); });
  d.readOnly("PullStartedBackground", [this] { return Json(PullStartedBackground); });
  d.field("PullMaxHeight", PullMaxHeight).field("PullMinHeight", PullMinHeight);
  d.field("PullMaxHeightBackground", PullMaxHeightBackground).field("PullMinHeightBackground", PullMinHeightBackground);
  d.field("RandomGrimaceAnimator", RandomGrimaceAnimator);
  d.field("curtainstep", curtainstep).field("EndReached", EndReached).field("ReachEnd", ReachEnd);
  d.readOnly("washSpheres", [this] { return Json(washSphereCount()); });
  d.field("initialisation", initialisation);
  struct E { const char* n; Event* e; };
  for (E e : {E{"OpenMakeup", &OpenMakeup}, E{"OpenGrimace", &OpenGrimace}, E{"OpenHair", &OpenHair},
              E{"OpenPose", &OpenPose}, E{"OpenSelfie", &OpenSelfie}, E{"CloseMakeup", &CloseMakeup},
              E{"CloseGrimace", &CloseGrimace}, E{"CloseHair", &CloseHair}, E{"ClosePose", &ClosePose},
              E{"CloseSelfie", &CloseSelfie}}) {
    Event* ev = e.e;
    d.readOnly(e.n, [ev] { return Json(ev->listenerNames()); });
  }
  describeChoreography(d);
  d.op("GoToWorkShop", this, &MenusAnimationsManager::GoToWorkShop);
  d.op("OnAppRated", 1, [this](const Json& a) {
    if (!a.empty() && a[0].is_number_integer()) OnAppRated(MessageState(a[0].get<int>()));
  });
  d.op("NextWorkshop", this, &MenusAnimationsManager::NextWorkshop);
  d.op("PreviousWorkshop", this, &MenusAnimationsManager::PreviousWorkshop);
  d.op("CheckCleaningReaction", this, &MenusAnimationsManager::CheckCleaningReaction);
  d.op("LightUp", this, &MenusAnimationsManager::LightUp);
  d.op("LightDown", this, &MenusAnimationsManager::LightDown);
  d.op("LightNormalize", this, &MenusAnimationsManager::LightNormalize);
}

void MenusAnimationsManager::OnAppRated(MessageState state) {
  ApplyRateOutcome(state);
  // The desktop and the headless runs have no native rate dialog whose completion this
  // would unregister from.
}

}  // namespace mw
