// The character selection scene "CharacterSelection": the six characters' heads, drawn
// from their own character files, each a big button that calls CharacterSelect.
// LoadCharacter with its key; the home music plays while it shows, and the options gear
// sits in the top right corner.
#pragma once

namespace mw {

class World;
struct ScenePreload;

constexpr const char* kCharacterSelectionScene = "CharacterSelection";
constexpr int kCharacterSelectionBuildIndex = 2;

void buildCharacterSelectionScene(World& w);
// Its background load: the six heads and their cards drawn on worker threads, uploaded on
// the main thread one a frame.
ScenePreload preloadCharacterSelection(World& w);

}  // namespace mw
