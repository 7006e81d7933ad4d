/*
 * Motion, clamping and aiming steps for facial controllers. The module keeps no state: the
 * position history, sound flag and clamp flag belong to the caller and are updated through
 * references, so the same variables must be passed on each frame. Two steps finish later through a
 * tween, and their callbacks have to restore the caller's flag, since nothing here sets isClamped
 * again or clears movingEyes.
 */
#include "game/face/ControllerMotion.h"

#include "engine/core/tween.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "game/core/GameManagerScript.h"
#include "game/face/ConstraintHandler.h"
#include "game/face/DragSystem.h"
#include "game/sound/SoundManager.h"

namespace mw::controller_motion {

bool allTheSame(const std::vector<Vec3>& list) {
  if (list.empty()) return true;
  for (const Vec3& v : list) {
    Vec3 d = v - list.front();
    if (glm::dot(d, d) >= 1e-10f) return false;
  }
  return true;
}

void trackMotion(std::vector<Vec3>& lastPoints, const Vec3& p, bool& soundLaunched, int soundId) {
  lastPoints.push_back(p);
  // With five points kept, a controller that stops keeps sounding until five equal positions in a
  // row have pushed out the last differing one.
  if (lastPoints.size() > 5) lastPoints.erase(lastPoints.begin());
  if (allTheSame(lastPoints)) {
    if (soundLaunched) {
      if (SoundManager::instance) SoundManager::instance->StopManipulationSound(soundId);
      soundLaunched = false;
    }
  } else if (!soundLaunched) {
    if (SoundManager::instance) SoundManager::instance->PlayManipulationSound(soundId);
    soundLaunched = true;
  }
}

void lockWhenNotModifiable(Component* self, bool canModify, bool& soundLaunched, int soundId) {
  if (auto* col = self->getComponent<Collider>()) col->setEnabled(canModify);
  if (!canModify && soundLaunched) {
    if (SoundManager::instance) SoundManager::instance->StopManipulationSound(soundId);
    soundLaunched = false;
  }
}

void springBack(Component* self, const Vec3& to, std::function<void()> done) {
  self->world()
      .sys<TweenSystem>()
      .moveLocal(self->gameObject(), to, 0.35f)
      .setEase(Ease::OutElastic)
      .setOnComplete(std::move(done));
}

bool differs(const Vec3& a, const Vec3& b) { return !approxEqual(a, b); }

Vec3 clampAndRelease(Component* self, const Limits& limits, bool& isClamped, bool arKit,
                     std::function<void()> clamped) {
  Transform& t = self->transform();
  if (!isClamped) return t.localPosition();
  Vec3 p = t.localPosition();
  // With drag limits 0 to 1 and release limits 0 to 0.8, an x of 1.2 is first held at 1, then
  // springs to 0.8 once the finger lifts.
  Vec3 c = glm::clamp(p, limits.dragLo, limits.dragHi);
  if (differs(c, p)) t.setLocalPosition(c);
  Vec3 q = t.localPosition();
  // The hub's face tweens (a reset, a random grimace) end inside the release limits, but
  // their elastic overshoot may pass them: that is no finger letting go, so no spring-back
  // pulls the face off the tweens' targets.
  GameManagerScript* hub = findHub(self->world());
  bool faceTweening = hub && hub->isResetting;
  if (self->world().input().touchCount() != 1 && !faceTweening) {
    Vec3 r = glm::clamp(q, limits.releaseLo, limits.releaseHi);
    if (differs(r, q)) {
      // Cleared before the tween starts, so later calls return at the top: they neither clamp the
      // elastic overshoot nor start a second spring-back.
      isClamped = false;
      if (!arKit) springBack(self, r, std::move(clamped));
    }
  }
  return q;
}

void aimLookTargetThroughHandle(Component* self, GameManagerScript* hub, bool& movingEyes,
                                std::function<void()> glideDone) {
  if (!hub || !hub->Sc_DragSystem || !hub->LookTarget) return;
  GameObject* last = hub->Sc_DragSystem->LastController.get();
  if (!last) return;
  auto* handle = last->getComponent<ConstraintHandler>();
  if (!handle || handle->Controller.get() != self->gameObject()) return;
  GameObject* target = hub->LookTarget.get();
  Vec3 here = self->transform().position();
  if (self->world().input().pointerDown()) {
    // While this flag is set the direct placement below is skipped, which would otherwise cut the
    // glide short by jumping to its end.
    movingEyes = true;
    self->world()
        .sys<TweenSystem>()
        .move(target, here, 0.15f)
        .setOnComplete(std::move(glideDone));
  }
  if (!movingEyes) target->transform().setPosition(here);
}

}  // namespace mw::controller_motion
