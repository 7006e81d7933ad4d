// The character selection screen: plays the home music when it starts, and each of the
// six character buttons calls LoadCharacter with its key; the first valid choice loads
// that character's scene behind the loading overlay and the taps after it are ignored.
#pragma once
#include <string>

#include "engine/core/describe.h"
#include "engine/core/routine.h"
#include "game/startup/LoadManager.h"

namespace mw {

class CharacterSelect : public Component {
  MW_COMPONENT(CharacterSelect)
 public:
  std::string TobrikScene;
  std::string ZefiScene;
  std::string BramboltScene;
  std::string WynsaScene;
  std::string OrlekScene;
  std::string QuimelScene;
  Ref<LoadManager> Sc_LoadManager;
  bool SceneLoading = false;

  void start() override;
  void LoadCharacter(std::string character);
  void describe(Describer& d) override;

 private:
  // The overlay's load; when the build has no such scene the screen comes back to life.
  Routine loadScene(std::string scene);
};

}  // namespace mw
