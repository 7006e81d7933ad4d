// The two pull cords of the workshop navigation. In the grimace workshop the child pulls
// the random-grimace cord down, a ratchet clicks on the way, and a release near the bottom
// throws a random grimace; in the pose workshop the background cord drops the blind and
// shows the next background. Both handles follow the finger inside their band, tilt with
// the sideways drag and spring back elastically when let go.
#include <cmath>

#include "engine/anim/animator.h"
#include "engine/core/tween.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_camera.h"
#include "engine/ui/ui_system.h"
#include "game/core/GameManagerScript.h"
#include "game/navigation/MenusAnimationsManager.h"
#include "game/photo/BackgroundScript.h"
#include "game/sound/SoundManager.h"

namespace mw {

namespace {
const char* kResetPull = "ResetPull";
const char* kResetPullBackground = "ResetPullBackground";
// A press this close to a grab point (screen pixels, x and y) takes the cord.
// Pixels of sideways drag for a full tilt.
constexpr float kBlendPixels = 300;
// The ratchet's step, and the step value under which the lowest part of the screen lies.
constexpr float kStep = 0.05f;
constexpr float kBottom = -0.176f;
// Spring-back speeds, interface units per second of anchored height.
constexpr float kGrimaceReturnSpeed = 1200;
constexpr float kBackgroundReturnSpeed = 200;
constexpr float kReturnAmplitude = 0.9f;

SoundManager* sound() { return SoundManager::instance.get(); }
}  // namespace

void MenusAnimationsManager::followHandle(ui::RectTransform* handle, GameObject* ref, float minH, float maxH,
                                          Animator* anim) {
  World& w = world();
  Input& in = w.input();
  Camera* uiCam = Sc_GameManager ? Sc_GameManager->UICamera.get() : nullptr;
  ui::RectTransform* root = RT_UI.get();
  Vec3 pointer = in.pointerPosition();
  // the finger's height, held inside the band
  float H = float(w.screenHeight());
  Vec2 screen(pointer.x, pointer.y);
  if (pointer.y < minH * H) screen = Vec2(0, minH * H);
  else if (pointer.y > maxH * H) screen = Vec2(0, maxH * H);
  Vec2 local;
  if (root && handle && ref && ui::UiSystem::screenPointToLocalPointInRectangle(root, screen, uiCam, local)) {
    Transform& ht = handle->transform();
    float b = ht.position().y - ref->transform().position().y;
    Vec3 target = root->transform().transformPoint(Vec3(local, 0));
    Vec3 hp = ht.position();
    hp.y = b + target.y;
    ht.setPosition(hp);
  }
  // the tilt, against the grab point as it hangs untilted: the tilt itself swings the
  // grab point towards the finger and would otherwise eat into its own measure
  if (anim && ref) {
    Vec3 refWorld = ref->transform().position();
    if (handle) {
      Transform& ht = handle->transform();
      refWorld = ht.position() + glm::inverse(ht.rotation()) * (refWorld - ht.position());
    }
    Vec2 refScreen = ui::worldToScreen(uiCam, refWorld);
    anim->SetFloat("Blend", (pointer.x - refScreen.x) / kBlendPixels);
  }
}

bool MenusAnimationsManager::holdGoesOn(int workshop) const {
  const Input& in = world().input();
  return (in.pointerHeld() || in.pointerDown()) && B_CanSwipe && ActualWorkshop == workshop;
}

float MenusAnimationsManager::screenPixels(float layoutPixels) const {
  ui::Canvas* canvas = RT_UI ? ui::Canvas::rootOf(RT_UI->gameObject()) : nullptr;
  return layoutPixels * (canvas ? canvas->scaleFactor() : 1.f);
}

float MenusAnimationsManager::pullReach() const { return screenPixels(kPullReach); }

void MenusAnimationsManager::pullInput() {
  Input& in = world().input();
  Camera* uiCam = Sc_GameManager ? Sc_GameManager->UICamera.get() : nullptr;
  // A press the interface claimed for another control (an arrow, a pose button) is not
  // the cord's, however near its grab point it began.
  auto nearGrab = [&](const ObjRef& ref, ui::RectTransform* cord) {
    if (!ref) return false;
    GameObject* owner = in.pointerOwner();
    if (in.pointerClaimed() && !(owner && cord && owner->transform().isChildOf(cord->transform()))) return false;
    Vec2 grab = ui::worldToScreen(uiCam, ref->transform().position());
    Vec3 p = in.pointerPosition();
    return glm::length(Vec2(p) - grab) <= pullReach();
  };
  // Step 3: the random-grimace cord.
  if (ActualWorkshop == 1 && in.pointerDown() && !PullStarted && nearGrab(PullReference, RT_Grimace_Random.get())) {
    PullInitialized();
    B_StopSwipe = true;
  }
  if (in.pointerUp() && PullStarted) pullRelease(true);
  // Step 4: the background cord.
  if (ActualWorkshop == 3 && in.pointerDown() && !PullStartedBackground && nearGrab(PullReferenceBackground, RT_Pose_Background.get())) {
    if (SoundManager* s = sound()) s->PlayBackgroundOneShot(0);
    PullInitializedBackground();
    B_StopSwipe = true;
  }
  if (in.pointerUp() && PullStartedBackground) pullReleaseBackground(true);
}

void MenusAnimationsManager::PullInitialized() {
  world().sys<TweenSystem>().killTag(kResetPull);
  ResetAnimator(RandomGrimaceAnimator.get());
  PullStarted = true;
  startRoutine(this, PullFollowFinger());
}

void MenusAnimationsManager::PullInitializedBackground() {
  world().sys<TweenSystem>().killTag(kResetPullBackground);
  ResetAnimator(Animator_Pose_Background.get());
  PullStartedBackground = true;
  startRoutine(this, PullBackgroundFollowFinger());
}

Routine MenusAnimationsManager::PullFollowFinger() {
  curtainstep = -20;
  EndReached = false;
  while (PullStarted) {
    // A release that the per-frame input never read (swiping switched off meanwhile, the
    // workshop changed under the finger) ends the hold: the handle springs back and
    // nothing is thrown.
    if (!holdGoesOn(1)) {
      pullRelease(false);
      B_StopSwipe = false;  // that release will not come to lift it either
      co_return;
    }
    World& w = world();
    float H = float(w.screenHeight());
    float y = w.input().pointerPosition().y;
    followHandle(RT_Grimace_Random.get(), PullReference.get(), PullMinHeight, PullMaxHeight,
                 RandomGrimaceAnimator.get());
    if (y < PullMinHeight * H && !EndReached) {
      if (SoundManager* s = sound()) s->PlayStoreSound(kBottom);
      EndReached = true;
    }
    // The ratchet walks one step a frame towards the finger's height.
    float st = float(curtainstep) * kStep + y / H;
    if (std::fabs(st) > kStep) {
      curtainstep += st > 0 ? -1 : 1;
      float p = float(curtainstep) * kStep;
      if (EndReached) {
        if (p < kBottom) EndReached = false;
      } else if (p > kBottom) {
        EndReached = true;
      } else if (SoundManager* s = sound()) {
        s->PlayStoreSound(p);
      }
    }
    // Once a frame, before the frame is drawn, so the handle is drawn under the finger.
    co_await WaitNextFrame{};
  }
}

Routine MenusAnimationsManager::PullBackgroundFollowFinger() {
  ReachEnd = false;
  while (PullStartedBackground) {
    if (!holdGoesOn(3)) {
      pullReleaseBackground(false);
      B_StopSwipe = false;
      co_return;
    }
    World& w = world();
    float H = float(w.screenHeight());
    float y = w.input().pointerPosition().y;
    followHandle(RT_Pose_Background.get(), PullReferenceBackground.get(), PullMinHeightBackground,
                 PullMaxHeightBackground, Animator_Pose_Background.get());
    if (y < PullMinHeightBackground * H && !ReachEnd) {
      ReachEnd = true;
      if (SoundManager* s = sound()) s->PlayBackgroundOneShot(1);
    } else if (y > PullMaxHeightBackground * H) {
      ReachEnd = false;
    }
    co_await WaitNextFrame{};
  }
}

namespace {
// The elastic spring-back of a handle to its resting anchored place.
void springBack(MenusAnimationsManager* self, ui::RectTransform* rt, Vec2 origin, float speed, const char* tag) {
  if (!rt) return;
  Ref<ui::RectTransform> r = rt;
  float seconds = std::fabs(rt->anchoredPosition().y) / speed;
  self->world()
      .sys<TweenSystem>()
      .property(rt->gameObject(), [r] { return r ? r->anchoredPosition() : Vec2(0); },
                [r](Vec2 p) { if (r) r->setAnchoredPosition(p); }, origin, seconds)
      .setEaseOutElastic(kReturnAmplitude)
      .setTag(tag)
      .setOwner(self);
}
}  // namespace

void MenusAnimationsManager::pullRelease(bool act) {
  PullStarted = false;
  if (Animator* a = RandomGrimaceAnimator.get()) {
    a->SetTrigger("React");
    a->SetFloat("Blend", 0);
  }
  springBack(this, RT_Grimace_Random.get(), OriginCoordRand, kGrimaceReturnSpeed, kResetPull);
  if (!act) return;
  float H = float(world().screenHeight());
  if (world().input().pointerPosition().y < PullMinHeight * H * 1.1f) {
    if (Sc_GameManager) Sc_GameManager->SetRandomPose();
    if (SoundManager* s = sound()) s->PlayStoreSound(1);
  }
}

void MenusAnimationsManager::pullReleaseBackground(bool act) {
  PullStartedBackground = false;
  if (Animator* a = Animator_Pose_Background.get()) {
    a->SetTrigger("React");
    a->SetFloat("Blend", 0);
  }
  springBack(this, RT_Pose_Background.get(), OriginCoordBG, kBackgroundReturnSpeed, kResetPullBackground);
  if (!act) return;
  float H = float(world().screenHeight());
  if (world().input().pointerPosition().y < PullMinHeightBackground * H) {
    GameObject* holder = Sc_GameManager ? Sc_GameManager->Sc_BackgroundScript.get() : nullptr;
    if (BackgroundScript* bg = holder ? holder->getComponent<BackgroundScript>() : nullptr) bg->NextBackground();
    if (SoundManager* s = sound()) s->PlayBackgroundOneShot(2);
    if (Animator* store = Animator_Store.get()) store->SetTrigger("use");
  }
}

}  // namespace mw
