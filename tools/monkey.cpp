// The monkey as a program: plays the seeded monkey on a character scene for a stretch of
// game time and prints its report; exit status 1 when it found a fault.
//   mugwrinkle-monkey [--seed N] [--seconds S] [--character KEY] [--runs N]
// With --runs N it plays N runs, seeds N, N+1 …, characters taken in turn unless one is
// named; each run is a fresh scene.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "content/character_def.h"
#include "game/core/DataManager.h"
#include "tests/support/monkey.h"

int main(int argc, char** argv) {
  uint64_t seed = 1;
  double seconds = 60;
  int runs = 1;
  std::string character;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&](const char* name) -> const char* {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "mugwrinkle-monkey: %s needs a value\n", name);
        std::exit(2);
      }
      return argv[++i];
    };
    if (a == "--seed") seed = std::strtoull(value("--seed"), nullptr, 10);
    else if (a == "--seconds") seconds = std::strtod(value("--seconds"), nullptr);
    else if (a == "--runs") runs = std::atoi(value("--runs"));
    else if (a == "--character") character = value("--character");
    else {
      std::fprintf(stderr, "usage: mugwrinkle-monkey [--seed N] [--seconds S] [--character KEY] [--runs N]\n");
      return 2;
    }
  }
  if (seconds <= 0 || runs <= 0) {
    std::fprintf(stderr, "mugwrinkle-monkey: --seconds and --runs must be positive\n");
    return 2;
  }
  static const char* const kCharacters[] = {"Tobrik", "Zefi", "Brambolt", "Wynsa", "Orlek", "Quimel"};
  mw::DataManager::FxOn = true;
  int failed = 0;
  for (int k = 0; k < runs; ++k) {
    std::string who = character.empty() ? kCharacters[(seed + uint64_t(k)) % 6] : character;
    mw::CharacterSession s(who);
    mw::MonkeyReport r = mw::Monkey(seed + uint64_t(k)).run(s, seconds);
    std::printf("%s: %s", who.c_str(), r.summary().c_str());
    std::fflush(stdout);
    failed += !r.ok();
  }
  return failed ? 1 : 0;
}
