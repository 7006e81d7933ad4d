// Registers the content's scenes with the World by name and build index: the logo
// scene "Logo" is 0 (where a run starts), the loading screen "LoadingScreen" 1,
// "CharacterSelection" 2, and the six character scenes 3 to 8, named by their keys
// ("Tobrik" …).
#pragma once
#include <string>

namespace mw {

class World;

constexpr int kFirstCharacterBuildIndex = 3;

void registerAllScenes(World& w);
// The scene name of a character key in any case ("tobrik" -> "Tobrik"); "" when unknown.
std::string characterSceneName(const std::string& key);
// Checks the character file behind a scene name before anything is built: true for
// scenes that are not character scenes; false with the file's message otherwise.
bool checkCharacterScene(World& w, const std::string& sceneName, std::string& error);
// The same for a resource folder (before any World exists).
bool checkCharacterFile(const std::string& resourceFolder, const std::string& sceneName, std::string& error);

}  // namespace mw
