/*
 * Puts the mouth, eye and face controller components on the rig's objects and fills them from the
 * rig's tables. The mouth system gets its mask selector, which in turn reports to the drag system,
 * and the hub keeps a reference to the mouth. The eye component takes its limits, eyelids and
 * layers from the rig, then is handed to each eye look-at in the world. The drag system must
 * already be on the hub's object by then, because it is looked up there.
 */
#include "content/character/logic/attach.h"
#include "content/eye_look_at.h"
#include "engine/anim/animator.h"
#include "engine/ui/button.h"
#include "game/core/GameManagerScript.h"
#include "game/face/Bone_controller.h"
#include "game/face/ChooseMouthMode.h"
#include "game/face/ConstraintController.h"
#include "game/face/ConstraintHandler.h"
#include "game/face/DragSystem.h"
#include "game/face/EyeController.h"
#include "game/face/EyeControllerScript.h"
#include "game/face/NewGrimaceSystem.h"

namespace mw {

namespace {

// The mask selector over the mouth's four glows; the grimace panel's mask buttons open
// them one at a time (counting from 1).
ChooseMouthMode* attachMouthMasks(World& w, CharacterRig& rig, DragSystem& drag) {
  // The selector lives on the parent of the first glow, so without that glow there is no place for
  // it. The caller then stores null as the mouth's mask mode.
  if (rig.mouthMasks.empty() || !rig.mouthMasks[0]) return nullptr;
  GameObject* holder = rig.mouthMasks[0]->transform().parent()->gameObject();
  auto* masks = holder->addComponent<ChooseMouthMode>();
  masks->Sc_MouthModeManager = &drag;
  // A missing glow still adds a null entry, so every other glow keeps the position it has in the
  // rig's list.
  for (const Ref<GameObject>& g : rig.mouthMasks) masks->Animators.push_back(g ? g->getComponent<Animator>() : nullptr);
  static const char* buttons[] = {"Mask_Mouth", "Mask_Smile", "Mask_Grin", "Mask_Zigzag"};
  Ref<ChooseMouthMode> ref = masks;
  // The lambda copies i, so each button keeps its own number: "Mask_Mouth" sends 1 and
  // "Mask_Zigzag" sends 4. A button that is not found is passed over and the others keep their
  // numbers.
  for (int i = 0; i < 4; ++i)
    if (auto* b = componentOn<ui::Button>(w, buttons[i]))
      b->onClick.add([ref, i] { if (ref) ref->onClick(i + 1); }, "ChooseMouthMode.onClick(" + std::to_string(i + 1) + ")");
  return masks;
}

}  // namespace

void attachMouth(World& w, CharacterRig& rig, GameManagerScript& hub, DragSystem& drag) {
  if (GameObject* mouth = rig.mouthCollider.get()) {
    auto* m = mouth->addComponent<NewGrimaceSystem>();
    m->Sc_GameManager = &hub;
    // The rig stores a layer index and the component wants a bit mask: index 3 becomes 1u << 3,
    // which is 8.
    m->Lm_Mouth = 1u << rig.mouthLayer;
    m->Trs_Collider = mouth;
    m->Sc_MouthMode = attachMouthMasks(w, rig, drag);
    // Both hub fields point to the same component. Without a mouth collider neither is touched.
    hub.Sc_MouthSystem = m;
    hub.Sc_NewGrimaceSystem = m;
  }
}

// The eyes on "EyeTarget"; the eye rig looks where they say, and at the hub's look
// target while a controller is dragged.
void attachEyes(World& w, CharacterRig& rig, GameManagerScript& hub, GameObject& eye) {
  hub.LookTarget = rig.lookTarget;
  auto* e = eye.addComponent<EyeControllerScript>();
  e->Sc_Manager = &hub;
  // Gives the controller object of the named row of the rig table, or an empty reference if the
  // rig has no such row.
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
  // The search covers the whole world, so eye look-ats have to exist before this runs; one created
  // later is not wired here.
  for (GameObject* g : w.allObjects())
    if (auto* look = g->getComponent<EyeLookAt>()) {
      look->drag = hub.getComponent<DragSystem>();
      look->eyes = e;
    }
}

// The kind of a row decides which component its object gets, and the limits are copied from the
// row. A row without an object is skipped, and a kind other than the three tested adds nothing.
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
      // Only x and y limits are copied for this kind; the other two kinds take z as well.
      k->minX = L.minX, k->maxX = L.maxX, k->minY = L.minY, k->maxY = L.maxY;
      k->SoundID = c.SoundID;
      // The handle is an object of its own, so its component is given the controller object it
      // belongs to.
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
