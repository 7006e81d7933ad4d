#include "game/face/ConstraintController.h"

#include "engine/anim/animator.h"
#include "engine/core/world.h"
#include "engine/render/mesh_renderer.h"
#include "game/core/GameManagerScript.h"
#include "game/face/ControllerMotion.h"

namespace mw {

namespace cm = controller_motion;

void ConstraintController::start() {
  if (auto* mr = getComponent<MeshRenderer>()) mr->setEnabled(false);
  isClamped = true;
  isARKit = false;
}

bool ConstraintController::CheckIfAllTheSame(const std::vector<Vec3>& list) const {
  return cm::allTheSame(list);
}

// In x and y each side moves in by a tenth of its own limit: -2 and 2 give -1.8 and 1.8. This
// narrows the range only if the minimum is negative and the maximum positive.
void ConstraintController::releaseLimits(Vec3& lo, Vec3& hi) const {
  lo = Vec3(minX - minX / 10, minY - minY / 10, minZ - minZ / 10);
  hi = Vec3(maxX - maxX / 10, maxY - maxY / 10, maxZ + minZ / 10);
}

// Modes count from 1, so 3 gives "grin_x" and "grin_y". Any other mode sets both names to null,
// which tells lateUpdate to drive no parameter.
void ConstraintController::parameterNames(int mode, const char*& x, const char*& y) {
  static const char* names[][2] = {{"mouth_x", "mouth_y"}, {"smile_x", "smile_y"},
                                   {"grin_x", "grin_y"},   {"zigzag_x", "zigzag_y"},
                                   {"eyebrow_x", "eyebrow_y"}};
  if (mode >= 1 && mode <= 5) {
    x = names[mode - 1][0];
    y = names[mode - 1][1];
  } else {
    x = y = nullptr;
  }
}

void ConstraintController::lateUpdate() {
  GameManagerScript* hub = findHub(world());
  // Without a hub the face counts as locked.
  bool canModify = hub && hub->canModify;
  Transform& t = transform();

  // hidden, untouchable and silent while the face may not be modified
  if (!canModify)
    if (auto* mr = getComponent<MeshRenderer>()) mr->setEnabled(false);
  cm::lockWhenNotModifiable(this, canModify, SoundLauched, SoundID);

  // 2-3. clamp; spring back inside the release limits when let go. The parameters take
  // the position as clamped (raw while a spring-back runs).
  cm::Limits lim{Vec3(minX, minY, minZ), Vec3(maxX, maxY, maxZ), {}, {}};
  releaseLimits(lim.releaseLo, lim.releaseHi);
  Vec3 here = cm::clampAndRelease(this, lim, isClamped, isARKit, [this] { Clamped(); });
  float x = here.x, y = here.y;

  // look target, through the handle only
  cm::aimLookTargetThroughHandle(this, hub, MovingEyes, [this] { SetMoveEyes(); });

  // animation parameters
  const char *px, *py;
  parameterNames(MouthMode, px, py);
  // Both names are set or null together, so testing px covers py.
  if (px && Tobrik_anim) {
    Tobrik_anim->SetFloat(px, x);
    Tobrik_anim->SetFloat(py, y);
  }

  // the test keys and the motion sound only while the face may be modified
  if (!canModify || SoundID == -1) return;
  // test keys
  Input& in = world().input();
  // A SoundID of -1 never gets here, so such a handle has neither test keys nor motion tracking.
  // The step is 0.01 per frame, so its speed follows the frame rate. It is added after the clamp
  // and the animator write, so both take it up on the next frame.
  Vec3 q = t.localPosition();
  if (in.key("R")) q.x += 0.01f;
  if (in.key("E")) q.x -= 0.01f;
  if (in.key("Y")) q.y += 0.01f;
  if (in.key("T")) q.y -= 0.01f;
  t.setLocalPosition(q);
  // the motion sound follows how far the controller moved
  cm::trackMotion(LastPoints, t.localPosition(), SoundLauched, SoundID);
}

void ConstraintController::describe(Describer& d) {
  d.field("Tobrik_anim", Tobrik_anim).field("MouthMode", MouthMode);
  d.field("minY", minY).field("maxY", maxY).field("minX", minX).field("maxX", maxX);
  d.field("minZ", minZ).field("maxZ", maxZ).field("isClamped", isClamped);
  d.field("MovingEyes", MovingEyes).field("isARKit", isARKit).field("SoundID", SoundID);
  d.field("LastPoints", LastPoints).field("SoundLauched", SoundLauched);
  d.op("Clamped", this, &ConstraintController::Clamped);
}

}  // namespace mw
