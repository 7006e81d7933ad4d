// The character scene: camera and its view points, the workshop backdrop with its four
// areas and the roller blind, the character (body with poses, head with its face rig and
// hair), the shower and hair props, and the interface. One builder for all six,
// fed by the character file; the file is checked in full before any object exists.
#pragma once
#include <functional>
#include <string>

#include "content/character_def.h"

namespace mw {

class World;
class GameObject;
class CharacterRig;

// Layers of the character scene.
constexpr int kLayerDefault = 0, kLayerUI = 5, kLayerHandles = 8, kLayerHair = 9, kLayerPaint = 10,
              kLayerPupil = 11, kLayerEye = 12, kLayerMouth = 13;

// Builds the whole scene for a checked character into the current scene.
void buildCharacterScene(World& w, const CharacterDef& def);
// Takes the character's checked file under the world's resource folder (read once per
// process, see checkedCharacter) and builds; `first`, when given, runs just before the
// scene's own objects, only for a file that stands. On a bad file logs the message,
// builds nothing and returns false with `error` set.
bool buildCharacterSceneFromFile(World& w, const std::string& key, std::string& error,
                                 const std::function<void(World&)>& first = nullptr);

// The background load of a character scene (engine/core/world.h, ScenePreload): the scene
// is built once ahead (content/load_ahead.h), so its meshes, painted-face skin and the
// pictures not drawn yet in this run are made on worker threads and uploaded a few a
// frame, and the sound bank is in; the build that follows takes them ready-made. A bad
// file gives nothing to load (its build says why).
struct ScenePreload;
ScenePreload preloadCharacterScene(World& w, const std::string& key);

// Later pieces (face rig components, hub, navigation …) add their part to every
// character scene after the content is built: each step gets the scene's CharacterRig.
using CharacterSceneStep = std::function<void(World&, CharacterRig&)>;
void addCharacterSceneStep(CharacterSceneStep step);

// The error of the last character scene build that failed ("" after a good one).
const std::string& lastCharacterSceneError();

}  // namespace mw
