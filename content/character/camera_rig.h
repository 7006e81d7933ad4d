// The camera rig's scene part: the rig on the view points' object, wired to the main
// camera and the five view points, and the stand-in listeners that frame the whole body
// in the pose workshop (until the workshop choreography drives the rig).
#pragma once

namespace mw {

class World;
class CharacterRig;

void attachCameraRig(World& w, CharacterRig& rig);
void registerCameraRig();

}  // namespace mw
