// The character selection scene "CharacterSelection": for now a plain screen with the six
// characters as big buttons, each loading its character scene through the loading overlay.
#pragma once

namespace mw {

class World;

constexpr const char* kCharacterSelectionScene = "CharacterSelection";
constexpr int kCharacterSelectionBuildIndex = 2;

void buildCharacterSelectionScene(World& w);

}  // namespace mw
