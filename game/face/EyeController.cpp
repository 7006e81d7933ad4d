#include "game/face/EyeController.h"

#include "engine/render/mesh_renderer.h"
#include "game/core/GameManagerScript.h"
#include "game/face/ControllerMotion.h"

namespace mw {

void EyeController::start() {
  if (auto* mr = getComponent<MeshRenderer>()) mr->setEnabled(false);
}

void EyeController::lateUpdate() {
  // Like every facial controller, it can be picked up only while the face may be
  // modified (it plays no sound of its own).
  GameManagerScript* hub = findHub(world());
  bool noSound = false;
  controller_motion::lockWhenNotModifiable(this, hub && hub->canModify, noSound, -1);
  Transform& t = transform();
  Vec3 p = t.localPosition();
  Vec3 c = glm::clamp(p, Vec3(minX, minY, minZ), Vec3(maxX, maxY, maxZ));
  if (!approxEqual(c, p)) t.setLocalPosition(c);
}

void EyeController::describe(Describer& d) {
  d.field("Eye", Eye).field("Pupil", Pupil).field("ParentHandler", ParentHandler);
  d.field("rotationSpeed", rotationSpeed).field("EyeLayer", EyeLayer);
  d.field("minX", minX).field("maxX", maxX).field("minY", minY).field("maxY", maxY);
  d.field("minZ", minZ).field("maxZ", maxZ).field("Debug", Debug).field("isClamped", isClamped);
  d.op("Clamped", this, &EyeController::Clamped);
}

}  // namespace mw
