#include "content/eye_look_at.h"

#include "engine/core/world.h"
#include "game/face/DragSystem.h"
#include "game/face/EyeControllerScript.h"

namespace mw {

void EyeLookAt::describe(Describer& d) {
  d.field("target", target).field("dragTarget", dragTarget).field("drag", drag).field("eyes", eyes);
  d.field("pupil", pupil).field("iris", iris).field("eyeball", eyeball).field("eyeRadius", eyeRadius);
  d.field("glanceGain", glanceGain).field("maxAngle", maxAngle).field("pupilMaxAngle", pupilMaxAngle);
}

bool EyeLookAt::pupilDragged() const {
  EyeControllerScript* e = eyes.get();
  return e && pupil && e->T_PupilSelected == pupil.get();
}

bool EyeLookAt::lookPoint(Vec3& out, float& cone) const {
  cone = maxAngle;
  if (pupilDragged() && eyeball) {
    // Over the eyeball the drag puts the marker one unit toward the camera from the
    // point under the finger; off it, on the eyeball's side facing the finger.
    Vec3 m = pupil->transform().position();
    Vec3 c = eyeball->transform().position();
    bool onSurface = std::fabs(glm::length(m - c) - eyeRadius) < 1e-3f * std::max(1.f, eyeRadius);
    out = onSurface ? m : m + Vec3(0, 0, 1);
    cone = pupilMaxAngle;
    return true;
  }
  if (DragSystem* d = drag.get(); d && d->isDragging() && dragTarget) {
    out = dragTarget->transform().position();
    return true;
  }
  GameObject* t = target.get();
  if (!t) return false;
  Vec3 p = t->transform().position();
  if (Transform* holder = t->transform().parent()) {
    Vec3 h = holder->position();
    p = h + (p - h) * glanceGain;
  }
  out = p;
  return true;
}

void EyeLookAt::lateUpdate() {
  Vec3 point;
  float cone;
  bool dragged = pupilDragged();
  if (lookPoint(point, cone)) {
    Transform& tr = transform();
    Vec3 dirWorld = point - tr.position();
    if (glm::length(dirWorld) > 1e-5f) {
      Quat parentRot = tr.parent() ? tr.parent()->rotation() : Quat(1, 0, 0, 0);
      Vec3 d = glm::normalize(glm::inverse(parentRot) * dirWorld);
      // the rest direction is -z; keep within the cone around it
      Vec3 rest(0, 0, -1);
      float ang = std::acos(clampf(glm::dot(d, rest), -1.f, 1.f));
      float maxRad = glm::radians(cone);
      if (ang > maxRad) {
        Vec3 side = d - rest * glm::dot(d, rest);
        float l = glm::length(side);
        side = l > 1e-6f ? side / l : Vec3(0, 1, 0);
        d = rest * std::cos(maxRad) + side * std::sin(maxRad);
      }
      tr.setLocalRotation(lookRotation(-d));
    }
  }
  // the grabbable marker stays in front of the iris while no finger holds it
  if (!dragged && pupil && iris) pupil->transform().setPosition(iris->transform().position() + Vec3(0, 0, -1));
}

}  // namespace mw
