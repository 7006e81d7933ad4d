// The objects that outlive every scene: the settings object (SaveLoad, the wait overlay
// and the loading overlay with its LoadManager) and the sound manager. The logo scene
// makes them at start-up; a scene started directly (tests, the demo, --scene) makes
// whichever is missing, first in the scene so that they wake before everything else.
#pragma once

namespace mw {

class World;

// The loading overlay starts clear: nothing was loaded behind the run's first scene.
void buildPersistentObjects(World& w);

}  // namespace mw
