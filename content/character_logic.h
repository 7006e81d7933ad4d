// The game logic of a character scene: puts the hub, the workshop carousel, the drag
// system and the face rig components on the built content and wires their references.
#pragma once

namespace mw {

class World;
class CharacterRig;

// A character-scene step (see addCharacterSceneStep): runs after the content is built.
void attachCharacterLogic(World& w, CharacterRig& rig);
// Registers attachCharacterLogic as a character-scene step once per process.
void registerCharacterLogic();

}  // namespace mw
