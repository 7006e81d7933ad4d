// The makeup lamp and the hair workshop's shower, two props of the workshop navigation.
// The lamp fades a light overlay up, lets it settle and fades it out. The shower is
// grabbed near its grab point, follows the finger's height inside its band, tilts with
// the horizontal drag, sprays and throws a wash sphere every fourth frame while held;
// let go, the spray thins out, the eyes open again and the clean hair gets its reaction.
#include <cmath>

#include "engine/anim/animator.h"
#include "engine/core/tween.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_camera.h"
#include "engine/ui/ui_system.h"
#include "game/core/GameManagerScript.h"
#include "game/face/EyeControllerScript.h"
#include "game/navigation/MenusAnimationsManager.h"
#include "game/sound/SoundManager.h"

namespace mw {

namespace {
const char* kAlphaUp = "AlphaUp";
const char* kAlphaDown = "AlphaDown";
const char* kResetShower = "ResetShower";
// A press this close to the grab point (x and y) takes the shower: pixels of the
// interface's reference layout, so the reach keeps to the handle's size on every screen
// (100 screen pixels on a small phone reached past the handle onto the arrow below it).
constexpr float kShowerReach = 100;
// Pixels of horizontal drag for a full tilt.
constexpr float kBlendPixels = 300;
constexpr int kFramesPerSphere = 4;
constexpr float kSphereLife = 1;
constexpr float kEndWait = 0.75f;

SoundManager* sound() { return SoundManager::instance.get(); }
Animator* characterAnimator(GameManagerScript* hub) { return hub ? hub->Tobrik_anim.get() : nullptr; }
}  // namespace

// ---------------------------------------------------------------- the lamp

void MenusAnimationsManager::applyLampAlpha(float a) {
  AlphaLight = a;
  AlphaUpdate();
}

void MenusAnimationsManager::AlphaUpdate() {
  if (LightMaterial) LightMaterial->setColor("_TintColor", Color(1, 1, 1, AlphaLight));
}

void MenusAnimationsManager::LightUp() {
  if (SoundManager* s = sound()) s->PlayLight();
  TweenSystem& tw = world().sys<TweenSystem>();
  tw.killTag(kAlphaDown);
  tw.value(AlphaLight, 0.5f, 0.35f, [this](float a) { AlphaLight = a; })
      .setOnUpdate([this] { AlphaUpdate(); })
      .setTag(kAlphaUp)
      .setOwner(this)
      .setOnComplete([this] { LightNormalize(); });
  if (Animator* a = characterAnimator(Sc_GameManager.get())) {
    a->Play("tobrik_idle", 0, 0);
    a->SetTrigger("Lamp");
  }
}

void MenusAnimationsManager::LightNormalize() {
  world().sys<TweenSystem>()
      .value(AlphaLight, 0.2f, 0.5f, [this](float a) { AlphaLight = a; })
      .setOnUpdate([this] { AlphaUpdate(); })
      .setTag(kAlphaUp)
      .setOwner(this);
}

void MenusAnimationsManager::LightDown() {
  if (SoundManager* s = sound()) s->StopLight();
  TweenSystem& tw = world().sys<TweenSystem>();
  tw.killTag(kAlphaUp);  // the rise and the settling alike
  tw.value(AlphaLight, 0.f, 0.5f, [this](float a) { AlphaLight = a; })
      .setOnUpdate([this] { AlphaUpdate(); })
      .setTag(kAlphaDown)
      .setOwner(this);
}

// ---------------------------------------------------------------- the shower

int MenusAnimationsManager::washSphereCount() const {
  return T_WashSphereContainer ? T_WashSphereContainer->transform().childCount() : 0;
}

float MenusAnimationsManager::showerReach() const { return screenPixels(kShowerReach); }

void MenusAnimationsManager::showerInput() {
  Input& in = world().input();
  Camera* uiCam = Sc_GameManager ? Sc_GameManager->UICamera.get() : nullptr;
  // A press the interface claimed for another control (an arrow, a bottle) is not the
  // shower's, however near the grab point it began.
  GameObject* handle = RT_Hair_Shower ? RT_Hair_Shower->gameObject() : nullptr;
  bool otherControl =
      in.pointerClaimed() && !(in.pointerOwner() && handle && in.pointerOwner()->transform().isChildOf(handle->transform()));
  if (ActualWorkshop == 2 && in.pointerDown() && !B_ShowerStarted && T_ShowerReference && !otherControl) {
    Vec2 grab = ui::worldToScreen(uiCam, T_ShowerReference->transform().position());
    Vec3 p = in.pointerPosition();
    if (glm::length(Vec2(p) - grab) <= showerReach()) {
      ShowerInitialized();
      B_StopSwipe = true;
      if (SoundManager* s = sound()) s->PlayShowerSound();
    }
  }
  if (in.pointerUp() && B_ShowerStarted) showerRelease();
}

void MenusAnimationsManager::setShowerRates(float factor) {
  for (size_t i = 0; i < List_Ps_ShowerFxs.size(); ++i) {
    ParticleSystem* fx = List_Ps_ShowerFxs[i].get();
    if (!fx) continue;
    float full = i < List_I_MaxParticleNumber.size() ? float(List_I_MaxParticleNumber[i]) : 0.f;
    fx->setEmissionRate(factor * full);
  }
}

void MenusAnimationsManager::ShowerInitialized() {
  TweenSystem& tw = world().sys<TweenSystem>();
  // an unfinished fade and end wait of an earlier shower are dropped
  tw.killTag(kResetShower);
  // the shower's animator from its start; the shower is on
  ResetAnimator(Animator_Hair_Shower.get());
  B_ShowerStarted = true;
  // the spray starts at its full rate
  if (!List_Ps_ShowerFxs.empty() && List_Ps_ShowerFxs[0]) List_Ps_ShowerFxs[0]->play();
  setShowerRates(1);
  // the handle follows the finger
  startRoutine(this, ShowerFollowFinger());
  // the character enjoys the shower from its idle pose
  if (Animator* a = characterAnimator(Sc_GameManager.get())) {
    a->Play("tobrik_idle", 0, 0);
    a->SetTrigger("Shower");
  }
  // A blink's scheduled reopening would clear EyesClosed under the water: it goes.
  if (EyeControllerScript* eyes = Sc_GameManager ? Sc_GameManager->Sc_EyeController.get() : nullptr) {
    tw.killTag("OpenEye");
    eyes->EyesClosed = true;
  }
}

Routine MenusAnimationsManager::ShowerFollowFinger() {
  int counter = 0;
  while (B_ShowerStarted) {
    World& w = world();
    Input& in = w.input();
    // A release while the backdrop moves is not read by the per-frame input; the shower
    // must not keep spraying and holding the eyes shut until some later release.
    if (!in.pointerHeld() && !in.pointerDown()) {
      showerRelease();
      co_return;
    }
    // the handle at the finger's height inside its band, tilted by the sideways drag
    followHandle(RT_Hair_Shower.get(), T_ShowerReference.get(), ShowerMinHeight, ShowerMaxHeight,
                 Animator_Hair_Shower.get());
    // one wash sphere every fourth frame
    if (++counter == kFramesPerSphere) {
      throwWashSphere();
      counter = 0;
    }
    // once a frame, before the frame is drawn, so the handle is drawn under the finger
    co_await WaitNextFrame{};
  }
}

void MenusAnimationsManager::throwWashSphere() {
  if (!Prefab_WashSphere || !T_WashSphereContainer) return;
  World& w = world();
  GameObject* sphere = w.instantiate(Prefab_WashSphere.get(), T_WashSphereContainer.get());
  if (!sphere) return;
  sphere->transform().setRotation(Quat(1, 0, 0, 0));
  Vec3 forward = (!List_Ps_ShowerFxs.empty() && List_Ps_ShowerFxs[0])
                     ? List_Ps_ShowerFxs[0]->transform().forward()
                     : Vec3(0, 0, 1);
  if (auto* body = sphere->getComponent<Rigidbody>()) body->addForce(F_ShowerForce * forward);
  if (T_ActualWashSphere) sphere->transform().setPosition(T_ActualWashSphere->transform().position());
  startRoutine(this, DestroyShowerSphere(sphere));
}

Routine MenusAnimationsManager::DestroyShowerSphere(ObjRef sphere) {
  co_await WaitSeconds{kSphereLife};
  if (GameObject* s = sphere.get()) world().destroy(s);
}

void MenusAnimationsManager::showerRelease() {
  // the follow routine ends at its next step
  B_ShowerStarted = false;
  // the tilt it had, and the spray's fade from the start
  Animator* anim = Animator_Hair_Shower.get();
  F_ShowerBlend = anim ? anim->GetFloat("Blend") : 0.f;
  F_FxTimer = 1;
  // the water sound stops
  if (SoundManager* s = sound()) s->StopShowerSound();
  // the tilt returns to rest and the spray thins out over a second
  world().sys<TweenSystem>()
      .value(F_ShowerBlend, 0.f, 1.f, [this](float v) { F_ShowerBlend = v; })
      .setOnUpdate([this] { BlendUpdate(); })
      .setTag(kResetShower)
      .setOwner(this)
      .setOnComplete([this] { ShowerEnd(); });
  // the handle and the character react
  if (anim) anim->SetTrigger("React");
  if (Animator* a = characterAnimator(Sc_GameManager.get())) a->SetTrigger("StopShower");
}

void MenusAnimationsManager::BlendUpdate() {
  if (Animator* a = Animator_Hair_Shower.get()) a->SetFloat("Blend", F_ShowerBlend);
  F_FxTimer -= world().time().deltaTime;
  setShowerRates(std::fabs(F_FxTimer));
}

void MenusAnimationsManager::ShowerEnd() {
  if (!List_Ps_ShowerFxs.empty() && List_Ps_ShowerFxs[0]) List_Ps_ShowerFxs[0]->stop();
  // The fade is over. Its frame steps need not add up to the second exactly, and what the
  // timer has left (or gone past 0 by) would keep every effect but the first trickling.
  F_FxTimer = 0;
  setShowerRates(0);
  // A plain wait: a tween of this object's position would hold the main camera still.
  world().sys<TweenSystem>()
      .value(0.f, 1.f, kEndWait, [](float) {})
      .setTag(kResetShower)
      .setOwner(this)
      .setOnComplete([this] { WaitForFxToStop(); });
}

void MenusAnimationsManager::WaitForFxToStop() {
  if (B_ShowerStarted) return;
  if (EyeControllerScript* eyes = Sc_GameManager ? Sc_GameManager->Sc_EyeController.get() : nullptr) {
    eyes->OpenEye();
    eyes->EyesClosed = false;
  }
  CheckCleaningReaction();
}

}  // namespace mw
