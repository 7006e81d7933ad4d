// Scenario tests of the mouth grimace system, the eyes and the controllers' locks on the
// real character scene (tests/scenarios/grimace_*.jsonl, eyes_*.jsonl, face_locks.jsonl),
// on a screen 1000 pixels high: a tenth of the screen height is 100 px.
#include <gtest/gtest.h>

#include "engine/core/mathutil.h"
#include "tests/support/scenario.h"

namespace mw {
namespace {

using nlohmann::json;
namespace sc = scenario;
using sc::num;

const char* kMouth = "NewGrimaceSystem";

// The height of 1000 is what turns the scripts' pixels into the expected numbers: 100 px of
// vertical pull is 1 unit, so 20 px reads 0.2. Another height would shift the expected pulls. The
// seed is fixed so that random choices do not differ between runs.
sc::Run runOn1000(const std::string& script, const std::string& character = "Tobrik") {
  sc::Setup s;
  s.character = character;
  s.screenW = 600;
  s.screenH = 1000;
  s.extraArgs = {"--seed", "5"};
  return sc::runChecked(s, script);
}
// The mouth's controllers rest at local zero, so this position can be read directly as the pull.
Vec3 localOf(const json& snap, const std::string& name) {
  json p = sc::object(snap, name)["local"]["position"];
  return Vec3(num(p[0]), num(p[1]), num(p[2]));
}
json mouthField(const json& snap, const std::string& f) { return sc::field(snap, "MouthCollider", kMouth, f); }
// Compares exactly, without a tolerance. A zero start position is the mark for "no touch held", so
// a release has to write back true zeros, not merely small values.
bool zero(const json& v) { return v == json::array({0.0, 0.0, 0.0}); }
// The names of the masks a dump lists as open.
std::vector<std::string> openMasks(const json& snap) {
  std::vector<std::string> out;
  for (const auto& p : sc::field(snap, "MouthMasks", "ChooseMouthMode", "OpenMasks")) {
    std::string path = p.get<std::string>();
    // A mask is dumped as its scene path and only the part after the last slash is kept. Without a
    // slash rfind gives npos, npos + 1 wraps to 0, and the whole string stays.
    out.push_back(path.substr(path.rfind('/') + 1));
  }
  return out;
}
using Names = std::vector<std::string>;
// Limits are read from the same snapshot as the position, so the clamp checks keep working when
// the scene's limits are tuned.
float limitOf(const json& snap, const std::string& ctl, const char* f) {
  return num(sc::field(snap, ctl, "ConstraintController", f));
}

// The snapshots come from one run, so each check builds on the pulls before it. The axes are
// crossed: MouthController holds the right corner's height in x and the left's in y, while
// GrinController holds the right stretch in y and the left in x.
TEST(ScenarioGrimace, OneFingerMovesOneCornerAndStretchesIt) {
  sc::Run r = runOn1000("grimace_one_finger.jsonl");
  const json& right = sc::snapshot(r, "right");
  EXPECT_FALSE(zero(mouthField(right, "V3_StartPos"))) << "the mouth owns the touch";
  EXPECT_EQ(mouthField(right, "RightOfMouth"), true);
  EXPECT_EQ(openMasks(right), (Names{"MouthMask_Mouth", "MouthMask_Grin"}));
  // 20 px up: the right corner +0.2; 10 px outward: the stretch +0.2 · 0.5
  EXPECT_NEAR(localOf(right, "MouthController").x, 0.2f, 1e-4);
  EXPECT_NEAR(localOf(right, "GrinController").y, 0.1f, 1e-4);
  EXPECT_NEAR(localOf(right, "GrinController").x, 0.f, 1e-6) << "the left corner is untouched";
  // 100 px up would add 1: held at the limit
  const json& high = sc::snapshot(r, "high");
  EXPECT_NEAR(localOf(high, "MouthController").x, limitOf(high, "MouthController", "maxX"), 1e-4);
  // left of its start: the stretch stays at 0, never negative
  const json& inward = sc::snapshot(r, "inward");
  EXPECT_NEAR(localOf(inward, "GrinController").y, 0.f, 1e-6);
  // The height reads 0.2 again after being held at maxX, so reaching the limit does not make the
  // corner stick there.
  EXPECT_NEAR(localOf(inward, "MouthController").x, 0.2f, 1e-4);
  // the release keeps the pulled mouth and frees the touch
  const json& rel = sc::snapshot(r, "released");
  EXPECT_TRUE(zero(mouthField(rel, "V3_StartPos")));
  EXPECT_TRUE(openMasks(rel).empty()) << "the release closes the masks";
  EXPECT_EQ(sc::field(rel, "MouthMasks", "ChooseMouthMode", "CloseMasks").size(), 4u);
  EXPECT_NEAR(localOf(rel, "MouthController").x, 0.2f, 1e-4);
  // The value kept at release is what a later drag must preserve: the drag on the left below still
  // finds the right corner at 0.2.
  EXPECT_NEAR(num(mouthField(rel, "F_LastMouthXValue")), 0.2f, 1e-4) << "the snapshot was taken";
  // a drag on the left: 30 px down and 10 px outward; the right corner keeps 0.2
  const json& left = sc::snapshot(r, "left");
  EXPECT_EQ(mouthField(left, "RightOfMouth"), false);
  EXPECT_NEAR(localOf(left, "MouthController").x, 0.2f, 1e-4);
  EXPECT_NEAR(localOf(left, "MouthController").y, -0.3f, 1e-4);
  EXPECT_NEAR(localOf(left, "GrinController").x, 0.1f, 1e-4);
  EXPECT_NEAR(localOf(left, "GrinController").y, 0.f, 1e-6) << "the right stretch went back to 0 above";
}

// The plain mouth handle follows its controller at physics steps; a release must not
// let its stale start undo the pull.
TEST(ScenarioGrimace, EveryReleaseKeepsThePull) {
  sc::Run r = runOn1000("grimace_release.jsonl");
  EXPECT_NEAR(localOf(sc::snapshot(r, "end"), "MouthController").x, 0.3f, 1e-4);
}

// Two gestures in one run. I_MouthMode is -1 while undecided, 1 for a smile and 0 for a zigzag,
// depending on whether the change in the fingers' distance or their common travel is larger. The
// first gesture must be fully released, with both start positions zero, before the second is
// judged.
TEST(ScenarioGrimace, TwoFingersSpreadIntoASmileAndTravelIntoAZigzag) {
  sc::Run r = runOn1000("grimace_two_fingers.jsonl");
  const json& decided = sc::snapshot(r, "decided");
  EXPECT_EQ(mouthField(decided, "I_MouthMode"), 1) << "spread 10 px against travel 5 px: a smile";
  EXPECT_EQ(mouthField(decided, "V3_SecondStartPos"), json::array({320.0, 375.0, 0.0}));
  EXPECT_EQ(openMasks(decided), Names{"MouthMask_Smile"});
  const json& wide = sc::snapshot(r, "wide");
  float maxX = limitOf(wide, "SmileController", "maxX");
  // The full maxX is added to the snapshot, so any snapshot from 0 up ends exactly at maxX after
  // the clamp.
  EXPECT_NEAR(localOf(wide, "SmileController").x, maxX, 1e-4) << "1.5 times apart: snapshot + max, clamped";
  EXPECT_NEAR(localOf(wide, "ZigzagController").y, 0.f, 1e-6);
  const json& rel = sc::snapshot(r, "released");
  EXPECT_TRUE(zero(mouthField(rel, "V3_StartPos")));
  EXPECT_TRUE(zero(mouthField(rel, "V3_SecondStartPos")));
  EXPECT_TRUE(openMasks(rel).empty());

  const json& undecided = sc::snapshot(r, "undecided");
  EXPECT_EQ(mouthField(undecided, "I_MouthMode"), -1) << "their distance never changed";
  // The first gesture may have left a smile behind, so the expected value is the gesture's own
  // snapshot and not 0: a ratio of 1 must add nothing to it.
  float smileBefore = num(mouthField(undecided, "F_LastSmileXValue"));
  EXPECT_NEAR(localOf(undecided, "SmileController").x, smileBefore, 1e-4) << "ratio 1 leaves the smile";
  EXPECT_NEAR(localOf(undecided, "ZigzagController").y, 0.f, 1e-6);
  const json& zz = sc::snapshot(r, "zigzag");
  EXPECT_EQ(mouthField(zz, "I_MouthMode"), 0) << "travel 20 px against a 2 px change: a zigzag";
  EXPECT_NEAR(localOf(zz, "ZigzagController").y, 0.2f, 1e-4) << "mean vertical travel 20 px";
  EXPECT_EQ(openMasks(zz), Names{"MouthMask_Zigzag"});
  // The same gesture goes on: a mean travel of 25 px gives 0.25, measured from the start of the
  // touch and not added to the earlier 0.2.
  EXPECT_NEAR(localOf(sc::snapshot(r, "zigzag2"), "ZigzagController").y, 0.25f, 1e-4);
  EXPECT_EQ(mouthField(sc::snapshot(r, "zigzag2"), "I_MouthMode"), 0) << "decided once per gesture";
}

TEST(ScenarioGrimace, NoGestureOutsideTheGrimaceWorkshopOrOffTheMouth) {
  sc::Run r = runOn1000("grimace_elsewhere.jsonl");
  for (const char* label : {"makeup", "missed"}) {
    SCOPED_TRACE(label);
    const json& s = sc::snapshot(r, label);
    // The start position shows that no gesture began at all; the controllers at 0 show that
    // nothing was pulled either.
    EXPECT_TRUE(zero(mouthField(s, "V3_StartPos")));
    EXPECT_NEAR(localOf(s, "MouthController").x, 0.f, 1e-6);
    EXPECT_NEAR(localOf(s, "GrinController").y, 0.f, 1e-6);
  }
}

// Locking the face (the grimace workshop closing) silences a controller that still
// sounds and makes every facial controller untouchable, the eyebrow and the eyes too.
TEST(ScenarioGrimace, LockingTheFaceStopsItsSoundAndEveryCollider) {
  sc::Run r = runOn1000("face_locks.jsonl");
  const char* controllers[] = {"EyebrowController", "NoseController", "L_Eye_Controller", "R_Eye_Controller",
                               "EyeLid_L_top_Controller", "L_EarController"};
  // Gives false when the object has no SphereCollider. The check on the "open" snapshot therefore
  // has to come first: it fails for a controller without a collider, which would otherwise pass as
  // locked.
  auto colliderOn = [](const json& snap, const char* name) {
    for (const auto& c : sc::object(snap, name)["components"])
      if (c["type"] == "SphereCollider") return c["enabled"].get<bool>();
    return false;
  };
  for (const char* n : controllers) EXPECT_TRUE(colliderOn(sc::snapshot(r, "open"), n)) << n;
  const json& sounding = sc::snapshot(r, "sounding");
  // An assertion that ends the test, because without a sounding nose the checks on stopping it
  // would prove nothing.
  ASSERT_EQ(sc::field(sounding, "NoseController", "Bone_controller", "SoundLauched"), true);
  // Stop calls add up over the run, so the count before the lock is kept and only an increase
  // counts as the lock's own stop.
  int stopsBefore = sc::soundCalls(sounding, "stop", "SoundManager/NoseEmitter");
  const json& locked = sc::snapshot(r, "locked");
  EXPECT_EQ(sc::field(locked, "NoseController", "Bone_controller", "SoundLauched"), false);
  EXPECT_GT(sc::soundCalls(locked, "stop", "SoundManager/NoseEmitter"), stopsBefore) << "stopped although the nose still moves";
  for (const char* n : controllers) EXPECT_FALSE(colliderOn(locked, n)) << n;
  const json& brow = sc::snapshot(r, "brow");
  EXPECT_NEAR(localOf(brow, "EyebrowController").y, 0.f, 1e-6) << "the eyebrow cannot be dragged";
  // Not moving is not enough: the drag system must not have taken the eyebrow as its controller
  // either.
  EXPECT_NE(sc::field(brow, "Main Camera", "DragSystem", "LastController"),
            sc::object(brow, "EyebrowController")["path"]);
}

// World positions, so that the iris, the pupil and the eyeball can be subtracted from each other
// whatever their parents are.
Vec3 worldOf(const json& snap, const std::string& name) {
  json p = sc::object(snap, name)["world"]["position"];
  return Vec3(num(p[0]), num(p[1]), num(p[2]));
}
json eyesField(const json& snap, const std::string& f) {
  return sc::field(snap, "EyeTarget", "EyeControllerScript", f);
}

// V3_InitialPos and T_PupilSelected change together: zero and null while no pupil is held, both
// set by a grab, both cleared by the release.
TEST(ScenarioEyes, APupilIsGrabbedOnlyInTheGrimaceWorkshopAndRollsOnItsOwnEyeball) {
  sc::Run r = runOn1000("eyes_pupil.jsonl");
  const json& makeup = sc::snapshot(r, "makeup");
  EXPECT_TRUE(zero(eyesField(makeup, "V3_InitialPos")));
  EXPECT_TRUE(eyesField(makeup, "T_PupilSelected").is_null());
  const json& grabbed = sc::snapshot(r, "grabbed");
  EXPECT_FALSE(zero(eyesField(grabbed, "V3_InitialPos")));
  EXPECT_EQ(eyesField(grabbed, "T_PupilSelected"), sc::object(grabbed, "R_Pupil")["path"]);
  // off the eye to the left: the iris sits on the right eyeball, on its left side
  const json& rolled = sc::snapshot(r, "rolled");
  Vec3 ball = worldOf(rolled, "Right_Eye_Collider"), iris = worldOf(rolled, "R_Iris");
  // The radius is measured from the iris at rest instead of being written down, so it fits the
  // eyeball of the loaded character.
  Vec3 restIris = worldOf(sc::snapshot(r, "rest"), "R_Iris") - worldOf(sc::snapshot(r, "rest"), "Right_Eye_Collider");
  float radius = glm::length(restIris);
  EXPECT_NEAR(glm::length(iris - ball), radius, 1e-3f) << "on its eyeball";
  // Being on the sphere alone would also hold for an iris that never moved. Half a radius to the
  // left is a turn of at least 30 degrees out of the eyeball's middle plane, as the sine of 30
  // degrees is 0.5.
  EXPECT_LT(iris.x - ball.x, -0.5f * radius) << "rolled toward the finger";
  Vec3 marker = worldOf(rolled, "R_Pupil");
  // The pupil is a separate object from the iris, so it is checked against the same sphere on its
  // own, with twice the tolerance.
  EXPECT_NEAR(glm::length(marker - ball), radius, 2e-3f) << "the drag put the pupil on the eyeball's side";
  const json& released = sc::snapshot(r, "released");
  EXPECT_TRUE(zero(eyesField(released, "V3_InitialPos")));
  EXPECT_TRUE(eyesField(released, "T_PupilSelected").is_null());
}

}  // namespace
}  // namespace mw
