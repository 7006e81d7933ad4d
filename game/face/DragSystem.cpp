/*
 * Moves face handles with one finger and decides which mouth handle groups are active. Each update
 * first yields to navigation, pupil and mouth gestures, then either picks an object by ray on the
 * touch's first frame or moves the one already picked. The pick-up stores toDrag, dist and offset,
 * which later frames need to keep the object under the finger. LastController outlives the drag:
 * Bone_controller reads it for the look target, and it gates the switch of handle groups.
 */
#include "game/face/DragSystem.h"

#include "engine/core/world.h"
#include "engine/physics/physics_system.h"
#include "engine/render/camera.h"
#include "game/core/GameManagerScript.h"
#include "game/face/EyeControllerScript.h"
#include "game/face/NewGrimaceSystem.h"
#include "game/navigation/MenusAnimationsManager.h"

namespace mw {

namespace {
bool isZero(const Vec3& v) { return v.x == 0 && v.y == 0 && v.z == 0; }
}  // namespace

void DragSystem::start() {
  if (!Sc_GameManager) Sc_GameManager = getComponent<GameManagerScript>();
}

void DragSystem::update() {
  GameManagerScript* hub = Sc_GameManager.get();
  if (!hub) hub = findHub(world());
  // another gesture owns the touch
  if (hub) {
    // A nonzero start position means that gesture is under way. Returning here also skips the
    // group switch below and leaves dragging as it was.
    if (auto* nav = hub->Sc_AnimationManager.get(); nav && !isZero(nav->OriginPos)) return;
    if (auto* eyes = hub->Sc_EyeController.get(); eyes && !isZero(eyes->V3_InitialPos)) return;
    if (auto* mouth = hub->Sc_MouthSystem.get(); mouth && !isZero(mouth->V3_StartPos)) return;
  }
  Input& in = world().input();
  // exactly one finger
  if (in.touchCount() != 1) {
    // A second finger ends the drag too, and it cannot resume until a new touch begins alone.
    dragging = false;
    return;
  }
  const Touch& t = in.touch(0);
  Camera* cam = Camera::main(world());
  // pick-up on the touch's first frame, unless the interface claimed the press
  if (t.phase == TouchPhase::Began && cam && !in.touchClaimed(t.id)) {
    Ray ray = cam->screenPointToRay(Vec3(t.position, 0));
    RaycastHit hit;
    if (world().sys<PhysicsSystem>().raycast(ray, hit, INFINITY, HandlesLayer) && hit.object &&
        hit.object->tag() != "NoDrag") {
      if (hub && hub->Sc_AnimationManager) hub->Sc_AnimationManager->B_StopSwipe = true;
      toDrag = hit.object;
      LastController = hit.object;
      dist = hit.distance;
      Vec3 under = cam->screenToWorldPoint(Vec3(t.position, dist));
      // Taken at the same dist as the later moves, so the object does not jump to the finger: an
      // object at x 2.0 picked at x 1.7 keeps 0.3 and stands at 2.2 when the finger reaches 1.9.
      offset = hit.object->transform().position() - under;
      dragging = true;
    }
  }
  // follow the finger at the pick-up depth
  if (dragging) {
    if (t.phase == TouchPhase::Moved && cam && toDrag) {
      Vec3 p = in.pointerPosition();
      toDrag->transform().setPosition(cam->screenToWorldPoint(Vec3(p.x, p.y, dist)) + offset);
    } else if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
      dragging = false;
    }
  }
  // handle groups
  if (AllEnabled) {
    EnableAllMouth();
  } else if (GameObject* last = LastController.get();
             last && (MouthHandle == last || SmileHandle == last || GrinHandle == last ||
                      ZigzagHandle == last)) {
    // MouthMode picks the group, not the handle that was touched; a value outside 1 to 4 leaves
    // the groups as they are.
    switch (MouthMode) {
      case 1: EnableMouth01(); break;
      case 2: EnableMouth02(); break;
      case 3: EnableMouth03(); break;
      case 4: EnableMouth04(); break;
      default: break;
    }
  }
}

void DragSystem::EnableAllMouth() {
  for (GameObject* g : {Mouth.get(), Smile.get(), Grin.get(), Zigzag.get()})
    if (g) g->setActive(true);
}
void DragSystem::enableOnly(GameObject* keep) {
  // A null keep switches off every group that exists, since no live object equals it.
  for (GameObject* g : {Mouth.get(), Smile.get(), Grin.get(), Zigzag.get()})
    if (g) g->setActive(g == keep);
}
void DragSystem::EnableMouth01() { enableOnly(Mouth.get()); }
void DragSystem::EnableMouth02() { enableOnly(Smile.get()); }
void DragSystem::EnableMouth03() { enableOnly(Grin.get()); }
void DragSystem::EnableMouth04() { enableOnly(Zigzag.get()); }

void DragSystem::describe(Describer& d) {
  d.field("Sc_GameManager", Sc_GameManager).field("dist", dist).field("dragging", dragging);
  d.field("offset", offset).field("toDrag", toDrag).field("LastController", LastController);
  d.field("MouthHandle", MouthHandle).field("SmileHandle", SmileHandle);
  d.field("GrinHandle", GrinHandle).field("ZigzagHandle", ZigzagHandle);
  d.field("Mouth", Mouth).field("Smile", Smile).field("Grin", Grin).field("Zigzag", Zigzag);
  d.field("HandlesLayer", HandlesLayer).field("AllEnabled", AllEnabled).field("MouthMode", MouthMode);
  d.op("EnableAllMouth", this, &DragSystem::EnableAllMouth);
  d.op("EnableMouth01", this, &DragSystem::EnableMouth01);
  d.op("EnableMouth02", this, &DragSystem::EnableMouth02);
  d.op("EnableMouth03", this, &DragSystem::EnableMouth03);
  d.op("EnableMouth04", this, &DragSystem::EnableMouth04);
}

}  // namespace mw
