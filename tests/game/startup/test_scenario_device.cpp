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
    EXPECT_EQ(scenario::object(snap, "DebugPanel")["activeInHierarchy"], false) << "nothing of it in a child's game";
    bool logged = false;
    for (const auto& l : run.dump["log"])
      logged |= l.get<std::string>() == "Low poly model apply because of memory";
    EXPECT_EQ(logged, std::string(r.mb) == "1500");
  }
}

TEST(ScenarioDevice, ADebugRunShowsTheMeterAndAFingerOnItDragsItAndNeverPaints) {
  scenario::Setup s;
  s.screenW = 540;
  s.screenH = 960;
  s.extraArgs = {"--debug"};
  // The window sits at (380, 653) from the top left, 150 x 44: its middle is (455, 675),
  // 285 from the bottom. A first drag brings it over the face in the makeup workshop; a
  // second finger goes down on it there and drags it on, which would paint had the face
  // seen that finger; then a finger that starts on the face, clear of the window, paints.
  const char* script =
      "{\"at\": 40, \"dump\": \"before\"}\n"
      "{\"at\": 41, \"touch\": {\"id\": 0, \"phase\": \"began\", \"x\": 455, \"y\": 285}}\n"
      "{\"at\": 42, \"touch\": {\"id\": 0, \"phase\": \"moved\", \"x\": 400, \"y\": 350}}\n"
      "{\"at\": 43, \"touch\": {\"id\": 0, \"phase\": \"moved\", \"x\": 330, \"y\": 420}}\n"
      "{\"at\": 44, \"touch\": {\"id\": 0, \"phase\": \"moved\", \"x\": 270, \"y\": 480}}\n"
      "{\"at\": 45, \"touch\": {\"id\": 0, \"phase\": \"ended\", \"x\": 270, \"y\": 480}}\n"
      "{\"at\": 47, \"dump\": \"over the face\"}\n"
      "{\"at\": 48, \"touch\": {\"id\": 1, \"phase\": \"began\", \"x\": 270, \"y\": 480}}\n"
      "{\"at\": 49, \"touch\": {\"id\": 1, \"phase\": \"moved\", \"x\": 280, \"y\": 470}}\n"
      "{\"at\": 50, \"touch\": {\"id\": 1, \"phase\": \"moved\", \"x\": 290, \"y\": 460}}\n"
      "{\"at\": 51, \"touch\": {\"id\": 1, \"phase\": \"moved\", \"x\": 300, \"y\": 450}}\n"
      "{\"at\": 51, \"dump\": \"held\"}\n"
      "{\"at\": 52, \"touch\": {\"id\": 1, \"phase\": \"ended\", \"x\": 300, \"y\": 450}}\n"
      "{\"at\": 54, \"dump\": \"after\"}\n"
      "{\"at\": 56, \"touch\": {\"id\": 2, \"phase\": \"began\", \"x\": 200, \"y\": 380}}\n"
      "{\"at\": 57, \"touch\": {\"id\": 2, \"phase\": \"moved\", \"x\": 230, \"y\": 370}}\n"
      "{\"at\": 58, \"touch\": {\"id\": 2, \"phase\": \"moved\", \"x\": 260, \"y\": 360}}\n"
      "{\"at\": 59, \"touch\": {\"id\": 2, \"phase\": \"ended\", \"x\": 260, \"y\": 360}}\n"
      "{\"at\": 61, \"dump\": \"painted\"}\n";
  auto run = scenario::runChecked(s, "", script);
  const auto& before = scenario::snapshot(run, "before");
  EXPECT_EQ(field(before, "DeviceCheck", "ShowFPS", "shown"), true);
  EXPECT_EQ(field(before, "DeviceCheck", "ShowFPS", "sFPS"), "60.0");
  EXPECT_EQ(field(before, "DebugText", "DebugScript", "B_DebugActive"), true);
  EXPECT_EQ(scenario::object(before, "DebugPanel")["activeInHierarchy"], true);
  EXPECT_EQ(field(before, "MemoryText", "Text", "text"), "4096");
  const auto stamps = [&](const char* at) { return field(scenario::snapshot(run, at), "HeadMesh", "PaintSurface", "stamps"); };
  EXPECT_EQ(scenario::snapshot(run, "held")["input"]["touches"].size(), 0u) << "the game never sees the finger";
  EXPECT_EQ(stamps("after"), stamps("before")) << "the finger that went down on the window over the face painted nothing";
  auto rect = field(scenario::snapshot(run, "over the face"), "DeviceCheck", "ShowFPS", "startRect");
  ASSERT_TRUE(rect.is_array());
  EXPECT_NEAR(rect[0].get<float>(), 380 - 185, 1) << "moved with the finger";
  EXPECT_NEAR(rect[1].get<float>(), 653 - 195, 1);
  EXPECT_GT(stamps("painted").get<int>(), stamps("after").get<int>()) << "a finger on the face paints";
}

}  // namespace
}  // namespace mw
