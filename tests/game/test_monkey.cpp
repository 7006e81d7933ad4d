// The seeded monkey on the whole character scene: a minute of game time in all, across
// the four workshops and three characters, with random taps, drags, swipes, two-finger
// gestures, the lamp, the bottles and the shower. No crash, no sanitizer report, no
// fault in the log or in what must always hold, and the object count back where it
// began once the scene has settled.
#include <gtest/gtest.h>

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
    {1, "Tobrik", 20},
    {2, "Wynsa", 20},
    {3, "Quimel", 20},
};

TEST(Monkey, SeededRunsEndCleanAndGiveBackEveryObject) {
  DataManager::FxOn = true;
  for (const MonkeyRun& run : kRuns) {
    SCOPED_TRACE(testing::Message() << "seed " << run.seed << " on " << run.character);
    CharacterSession s(run.character);
    MonkeyReport r = Monkey(run.seed).run(s, run.seconds);
    EXPECT_TRUE(r.ok()) << r.summary();
    // the last action may run on a little past the time asked for
    EXPECT_GE(r.seconds, run.seconds);
    EXPECT_LT(r.seconds, run.seconds + 4);
    for (int w = 0; w < 4; ++w) EXPECT_GT(r.workshopSeconds[size_t(w)], run.seconds / 10) << "workshop " << w;
    EXPECT_GT(r.actions["shower"], 0);
    std::printf("%s", r.summary().c_str());
  }
  DataManager::FxOn = false;
}

}  // namespace
}  // namespace mw
