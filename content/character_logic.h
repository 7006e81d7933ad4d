// The game logic of a character scene: puts the hub, the workshop carousel, the drag
// system and the face rig components on the built content and wires their references,
// and (until the start-up screens exist) the persistent settings and sound object.
#pragma once

namespace mw {

class World;
class CharacterRig;

// The settings object (SaveLoad, WaitOverlay) and the sound manager, built first in a
// scene so that they wake and start before everything else (until the boot scenes
// hold them); copies in later scenes remove themselves.
void buildPersistentObjects(World& w);
// A character-scene step (see addCharacterSceneStep): runs after the content is built.
void attachCharacterLogic(World& w, CharacterRig& rig);
// Registers attachCharacterLogic as a character-scene step once per process.
void registerCharacterLogic();

}  // namespace mw
