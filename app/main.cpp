// mugwrinkle: the game in a window, or headless for tests and demos (see --help).
#include <cstdio>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/runner.h"
#include "app/script.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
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
  mw::Runner runner(opt, std::move(script));
  return runner.run();
}
