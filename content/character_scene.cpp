/*
 * Turns a checked character definition into a scene, then runs the extra steps that other code has
 * registered. Building from a file and preloading both fetch the definition through
 * checkedCharacter and end in buildCharacterScene, so the ahead build goes through the same
 * builders and steps. The step list and the last error text are shared by the whole process.
 */
#include "content/character_scene.h"

#include "content/character/builders.h"
#include "content/load_ahead.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "platform/platform.h"

namespace mw {

namespace {

// Created on the first call, so a step registered during another source file's static
// initialisation finds the list ready.
std::vector<CharacterSceneStep>& steps() {
  static std::vector<CharacterSceneStep> s;
  return s;
}
std::string& lastError() {
  static std::string e;
  return e;
}

}  // namespace

void addCharacterSceneStep(CharacterSceneStep step) { steps().push_back(std::move(step)); }
const std::string& lastCharacterSceneError() { return lastError(); }

bool buildCharacterSceneFromFile(World& w, const std::string& key, std::string& error,
                                 const std::function<void(World&)>& first) {
  auto def = checkedCharacter(w.resourceFolder(), key, error);
  if (!def) {
    lastError() = error;
    Log::write(error);
    return false;
  }
  lastError().clear();
  if (first) first(w);
  buildCharacterScene(w, *def);
  return true;
}

ScenePreload preloadCharacterScene(World& w, const std::string& key) {
  ScenePreload p;
  std::string error;
  std::shared_ptr<const CharacterDef> def = checkedCharacter(w.resourceFolder(), key, error);
  if (!def) return p;
  lookAhead(w, p, [&def](World& ahead) { buildCharacterScene(ahead, *def); });
  p.waits.push_back([&audio = w.sys<AudioSystem>()] { return audio.bankIn(); });
  return p;
}

// The pieces in the order they are made (see content/character/builders.h).
void buildCharacterScene(World& w, const CharacterDef& d) {
  CharacterBuild b(w, d);
  addCamera(b);
  addCharacterRoot(b);
  addBody(b);
  addHeadRig(b);
  addSkull(b);
  addHair(b);
  addFaceSurfaces(b);
  addFaceRig(b);
  addMouthMasks(b);
  addBackdrop(b);
  addLamp(b);
  addShower(b);
  addHairEffects(b);
  addWashSpheres(b);
  addTemplates(b);
  addWashSphereTemplate(b);
  addBubbleTemplate(b);
  addInterface(b);

  // Steps run last, in registration order, because they receive the filled rig. A step must not
  // register another one: push_back could invalidate this loop.
  for (auto& s : steps()) s(w, *b.rig);
}

}  // namespace mw
