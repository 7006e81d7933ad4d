#include "content/character/logic/attach.h"
#include "content/eye_look_at.h"
#include "engine/anim/animator.h"
#include "game/core/GameManagerScript.h"
#include "game/face/Bone_controller.h"
#include "game/face/ConstraintController.h"
#include "game/face/ConstraintHandler.h"
#include "game/face/DragSystem.h"
#include "game/face/EyeController.h"
#include "game/face/EyeControllerScript.h"
#include "game/face/NewGrimaceSystem.h"

namespace mw {

void attachMouth(CharacterRig& rig, GameManagerScript& hub) {
  if (GameObject* mouth = rig.mouthCollider.get()) {
    auto* m = mouth->addComponent<NewGrimaceSystem>();
    m->Sc_GameManager = &hub;
    m->Lm_Mouth = 1u << rig.mouthLayer;
    m->Trs_Collider = mouth;
    hub.Sc_MouthSystem = m;
    hub.Sc_NewGrimaceSystem = m;
  }
}

// The eyes on "EyeTarget": the look target of the random glance rests at its holder's
// origin, so its limits are offsets from where the eyes look at rest. The hub's look
// target, which the controllers pull toward themselves while dragged, is an object of
// its own, so a drag never pins the glance.
void attachEyes(World& w, CharacterRig& rig, GameManagerScript& hub, GameObject& eye) {
  Transform& t = eye.transform();
  GameObject* holder = w.createObject("EyeTargetParent", t.parent() ? t.parent()->gameObject() : nullptr);
  holder->transform().setLocalPosition(t.localPosition());
  t.setParent(&holder->transform(), false);
  t.setLocalPosition(Vec3(0));
  GameObject* look = w.createObject("LookTarget", holder->transform().parent()->gameObject());
  look->transform().setLocalPosition(holder->transform().localPosition());
  hub.LookTarget = look;

  auto* e = eye.addComponent<EyeControllerScript>();
  e->Sc_Manager = &hub;
  auto lid = [&](const char* name) -> ObjRef {
    const ControllerLimits* c = rig.find(name);
    return c ? c->controller : ObjRef();
  };
  e->L_eye_bot = lid("EyeLid_L_bot_Controller");
  e->L_eye_top = lid("EyeLid_L_top_Controller");
  e->R_eye_bot = lid("EyeLid_R_bot_Controller");
  e->R_eye_top = lid("EyeLid_R_top_Controller");
  const AxisLimits& L = rig.eyeTargetLimits;
  e->minX = L.minX, e->maxX = L.maxX, e->minY = L.minY, e->maxY = L.maxY, e->minZ = L.minZ, e->maxZ = L.maxZ;
  e->top_Y = rig.top_Y;
  e->bot_Y = rig.bot_Y;
  e->HandlesLayer = 1u << rig.pupilLayer;
  e->EyeLayer = 1u << rig.eyeLayer;
  for (GameObject* g : w.allObjects())
    if (auto* look = g->getComponent<EyeLookAt>()) {
      look->dragTarget = hub.LookTarget;
      look->drag = hub.getComponent<DragSystem>();
    }
}

void attachFaceRig(World& w, CharacterRig& rig, Animator* headAnim) {
  for (ControllerLimits& c : rig.controllers) {
    GameObject* g = c.controller.get();
    if (!g) continue;
    const AxisLimits& L = c.limits;
    if (c.kind == ControllerKind::Bone) {
      auto* b = g->addComponent<Bone_controller>();
      b->bone = c.bone;
      b->offset_obj = c.offsetObj;
      b->rotation = c.rotation;
      b->EyeLid = c.EyeLid;
      b->isNose = c.isNose;
      b->LeftEar = c.LeftEar;
      b->RightEar = c.RightEar;
      b->minX = L.minX, b->maxX = L.maxX, b->minY = L.minY, b->maxY = L.maxY;
      b->minZ = L.minZ, b->maxZ = L.maxZ;
      b->SoundID = c.SoundID;
      b->ControllerID = c.ControllerID;
    } else if (c.kind == ControllerKind::Constraint) {
      auto* k = g->addComponent<ConstraintController>();
      k->Tobrik_anim = headAnim;
      k->MouthMode = c.MouthMode;
      k->minX = L.minX, k->maxX = L.maxX, k->minY = L.minY, k->maxY = L.maxY;
      k->SoundID = c.SoundID;
      if (GameObject* h = c.handle.get()) h->addComponent<ConstraintHandler>()->Controller = g;
    } else if (c.kind == ControllerKind::Eye) {
      auto* e = g->addComponent<EyeController>();
      e->minX = L.minX, e->maxX = L.maxX, e->minY = L.minY, e->maxY = L.maxY;
      e->minZ = L.minZ, e->maxZ = L.maxZ;
      e->EyeLayer = 1u << rig.eyeLayer;
    }
  }
}

}  // namespace mw
