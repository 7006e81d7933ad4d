// The real binary: the device's memory from --memory-mb picks the head, and a debug run
// shows the frame-rate meter, whose window takes the finger that drags it.
#include <gtest/gtest.h>

#include "tests/support/scenario.h"

namespace mw {
namespace {

using scenario::field;

TEST(ScenarioDevice, TheMemoryFlagPicksTheHeadAndTheFrameRateTarget) {
  struct Row { const char* mb; const char* mesh; int target; };
  const Row rows[] = {{"1500", "Tobrik_LowPoly", 30}, {"4096", "Tobrik_HighPoly", 60}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.mb);
    scenario::Setup s;
    s.frames = 60;
    s.screenW = 540;
    s.screenH = 960;
    s.extraArgs = {"--memory-mb", r.mb};
    auto run = scenario::runChecked(s, "", "{\"at\": 59, \"dump\": \"end\"}\n");
    const auto& snap = scenario::snapshot(run, "end");
    EXPECT_EQ(field(snap, "DeviceCheck", "CheckSystem", "headMesh"), r.mesh);
    EXPECT_EQ(field(snap, "DeviceCheck", "ShowFPS", "shown"), false);
    bool logged = false;
    for (const auto& l : run.dump["log"])
      logged |= l.get<std::string>() == "Low poly model apply because of memory";
    EXPECT_EQ(logged, std::string(r.mb) == "1500");
  }
}

TEST(ScenarioDevice, ADebugRunShowsTheMeterAndItsWindowTakesTheDraggingFinger) {
  scenario::Setup s;
  s.screenW = 540;
  s.screenH = 960;
  s.extraArgs = {"--debug"};
  // the window at (10, 10) from the top left, 150 x 44: y from the bottom is 960 - 30
  const char* script =
      "{\"at\": 40, \"dump\": \"before\"}\n"
      "{\"at\": 41, \"touch\": {\"id\": 0, \"phase\": \"began\", \"x\": 60, \"y\": 930}}\n"
      "{\"at\": 42, \"touch\": {\"id\": 0, \"phase\": \"moved\", \"x\": 160, \"y\": 830}}\n"
      "{\"at\": 43, \"touch\": {\"id\": 0, \"phase\": \"moved\", \"x\": 260, \"y\": 730}}\n"
      "{\"at\": 43, \"dump\": \"held\"}\n"
      "{\"at\": 44, \"touch\": {\"id\": 0, \"phase\": \"ended\", \"x\": 260, \"y\": 730}}\n"
      "{\"at\": 46, \"dump\": \"after\"}\n";
  auto run = scenario::runChecked(s, "", script);
  const auto& before = scenario::snapshot(run, "before");
  EXPECT_EQ(field(before, "DeviceCheck", "ShowFPS", "shown"), true);
  EXPECT_EQ(field(before, "DeviceCheck", "ShowFPS", "sFPS"), "60.0");
  EXPECT_EQ(field(before, "DebugText", "DebugScript", "B_DebugActive"), true);
  EXPECT_EQ(field(before, "MemoryText", "Text", "text"), "4096");
  EXPECT_EQ(scenario::snapshot(run, "held")["input"]["touches"].size(), 0u) << "the game never sees the finger";
  auto rect = field(scenario::snapshot(run, "after"), "DeviceCheck", "ShowFPS", "startRect");
  ASSERT_TRUE(rect.is_array());
  EXPECT_NEAR(rect[0].get<float>(), 210, 1);
  EXPECT_NEAR(rect[1].get<float>(), 210, 1);
}

}  // namespace
}  // namespace mw
