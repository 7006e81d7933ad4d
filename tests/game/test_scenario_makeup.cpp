// Scenario test of the makeup brushes: a workshop visit parking the brush and giving it
// back, through the game binary and its state dumps (tests/scenarios/makeup_*.jsonl).
#include <gtest/gtest.h>

#include "tests/support/scenario.h"

namespace mw {
namespace {

using nlohmann::json;
namespace sc = scenario;

json brush(const json& snap, const std::string& f) { return sc::field(snap, "Main Camera", "ChooseBrush", f); }
bool painterOn(const json& snap) {
  for (const json& c : sc::object(snap, "Main Camera")["components"])
    if (c["type"] == "TexturePainter") return c["enabled"].get<bool>();
  return false;
}

TEST(ScenarioMakeup, AWorkshopVisitParksTheBrushAndGivesItBack) {
  sc::Run r = sc::runChecked(sc::Setup{}, "makeup_visit.jsonl");
  const json& small = sc::snapshot(r, "small");
  EXPECT_EQ(brush(small, "ActualBrush"), "small");
  int soundsBefore = sc::soundCalls(small, "play", "SoundManager/SmallBrushEmitter");
  EXPECT_EQ(soundsBefore, 1);

  const json& away = sc::snapshot(r, "away");
  EXPECT_EQ(brush(away, "ActualBrush"), "NoBrush");
  EXPECT_EQ(brush(away, "BrushWhenSwipe"), "small");
  EXPECT_FALSE(painterOn(away));

  const json& soon = sc::snapshot(r, "soon");  // 0.4 s after returning
  EXPECT_TRUE(painterOn(soon));
  EXPECT_EQ(brush(soon, "ActualBrush"), "NoBrush");
  const json& back = sc::snapshot(r, "back");  // 0.6 s
  EXPECT_EQ(brush(back, "ActualBrush"), "small");
  EXPECT_EQ(sc::field(back, "Main Camera", "TexturePainter", "F_DistancePoints"), 20);
  EXPECT_EQ(sc::soundCalls(back, "play", "SoundManager/SmallBrushEmitter"), soundsBefore + 1);

  // the sponge goes away and comes back; the brush behind it is not lost on the way
  const json& spongeAway = sc::snapshot(r, "spongeAway");
  EXPECT_EQ(brush(spongeAway, "SpongeEnabled"), true);
  EXPECT_EQ(brush(spongeAway, "BrushWhenSwipe"), "small");
  const json& spongeBack = sc::snapshot(r, "spongeBack");
  EXPECT_EQ(brush(spongeBack, "SpongeEnabled"), true);
  EXPECT_EQ(brush(spongeBack, "ActualBrush"), "NoBrush");
  EXPECT_EQ(sc::field(spongeBack, "HeadMesh", "PaintSurface", "isEraser"), 1);
  const json& end = sc::snapshot(r, "end");
  EXPECT_EQ(brush(end, "ActualBrush"), "small");
  EXPECT_EQ(sc::field(end, "HeadMesh", "PaintSurface", "isEraser"), 0);
}

}  // namespace
}  // namespace mw
