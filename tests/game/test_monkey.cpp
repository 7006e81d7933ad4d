// The seeded monkey on the whole character scene: a minute of game time in all, across
// the four workshops and three characters, with random taps, drags, swipes, two-finger
// gestures, the lamp, the bottles and the shower. No crash, no sanitizer report, no
// fault in the log or in what must always hold, and the object count back where it
// began once the scene has settled.
#include <gtest/gtest.h>

#include <array>

#include "game/core/DataManager.h"
#include "tests/support/monkey.h"

namespace mw {
namespace {

struct MonkeyRun {
  uint64_t seed;
  const char* character;
  double seconds;
};

// Seeds worth keeping: each found a fault once (see the comment on its line) or covers a
// character of its own.
const MonkeyRun kRuns[] = {
    {1, "Tobrik", 15},
    // the shower's finger lifted while an arrow's move ran: the shower went on spraying
    // with no finger (the follow routine now ends it)
    {7, "Zefi", 15},
    {2, "Wynsa", 15},
    {3, "Quimel", 15},
};

TEST(Monkey, SeededRunsEndCleanAndGiveBackEveryObject) {
  DataManager::FxOn = true;
  std::array<double, 4> inWorkshop{};
  double total = 0;
  int showers = 0;
  for (const MonkeyRun& run : kRuns) {
    SCOPED_TRACE(testing::Message() << "seed " << run.seed << " on " << run.character);
    CharacterSession s(run.character);
    MonkeyReport r = Monkey(run.seed).run(s, run.seconds);
    EXPECT_TRUE(r.ok()) << r.summary();
    // the last action may run on a little past the time asked for
    EXPECT_GE(r.seconds, run.seconds);
    EXPECT_LT(r.seconds, run.seconds + 4);
    for (size_t w = 0; w < 4; ++w) inWorkshop[w] += r.workshopSeconds[w];
    total += r.seconds;
    showers += r.actions["shower"];
    std::printf("%s", r.summary().c_str());
  }
  // a minute in all, every workshop played, the shower grabbed
  EXPECT_GE(total, 60);
  for (size_t w = 0; w < 4; ++w) EXPECT_GT(inWorkshop[w], total / 10) << "workshop " << w;
  EXPECT_GT(showers, 4);
  DataManager::FxOn = false;
}

}  // namespace
}  // namespace mw
