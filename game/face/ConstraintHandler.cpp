#include "game/face/ConstraintHandler.h"

#include "engine/core/world.h"
#include "engine/render/mesh_renderer.h"
#include "game/core/GameManagerScript.h"
#include "game/face/NewGrimaceSystem.h"

namespace mw {

void ConstraintHandler::start() {
  if (auto* mr = getComponent<MeshRenderer>()) mr->setEnabled(false);
}

void ConstraintHandler::fixedUpdate() {
  GameManagerScript* hub = findHub(world());
  if (auto* mr = getComponent<MeshRenderer>()) mr->setEnabled(hub && hub->ShowHandles);
  if (!hub || !hub->canModify) return;
  GameObject* ctl = Controller.get();
  if (!ctl) return;
  // A finger that pulls the mouth directly is no drag of this handle: while the mouth
  // owns the touch the handle stays at rest and keeps the controller where the mouth
  // puts it, or its stale start would undo the pulled mouth on the release frame.
  NewGrimaceSystem* mouth = hub->Sc_MouthSystem.get();
  bool mouthOwnsTouch = mouth && mouth->V3_StartPos != Vec3(0);
  if (world().input().touchCount() != 1 || mouthOwnsTouch) {
    transform().setLocalPosition(Vec3(0));
    StartPos = ctl->transform().localPosition();
  }
  Vec3 h = transform().localPosition();
  ctl->transform().setLocalPosition(Vec3(StartPos.x + h.x, StartPos.y + h.y, 0));
}

void ConstraintHandler::describe(Describer& d) {
  d.field("Controller", Controller).field("StartPos", StartPos);
}

}  // namespace mw
