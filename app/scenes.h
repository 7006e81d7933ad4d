// The scenes the binary can start: every registrar adds its builders to the World by
// name and build index; "Empty" (just a main camera) is always there.
#pragma once
#include <functional>
#include <string>

namespace mw {

class World;
struct Options;

// Content adds its scenes here (logo 0, loading 1, "CharacterSelection", characters).
void addSceneRegistrar(std::function<void(World&)> registrar);
void registerScenes(World& w);
// --scene, else --character (a scene of that name), else build index 0, else "Empty".
std::string startSceneFor(World& w, const Options& o);
// Builds the "Empty" scene's content into the current scene.
void buildEmptyScene(World& w);

}  // namespace mw
