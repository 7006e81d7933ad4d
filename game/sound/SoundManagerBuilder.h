// Builds the sound manager's scene object: the SoundManager and one child per emitter,
// each holding its event of the sound bank, wired into the manager's fields. Scene
// builders call it in the first scene that should hold the sound manager.
#pragma once

namespace mw {

class World;
class GameObject;

// Creates "SoundManager" at the root of the scene being built, with its children in the
// order of the manager's fields. The objects wake with the scene like any other.
GameObject* buildSoundManagerObject(World& world);

}  // namespace mw
