/*
 * Sets up the objects the rest of the character hangs on. The animated root must come first,
 * because the head chain is parented to it, and the rig component made here is what later builders
 * fill through b.rig.
 */
#include "content/character/builders.h"

namespace mw {

void addCharacterRoot(CharacterBuild& b) {
  b.character = b.w.createObject("Character");
  auto* anim = b.character->addComponent<Animator>();
  anim->controller = buildCharacterController(b.d);
}

void addHeadRig(CharacterBuild& b) {
  const CharacterDef& d = b.d;
  b.headParent = child(b.w, b.character, "HeadParent");
  b.headRoot = child(b.w, b.headParent, "Head");
  b.rig = b.headRoot->addComponent<CharacterRig>();
  CharacterRig& rig = *b.rig;
  rig.characterKey = d.key;
  rig.CharacterID = d.id;
  rig.eyeTargetLimits = d.eyeTarget;
  rig.top_Y = d.topY;
  rig.bot_Y = d.botY;
  rig.character = b.character;
  rig.headParent = b.headParent;
}

}  // namespace mw
