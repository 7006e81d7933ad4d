// mugwrinkle: the game in a window, or headless for tests and demos (see --help).
#include <cstdio>
#include <string>
#include <vector>

#include "app/dump.h"
#include "app/options.h"
#include "app/runner.h"
#include "app/script.h"
#include "app/scenes.h"
#include "content/boot_scenes.h"
#include "content/scenes.h"
#include "engine/audio/audio_system.h"
#include "engine/core/world.h"
#include "game/core/DataManager.h"
#include "platform/platform.h"
#include "platform/sdl/SdlPlatform.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  // The desktop's permission question runs as a program of its own (SdlPlatform).
  if (args.size() == 3 && args[0] == "--permission-dialog")
    return mw::SdlPlatform::runPermissionDialog(args[1], args[2]);
  mw::Options opt;
  mw::OptionsResult r = mw::parseOptions(args, opt);
  if (!r.ok) {
    std::fprintf(stderr, "mugwrinkle: %s\n%s", r.error.c_str(), mw::usageText().c_str());
    return 2;
  }
  if (opt.help) {
    std::fputs(mw::usageText().c_str(), stdout);
    return 0;
  }
  mw::Script script;
  if (!opt.input.empty()) {
    std::string error;
    if (!mw::Script::load(opt.input, script, error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 2;
    }
  }
  // Character scenes: the key in any case, and a bad character file stops the run
  // before anything is built.
  for (std::string* name : {&opt.character, &opt.scene}) {
    if (name->empty()) continue;
    std::string key = mw::characterSceneName(*name);
    if (key.empty()) {
      if (name == &opt.character) {
        std::fprintf(stderr, "mugwrinkle: unknown character \"%s\"\n", name->c_str());
        return 2;
      }
      continue;
    }
    *name = key;
    std::string error;
    // Read and checked once: the scene builds from the same checked definition.
    if (!mw::checkCharacterFile(mw::Platform::packagedResourceFolder(), key, error)) {
      std::fprintf(stderr, "mugwrinkle: %s\n", error.c_str());
      return 2;
    }
  }
  mw::addSceneRegistrar(mw::registerAllScenes);
  mw::setLogoClipEnabled(!opt.skipLogoClip);
  // The dump's game-level parts: every emitter call and the game state.
  mw::setDumpProvider("sounds", [] {
    mw::World* w = mw::World::current();
    return w ? w->sys<mw::AudioSystem>().soundsJson() : mw::Json::array();
  });
  mw::setDumpProvider("DataManager", [] { return mw::dataManagerJson(); });
  mw::Runner runner(opt, std::move(script));
  return runner.run();
}
