#include "game/face/NewGrimaceSystem.h"

#include <charconv>
#include <cmath>

#include "engine/core/routine.h"
#include "engine/core/world.h"
#include "engine/physics/physics_system.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "game/core/GameManagerScript.h"
#include "game/core/PlayOptions.h"
#include "game/face/ChooseMouthMode.h"
#include "game/face/ConstraintController.h"
#include "game/face/ControllerMotion.h"
#include "game/face/OneFingerMouth.h"
#include "game/navigation/MenusAnimationsManager.h"
#include "game/sound/SoundManager.h"
#include "game/startup/DebugScript.h"

namespace mw {

namespace {

constexpr int kMouthSound = 4;
enum Mask { kMaskMouth = 0, kMaskSmile = 1, kMaskGrin = 2, kMaskZigzag = 3 };

bool isZero(const Vec3& v) { return v.x == 0 && v.y == 0 && v.z == 0; }
// Plain distance across the screen, not a squared one; z is left out.
float dist2(const Vec3& a, const Vec3& b) { return glm::length(Vec2(a.x - b.x, a.y - b.y)); }

// Shortest text that reads back as the same float, like the language's default.
std::string number(float v) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

Transform* tr(const ObjRef& g) { return g ? &g->transform() : nullptr; }

// One pass per frame from the touch-down on the mouth until the gesture ends.
Routine MoveMouthAdaptableRoutine(NewGrimaceSystem* self) {
  self->beginGesture();
  while (self->moveMouthPass()) co_await WaitNextFrame{};
}

}  // namespace

float NewGrimaceSystem::screenHeight() const { return float(world().screenHeight()); }

GameManagerScript* NewGrimaceSystem::hub() const {
  if (GameManagerScript* h = Sc_GameManager.get()) return h;
  return findHub(world());
}

void NewGrimaceSystem::setArkitButton(ui::Button* b) { ArkitButton = b; }

void NewGrimaceSystem::hideArkitButton() {
  if (ui::Button* b = ArkitButton.get()) b->gameObject()->setActive(false);
}

void NewGrimaceSystem::awake() { hideArkitButton(); }

void NewGrimaceSystem::start() {
  GameManagerScript* h = hub();
  if (h) h->Sc_NewGrimaceSystem = this;
  IsARKitTest = false;
  hideArkitButton();
  // Must be taken before the first update, which puts the collider back to this position each
  // time.
  if (Trs_Collider) ColliderStartPos = Trs_Collider->transform().localPosition();
  if (!h) return;
  auto limits = [](const ObjRef& g) { return g ? g->getComponent<ConstraintController>() : nullptr; };
  // Only the upper limits are read, because CheckFloatBorder mirrors them for negative values. The
  // zigzag is moved along y alone, so its x limit is not needed.
  if (auto* c = limits(h->SmileController_base)) F_SmileXMaxValue = c->maxX, F_SmileYMaxValue = c->maxY;
  if (auto* c = limits(h->MouthController_base)) F_MouthXMaxValue = c->maxX, F_MouthYMaxValue = c->maxY;
  if (auto* c = limits(h->GrinController_base)) F_GrinXMaxValue = c->maxX, F_GrinYMaxValue = c->maxY;
  if (auto* c = limits(h->ZigzagController_base)) F_ZigZagYMaxValue = c->maxY;
}

// Limits value to the range from -max to max, so max must not be negative: with max 1, 1.3 gives 1
// and -1.3 gives -1.
float NewGrimaceSystem::CheckFloatBorder(float value, float max) {
  if (std::fabs(value) > max) return value > 0 ? max : -max;
  return value;
}

bool NewGrimaceSystem::CheckIfAllTheSame(const std::vector<Vec3>& list) const {
  return controller_motion::allTheSame(list);
}

void NewGrimaceSystem::SaveMouthPos() {
  GameManagerScript* h = hub();
  if (!h) return;
  // The corners' current values are the controllers' own positions: a loaded pose, a
  // reset, a random grimace or a handle drag moves them without a mouth drag, and a
  // corner left at an older value would jump back to it on the next drag of the other.
  if (Transform* m = tr(h->MouthController_base)) {
    F_MouthXValue = m->localPosition().x;
    F_MouthYValue = m->localPosition().y;
  }
  if (Transform* g = tr(h->GrinController_base)) {
    F_GrinLeftValue = g->localPosition().x;
    F_GrinRightValue = g->localPosition().y;
  }
  if (Transform* z = tr(h->ZigzagController_base)) F_ZigZagYValue = z->localPosition().y;
  if (Transform* s = tr(h->SmileController_base)) {
    F_LastSmileXValue = s->localPosition().x;
    F_LastSmileYValue = s->localPosition().y;
  }
  F_LastGrinRightValue = F_GrinRightValue;
  F_LastGrinLeftValue = F_GrinLeftValue;
  if (Transform* m = tr(h->MouthController_base)) {
    F_LastMouthXValue = m->localPosition().x;
    F_LastMouthYValue = m->localPosition().y;
  }
  if (Transform* z = tr(h->ZigzagController_base)) F_LastZigZagYValue = z->localPosition().y;
}

void NewGrimaceSystem::MoveMouthAdaptable() { startRoutine(this, MoveMouthAdaptableRoutine(this)); }

void NewGrimaceSystem::update() {
  World& w = world();
  // the collider stays where the scene put it
  if (Trs_Collider) Trs_Collider->transform().setLocalPosition(ColliderStartPos);
  // the mouth is pulled in the grimace workshop only
  GameManagerScript* h = hub();
  MenusAnimationsManager* nav = h ? h->Sc_AnimationManager.get() : nullptr;
  if (!nav || nav->ActualWorkshop != 1) return;
  Input& in = w.input();
  // a first touch on the mouth starts a gesture (not one the interface claimed)
  if (in.pointerDown() && !in.pointerClaimed()) {
    Camera* cam = Camera::main(w);
    RaycastHit hit;
    if (cam && w.sys<PhysicsSystem>().raycast(cam->screenPointToRay(in.pointerPosition()), hit, INFINITY,
                                               Lm_Mouth) &&
        hit.object) {
      if (isZero(V3_ColliderScreenCenter))
        V3_ColliderScreenCenter = cam->worldToScreenPoint(hit.object->transform().position());
      V3_StartPos = Vec3(in.pointerPosition().x, in.pointerPosition().y, 0);
      SaveMouthPos();
      RightOfMouth = in.pointerPosition().x - V3_ColliderScreenCenter.x > 0;
      MoveMouthAdaptable();
    }
  }
  // release: snapshot, masks closed, the face saved
  if ((in.pointerUp() && !isZero(V3_StartPos)) || IsARKitTest) {
    SaveMouthPos();
    if (Sc_MouthMode) Sc_MouthMode->CloseAllMasks();
    h->SaveGrimace();
    V3_StartPos = Vec3(0);
    V3_SecondStartPos = Vec3(0);
  }
}

bool NewGrimaceSystem::moveMouthPass() {
  // no gesture without a first touch on the mouth, nor while face tracking drives it
  if (IsARKitTest || isZero(V3_StartPos)) return false;
  Input& in = world().input();
  // a finger alone pulls as two under the one-finger mouth (its partner made up)
  if (in.touchCount() == 1 && PlayOptions::oneFingerMouth()) {
    if (isZero(V3_SecondStartPos))
      V3_SecondStartPos = one_finger_mouth::partnerStart(V3_StartPos, V3_ColliderScreenCenter,
                                                         one_finger_mouth::kMinHalfGapShare * screenHeight());
    const Touch& finger = in.touch(0);
    Touch partner = one_finger_mouth::partner(finger, V3_StartPos, V3_SecondStartPos);
    if (I_MouthMode == -1) {
      I_MouthMode = one_finger_mouth::mode(V3_StartPos, V3_SecondStartPos, finger, partner,
                                           one_finger_mouth::kChooseAfterPixels);
      if (I_MouthMode != -1 && Sc_MouthMode) {
        Sc_MouthMode->CloseAllMasks();
        Sc_MouthMode->OpenSpecificMask(I_MouthMode == 1 ? kMaskSmile : kMaskZigzag);
      }
    }
    twoFingerPass(finger, partner);
  } else if (in.touchCount() > 1 || I_MouthMode != -1) {
    // a second finger, or a mode the gesture already chose, takes the two-finger pass
    // A finger lifted after the mode was decided ends the gesture; the mouth keeps its values.
    if (in.touchCount() < 2) return false;
    twoFingerPass(in.touch(0), in.touch(1));
  } else {
    oneFingerPass();
  }
  // motion sound
  LastPoints.push_back(in.pointerPosition());
  if (LastPoints.size() > 5) LastPoints.erase(LastPoints.begin());
  SoundManager* sound = SoundManager::instance.get();
  if (CheckIfAllTheSame(LastPoints)) {
    if (SoundLauched) {
      if (sound) sound->StopManipulationSound(kMouthSound);
      SoundLauched = false;
    }
  } else if (!SoundLauched) {
    if (sound) sound->PlayManipulationSound(kMouthSound);
    SoundLauched = true;
  }
  return true;
}

void NewGrimaceSystem::twoFingerPass(const Touch& a, const Touch& b) {
  Input& in = world().input();
  GameManagerScript* h = hub();
  // 2.1 the second finger's start, taken in its first frame only
  if (isZero(V3_SecondStartPos))
    for (const Touch& t : in.touches())
      if (t.phase == TouchPhase::Began) V3_SecondStartPos = Vec3(t.position, 0);
  // 2.2
  Vec3 t0(a.position, 0), t1(b.position, 0);
  Vec2 v(V3_SecondStartPos.x - V3_StartPos.x, V3_SecondStartPos.y - V3_StartPos.y);
  float init = glm::length(v);
  float cur = glm::length(a.position - b.position);
  float prev = glm::length((a.position - a.deltaPosition) - (b.position - b.deltaPosition));
  // 2.3 / 2.4 spread against travel; the mode is decided once per gesture
  float spread = std::fabs(dist2(V3_StartPos, V3_SecondStartPos) - dist2(t0, t1));
  float travel = (dist2(V3_StartPos, t0) + dist2(V3_SecondStartPos, t1)) * 0.5f;
  if (std::fabs(prev - cur) > 1.f && I_MouthMode == -1) {
    int mask = spread > travel ? kMaskSmile : kMaskZigzag;
    I_MouthMode = spread > travel ? 1 : 0;
    if (Sc_MouthMode) {
      Sc_MouthMode->CloseAllMasks();
      Sc_MouthMode->OpenSpecificMask(mask);
    }
  }
  DebugScript::GiveDebugText("FirstMoy " + number(spread) + "\nScdMoy " + number(travel));
  if (!h) return;
  // 2.5 the smile, scaled by the ratio of the fingers' distance to their starting one
  if (I_MouthMode != 0) {
    Transform* s = tr(h->SmileController_base);
    // Both fingers started on one pixel: no ratio, the smile stays as it is.
    if (s && init > 0) {
      float ratio = cur / init;
      Vec3 p = s->localPosition();
      float grow = 2 * (ratio * F_SmileXMaxValue - F_SmileXMaxValue);
      if (std::fabs(v.x) > std::fabs(v.y))
        s->setLocalPosition(Vec3(CheckFloatBorder(F_LastSmileXValue + grow, F_SmileXMaxValue), p.y, 0));
      else
        s->setLocalPosition(Vec3(p.x, CheckFloatBorder(F_LastSmileYValue - grow, F_SmileYMaxValue), 0));
    }
  }
  // 2.6 the zigzag follows the fingers' mean vertical travel
  if (I_MouthMode == 0) {
    float H = screenHeight();
    float mean = ((t0.y - V3_StartPos.y) + (t1.y - V3_SecondStartPos.y)) * 0.5f;
    F_ZigZagYValue = CheckFloatBorder(F_LastZigZagYValue + mean / (0.1f * H), F_ZigZagYMaxValue);
    if (Transform* z = tr(h->ZigzagController_base)) z->setLocalPosition(Vec3(0, F_ZigZagYValue, 0));
  }
}

// Each half of the mouth drives one axis of two controllers: on the right, vertical travel sets
// the mouth's x and horizontal travel the grin's y; on the left, the mouth's y and the grin's x.
void NewGrimaceSystem::oneFingerPass() {
  Input& in = world().input();
  GameManagerScript* h = hub();
  float H = screenHeight();
  Vec3 p = in.pointerPosition();
  float dx = p.x - V3_StartPos.x, dy = p.y - V3_StartPos.y;
  float unit = 0.1f * H;
  if (RightOfMouth) {
    // With a unit of 200 pixels, a finger on the right with dx 100 and dy -50 adds 0.5 to the grin
    // and takes 0.25 off the mouth.
    F_MouthXValue = CheckFloatBorder(F_LastMouthXValue + dy / unit, F_MouthXMaxValue);
    F_GrinRightValue = CheckFloatBorder(F_LastGrinRightValue + dx / unit, F_GrinYMaxValue);
    // The grin runs from 0 to its limit, unlike the mouth value, which may go negative.
    if (F_GrinRightValue < 0) F_GrinRightValue = 0;
  } else {
    F_MouthYValue = CheckFloatBorder(F_LastMouthYValue + dy / unit, F_MouthYMaxValue);
    // dx is negated so that a finger moving left, away from the middle, raises this value.
    F_GrinLeftValue = CheckFloatBorder(F_LastGrinLeftValue - dx / unit, F_GrinXMaxValue);
    if (F_GrinLeftValue < 0) F_GrinLeftValue = 0;
  }
  if (Sc_MouthMode) {
    Sc_MouthMode->OpenSpecificMask(kMaskMouth);
    Sc_MouthMode->OpenSpecificMask(kMaskGrin);
  }
  if (!h) return;
  // Both halves are written together, the untouched one with the value its field holds.
  if (Transform* m = tr(h->MouthController_base))
    m->setLocalPosition(Vec3(F_MouthXValue, F_MouthYValue, m->position().z));
  if (Transform* g = tr(h->GrinController_base))
    g->setLocalPosition(Vec3(F_GrinLeftValue, F_GrinRightValue, g->position().z));
}

void NewGrimaceSystem::describe(Describer& d) {
  d.field("Sc_GameManager", Sc_GameManager).field("Sc_MouthMode", Sc_MouthMode).field("Lm_Mouth", Lm_Mouth);
  d.field("V3_StartPos", V3_StartPos).field("FistTouchIndex", FistTouchIndex);
  d.field("V3_SecondStartPos", V3_SecondStartPos).field("SecondTouchIndex", SecondTouchIndex);
  d.field("I_MouthMode", I_MouthMode).field("V3_ColliderScreenCenter", V3_ColliderScreenCenter);
  d.field("Trs_Collider", Trs_Collider).field("ColliderStartPos", ColliderStartPos);
  d.field("F_LastSmileXValue", F_LastSmileXValue).field("F_LastSmileYValue", F_LastSmileYValue);
  d.field("F_LastGrinRightValue", F_LastGrinRightValue).field("F_LastGrinLeftValue", F_LastGrinLeftValue);
  d.field("F_LastZigZagYValue", F_LastZigZagYValue);
  d.field("F_LastMouthXValue", F_LastMouthXValue).field("F_LastMouthYValue", F_LastMouthYValue);
  d.field("F_SmileXMaxValue", F_SmileXMaxValue).field("F_SmileYMaxValue", F_SmileYMaxValue);
  d.field("F_GrinXMaxValue", F_GrinXMaxValue).field("F_GrinYMaxValue", F_GrinYMaxValue);
  d.field("F_GrinRightValue", F_GrinRightValue).field("F_GrinLeftValue", F_GrinLeftValue);
  d.field("F_ZigZagYMaxValue", F_ZigZagYMaxValue).field("F_ZigZagYValue", F_ZigZagYValue);
  d.field("F_MouthXMaxValue", F_MouthXMaxValue).field("F_MouthYMaxValue", F_MouthYMaxValue);
  d.field("F_MouthXValue", F_MouthXValue).field("F_MouthYValue", F_MouthYValue);
  d.field("RightOfMouth", RightOfMouth).field("LastPoints", LastPoints).field("SoundLauched", SoundLauched);
  d.field("IsARKitTest", IsARKitTest).field("ArkitButton", ArkitButton);
  d.op("SaveMouthPos", this, &NewGrimaceSystem::SaveMouthPos);
}

}  // namespace mw
