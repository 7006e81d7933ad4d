// Scenario tests of the workshops' choreography: the real character scene driven by the
// game binary through input scripts (tests/scenarios/choreo_*.jsonl), read in its dumps.
#include <gtest/gtest.h>

#include "tests/support/scenario.h"
#include "tests/support/workshop_tools.h"

namespace mw {
namespace {

using nlohmann::json;
namespace sc = scenario;

json nav(const json& snap, const std::string& f) { return sc::field(snap, "Main Camera", "MenusAnimationsManager", f); }

// The values the ambience's "Room" was given, in order, and where its first play is.
std::vector<float> rooms(const json& snap) {
  std::vector<float> v;
  for (const auto& s : snap["sounds"])
    if (s["emitter"] == "SoundManager/AmbianceEmitter" && s["op"] == "setParameter" && s["parameter"] == "Room")
      v.push_back(sc::num(s["value"]));
  return v;
}

// Settled in workshop w: its tools at rest, every other tool hidden, nothing half-way.
void expectToolsOf(const json& snap, int w) {
  SCOPED_TRACE("workshop " + std::to_string(w));
  ASSERT_FALSE(snap.is_null());
  EXPECT_EQ(nav(snap, "ActualWorkshop"), w);
  for (const tools::ToolCase& t : tools::all()) {
    bool mine = t.workshop == w;
    EXPECT_EQ(tools::active(snap, t), mine) << t.object;
    if (mine) { EXPECT_LT(tools::fromRest(snap, t), 1e-2f) << t.object; }
  }
}

TEST(ScenarioChoreo, SwipingThroughTheWorkshopsAndBackSlidesEachWorkshopsToolsInAndTheOthersOut) {
  sc::Run r = sc::runChecked(sc::Setup{}, "choreo_tour.jsonl");
  const json& start = sc::snapshot(r, "w0");
  expectToolsOf(start, 0);
  // the scene's first makeup visit: "Room" 1.3, then the ambience starts
  std::vector<float> first = rooms(start);
  ASSERT_FALSE(first.empty());
  EXPECT_FLOAT_EQ(first.front(), 1.3f);
  int roomAt = -1, playAt = -1, i = 0;
  for (const auto& s : start["sounds"]) {
    if (s["emitter"] == "SoundManager/AmbianceEmitter") {
      if (roomAt < 0 && s["op"] == "setParameter") roomAt = i;
      if (playAt < 0 && s["op"] == "play") playAt = i;
    }
    ++i;
  }
  EXPECT_GE(playAt, 0) << "the ambience plays";
  EXPECT_LT(roomAt, playAt);
  struct Stop { const char* label; int w; float room; };
  for (Stop s : {Stop{"w1", 1, 2}, Stop{"w2", 2, 3}, Stop{"w3", 3, 4}, Stop{"b2", 2, 3}, Stop{"b1", 1, 2},
                 Stop{"b0", 0, 1}}) {
    const json& snap = sc::snapshot(r, s.label);
    expectToolsOf(snap, s.w);
    EXPECT_FLOAT_EQ(rooms(snap).back(), s.room) << s.label;
    EXPECT_EQ(sc::field(snap, "Main Camera", "GameManagerScript", "canModify"), s.w == 1) << s.label;
  }
}

// The listeners the start-up adds, in the written order, as the dump lists them.
TEST(ScenarioChoreo, TheTenEventsCarryTheirListenersInOrder) {
  sc::Setup setup;
  setup.frames = 2;
  sc::Run r = sc::run(setup, "", "");
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  auto names = [&](const char* e) { return nav(r.dump, e).get<std::vector<std::string>>(); };
  using V = std::vector<std::string>;
  // the scene's own listeners come first: the undo button, the challenge button and the
  // one-finger switch come and go with the grimace workshop
  EXPECT_EQ(names("OpenGrimace"),
            (V{"show Grimace_Undo", "Grimace_Challenge.SetActive(true)", "Grimace_OneFinger.SetActive(true)", "GameManagerScript.SetCanModify(true)", "kill CloseGrimace", "slide in RT_Grimace_EraseAll",
               "slide in RT_Grimace_Random", "slide in RT_Grimace_Help", "slide in RT_Grimace_Faces",
               "MenusAnimationsManager.OGrimace"}));
  EXPECT_EQ(names("CloseGrimace"),
            (V{"hide Grimace_Undo", "Grimace_Challenge.SetActive(false) + ChallengePanel.EndChallenge", "Grimace_OneFinger.SetActive(false)",
               "GameManagerScript.SetCanModify(false)", "kill OpenGrimace", "GameManagerScript.SaveGrimace",
               "slide out RT_Grimace_EraseAll", "slide out RT_Grimace_Random", "slide out RT_Grimace_Help",
               "slide out RT_Grimace_Faces", "MenusAnimationsManager.CMGrimace"}));
  V makeup = names("OpenMakeup");
  ASSERT_GE(makeup.size(), 5u);
  EXPECT_EQ(V(makeup.begin(), makeup.begin() + 5),
            (V{"show Makeup_Undo", "GameManagerScript.GoMakeUp", "TexturePainter.enabled = true", "TexturePainter.B_CanPaint = false",
               "kill CloseMakeup"}));
  EXPECT_EQ(makeup.back(), "MenusAnimationsManager.OMakeup");
  EXPECT_EQ(names("OpenSelfie"), (V{"slide out RT_Pose_Background (ClosePose)"}));
  EXPECT_EQ(names("CloseSelfie"), (V{"slide in RT_Pose_Background (OpenPose)"}));
  V pose = names("ClosePose");
  ASSERT_FALSE(pose.empty());
  EXPECT_EQ(pose.front(), "Bu_CloseSelfieButton.press when B_SelfieOn") << "a selfie ends before the pose workshop closes";
}

}  // namespace
}  // namespace mw
