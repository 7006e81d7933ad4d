/*
 * Turns a built character scene into a working one by adding the main components to the camera
 * object and passing them through a chain of attach steps. The hub reaches nearly all of those
 * steps. Registration hands the whole routine to the scene builder as a step.
 */
#include "content/character_logic.h"

#include "content/character/logic/attach.h"
#include "content/character_scene.h"
#include "engine/anim/animator.h"
#include "game/core/GameManagerScript.h"
#include "game/face/DragSystem.h"
#include "game/makeup_hair/TexturePainter.h"
#include "game/navigation/MenusAnimationsManager.h"

namespace mw {

// The pieces in the order they are attached (see content/character/logic/attach.h).
void attachCharacterLogic(World& w, CharacterRig& rig) {
  GameObject* camObj = w.findIncludingInactive("Main Camera");
  if (!camObj) return;
  Animator* headAnim = rig.character ? rig.character->getComponent<Animator>() : nullptr;

  // These components are created before any attach step runs, because the steps take references to
  // them.
  auto* hub = camObj->addComponent<GameManagerScript>();
  auto* nav = camObj->addComponent<MenusAnimationsManager>();
  auto* drag = camObj->addComponent<DragSystem>();
  // A layer number becomes a mask bit: layer 10 gives 1024.
  camObj->addComponent<TexturePainter>()->PaintLayer = 1u << rig.paintLayer;

  attachHub(w, rig, *hub, headAnim);
  attachMouth(w, rig, *hub, *drag);
  if (GameObject* eye = rig.eyeTarget.get()) attachEyes(w, rig, *hub, *eye);
  attachHubPanels(w, *hub);

  // drag system
  drag->Sc_GameManager = hub;
  drag->HandlesLayer = 1u << rig.handlesLayer;

  attachCarousel(w, rig, *nav, *hub);
  attachLampAndShower(w, rig, *nav, *hub);
  attachUndo(w, *nav, *hub);
  attachChoreography(w, *nav, *hub);
  attachChallenge(w, *nav, *hub);
  attachPlayOptions(w, *nav, *hub);
  attachPoseWorkshop(w, rig, *nav, *hub);
  attachTextLabel(w, *hub);
  attachStickerEditor(w, *hub);
  attachFaceRig(w, rig, headAnim);
  attachDeviceCheck(w, rig, *hub);
}

// The flag makes repeat calls harmless; a second registration would add the step again.
void registerCharacterLogic() {
  static bool done = false;
  if (done) return;
  done = true;
  addCharacterSceneStep(attachCharacterLogic);
}

}  // namespace mw
