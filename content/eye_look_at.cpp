#include "content/eye_look_at.h"

#include "engine/core/world.h"
#include "game/face/DragSystem.h"

namespace mw {

void EyeLookAt::describe(Describer& d) {
  d.field("target", target).field("dragTarget", dragTarget).field("drag", drag);
  d.field("glanceGain", glanceGain).field("maxAngle", maxAngle).field("speed", speed);
}

bool EyeLookAt::lookPoint(Vec3& out) const {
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
  if (!lookPoint(point)) return;
  Transform& tr = transform();
  Vec3 dirWorld = point - tr.position();
  if (glm::length(dirWorld) < 1e-5f) return;
  Quat parentRot = tr.parent() ? tr.parent()->rotation() : Quat(1, 0, 0, 0);
  Vec3 d = glm::normalize(glm::inverse(parentRot) * dirWorld);
  // the rest direction is -z; keep within the cone around it
  Vec3 rest(0, 0, -1);
  float ang = std::acos(clampf(glm::dot(d, rest), -1.f, 1.f));
  float maxRad = glm::radians(maxAngle);
  if (ang > maxRad) {
    Vec3 side = d - rest * glm::dot(d, rest);
    float l = glm::length(side);
    side = l > 1e-6f ? side / l : Vec3(0, 1, 0);
    d = rest * std::cos(maxRad) + side * std::sin(maxRad);
  }
  Quat want = lookRotation(-d);
  float dt = world().time().deltaTime;
  float k = clampf(dt * speed, 0.f, 1.f);
  tr.setLocalRotation(glm::slerp(tr.localRotation(), want, k));
}

}  // namespace mw
