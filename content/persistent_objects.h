// The objects that outlive every scene: the settings object (SaveLoad, the wait overlay
// and the loading overlay with its LoadManager) and the sound manager. The logo scene
// makes them at start-up; a scene started directly (tests, the demo, --scene) makes
// whichever is missing, first in the scene so that they wake before everything else.
#pragma once

namespace mw {

class World;

// `coverFirstScene`: the loading overlay starts opaque and fades out over the scene being
// built (as after any load); off, it starts clear.
void buildPersistentObjects(World& w, bool coverFirstScene = true);

}  // namespace mw
