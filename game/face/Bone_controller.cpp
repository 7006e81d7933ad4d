#include "game/face/Bone_controller.h"

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "game/core/GameManagerScript.h"
#include "game/face/ControllerMotion.h"
#include "game/face/DragSystem.h"

namespace mw {

namespace cm = controller_motion;

void Bone_controller::start() { isARKit = false; }

bool Bone_controller::CheckIfAllTheSame(const std::vector<Vec3>& list) const {
  return cm::allTheSame(list);
}

void Bone_controller::dragLimits(Vec3& lo, Vec3& hi) const {
  if (isNose) {
    lo = Vec3(2 * minX, 2 * minY, 2 * minZ);
    hi = Vec3(maxX - minX, 2 * maxY, maxZ - minZ);
  } else {
    lo = Vec3(minX, minY, minZ);
    hi = Vec3(maxX, maxY, maxZ);
  }
}

void Bone_controller::releaseLimits(Vec3& lo, Vec3& hi) const {
  // y is narrowed for the nose only; x and z by a fifth of the min limit on both sides.
  lo.y = isNose ? minY - minY / 5 : minY;
  hi.y = isNose ? maxY - maxY / 5 : maxY;
  lo.x = minX - minX / 5;
  hi.x = maxX + minX / 5;
  lo.z = minZ - minZ / 5;
  hi.z = maxZ + minZ / 5;
}

void Bone_controller::lateUpdate() {
  GameManagerScript* hub = findHub(world());
  bool canModify = hub && hub->canModify;
  bool showHandles = hub && hub->ShowHandles;
  Transform& t = transform();

  // touchable only while the face may be modified, and silent once it may not;
  // drawn only while handles show
  cm::lockWhenNotModifiable(this, canModify, SoundLauched, SoundID);
  if (auto* mr = getComponent<MeshRenderer>()) mr->setEnabled(showHandles);

  // 2-3. clamp to the drag limits; spring back inside the release limits when let go
  cm::Limits lim;
  dragLimits(lim.dragLo, lim.dragHi);
  releaseLimits(lim.releaseLo, lim.releaseHi);
  cm::clampAndRelease(this, lim, isClamped, isARKit, [this] { Clamped(); });

  // drive the bone
  driveBone();

  // look target; a failure here never stops the frame
  if (hub && hub->Sc_DragSystem && hub->LookTarget) {
    if (hub->Sc_DragSystem->LastController.get() == gameObject())
      hub->LookTarget->transform().setPosition(t.position());
    cm::aimLookTargetThroughHandle(this, hub, MovingEyes, [this] { SetMoveEyes(); });
  }

  // the test keys and the motion sound only while the face may be modified
  if (!canModify) return;
  // the test keys nudge the bone
  KeyboardContoller();
  // the motion sound follows how far the bone moved
  cm::trackMotion(LastPoints, t.localPosition(), SoundLauched, SoundID);
}

void Bone_controller::driveBone() {
  GameObject* b = bone.get();
  if (!b) return;
  Transform& t = transform();
  if (!rotation) {
    b->transform().setPosition(t.position());
  } else if (EyeLid) {
    b->transform().setLocalRotation(eulerDeg(Vec3(-100.f * t.localPosition().y, 0, 0)));
  } else {
    Vec3 target = offset_obj ? offset_obj->transform().position() : t.position();
    Quat r = lookRotation(target - b->transform().position());
    if (LeftEar || RightEar) {
      // The quaternion's x and y components are taken as degrees; the look's z sets the tilt.
      Quat cur = b->transform().localRotation();
      float z = (LeftEar ? -50.f : 50.f) * r.z;
      b->transform().setLocalRotation(eulerDeg(Vec3(cur.x, cur.y, z)));
    } else {
      b->transform().setRotation(r);
    }
  }
}

void Bone_controller::KeyboardContoller() {
  struct Keys { const char *xp, *xm, *yp, *ym; };
  static const Keys table[] = {
      {"Z", "A", "Q", "W"},      // 6
      {nullptr, nullptr, "S", "X"},  // 7
      {nullptr, nullptr, "D", "C"},  // 8
      {nullptr, nullptr, "F", "V"},  // 9
      {nullptr, nullptr, "G", "B"},  // 10
      {nullptr, nullptr, "H", "N"},  // 11
      {nullptr, nullptr, "J", "comma"},  // 12
  };
  if (ControllerID < 6 || ControllerID > 12) return;
  const Keys& k = table[ControllerID - 6];
  Input& in = world().input();
  Vec3 p = transform().localPosition();
  if (k.xp && in.key(k.xp)) p.x += 0.01f;
  if (k.xm && in.key(k.xm)) p.x -= 0.01f;
  if (k.yp && in.key(k.yp)) p.y += 0.01f;
  if (k.ym && in.key(k.ym)) p.y -= 0.01f;
  transform().setLocalPosition(p);
}

void Bone_controller::describe(Describer& d) {
  d.field("bone", bone).field("offset_obj", offset_obj).field("rotation", rotation);
  d.field("EyeLid", EyeLid).field("isNose", isNose).field("LeftEar", LeftEar).field("RightEar", RightEar);
  d.field("minY", minY).field("maxY", maxY).field("minX", minX).field("maxX", maxX);
  d.field("minZ", minZ).field("maxZ", maxZ).field("isClamped", isClamped);
  d.field("MovingEyes", MovingEyes).field("SoundID", SoundID).field("ControllerID", ControllerID);
  d.field("LastPoints", LastPoints).field("SoundLauched", SoundLauched).field("isARKit", isARKit);
  d.op("Clamped", this, &Bone_controller::Clamped);
}

}  // namespace mw
