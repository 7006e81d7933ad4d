// The objects that outlive a scene: the settings object (SaveLoad, WaitOverlay) and the
// sound manager. Built first in a scene so that they wake and start before everything
// else (until the boot scenes hold them); copies in later scenes remove themselves.
#pragma once

namespace mw {

class World;

void buildPersistentObjects(World& w);

}  // namespace mw
