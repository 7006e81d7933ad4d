// Scenario tests of the face rig: the real character scene driven through input scripts
// (tests/scenarios/face_*.jsonl) by the game binary, checked in its state dumps.
#include <gtest/gtest.h>

#include "tests/support/scenario.h"

namespace mw {
namespace {

using nlohmann::json;
namespace sc = scenario;

using sc::num;
// The copy holds x, y and z in that order, relative to the object's parent, which is the space the
// controllers' limits are compared in.
json localPos(const json& snap, const std::string& name) { return sc::object(snap, name)["local"]["position"]; }
// Limits are read from the same dump as the position under test, so the expected values below
// follow what the scene sets instead of repeating its numbers.
float limit(const json& snap, const std::string& obj, const std::string& comp, const char* f) {
  return num(sc::field(snap, obj, comp, f));
}

// Callers name a script and then pick moments of the run with sc::snapshot, so each label used in
// a test has to match a dump label in its script.
sc::Run runOk(const std::string& script, const std::string& character = "Tobrik") {
  sc::Setup s;
  s.character = character;
  return sc::runChecked(s, script);
}

// The makeup workshop resets the face as the scene starts, and a reset makes every mouth
// shape live until a mouth handle is picked.
TEST(ScenarioFace, AfterStartTheRigIsRegisteredAndEveryMouthShapeIsLive) {
  sc::Setup s;
  s.frames = 30;  // after the reset the makeup workshop makes as the scene starts
  // No script runs here, so there are no labelled moments to pick and the test reads the run's own
  // dump. As sc::run is called directly, the exit code is asserted before anything in that dump is
  // used.
  sc::Run r = sc::run(s, "", "");
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  const json& d = r.dump;
  const char* controllers[] = {"EyebrowController", "MouthController", "SmileController", "GrinController",
                               "ZigzagController", "NoseController", "EyeLid_L_top_Controller",
                               "EyeLid_L_bot_Controller", "L_Eye_Controller", "EyeLid_R_top_Controller",
                               "EyeLid_R_bot_Controller", "R_Eye_Controller", "L_EarController", "R_EarController"};
  // The two arrays are paired by index: entry i is the hub field that must point at
  // controllers[i], for example "L_Ear" at "L_EarController". Both hold 14 entries and the loop
  // counts to 14, so a new controller needs an entry at the same place in each and a higher count.
  const char* hubFields[] = {"EyebrowController_base", "MouthController_base", "SmileController_base",
                             "GrinController_base", "ZigzagController_base", "NoseController", "L_EyeLid_Top",
                             "L_EyeLid_Bot", "L_Eye", "R_EyeLid_Top", "R_EyeLid_Bot", "R_Eye", "L_Ear", "R_Ear"};
  for (int i = 0; i < 14; ++i) {
    SCOPED_TRACE(controllers[i]);
    const json& o = sc::object(d, controllers[i]);
    ASSERT_FALSE(o.is_null());
    EXPECT_TRUE(o["activeInHierarchy"].get<bool>());
    // A reference to an object appears in the dump as that object's path, so equal paths prove the
    // field points at this very object.
    EXPECT_EQ(sc::field(d, "Main Camera", "GameManagerScript", hubFields[i]), o["path"]);
  }
  for (const char* h : {"MouthHandle", "SmileHandle", "GrinHandle", "ZigzagHandle"})
    EXPECT_EQ(sc::field(d, "Main Camera", "DragSystem", h), sc::object(d, h)["path"]) << h;
  for (const char* p : {"MouthHandleParent", "SmileHandleParent", "GrinHandleParent", "ZigzagHandleParent"})
    EXPECT_TRUE(sc::object(d, p)["active"].get<bool>()) << p;
  // the hub's switches once the start's reset is over
  EXPECT_EQ(sc::field(d, "Main Camera", "GameManagerScript", "canModify"), false);
  EXPECT_EQ(sc::field(d, "Main Camera", "GameManagerScript", "ShowHandles"), false);
  EXPECT_EQ(sc::field(d, "Main Camera", "GameManagerScript", "isResetting"), false);
  EXPECT_EQ(sc::field(d, "Main Camera", "GameManagerScript", "time"), 2.0);
}

TEST(ScenarioFace, NosePulledFarIsHeldAtTwiceItsLimitsAndSpringsBackWithOvershoot) {
  sc::Run r = runOk("face_nose_spring.jsonl");
  const json& held = sc::snapshot(r, "held");
  float maxY = limit(held, "NoseController", "Bone_controller", "maxY");
  float minX = limit(held, "NoseController", "Bone_controller", "minX");
  float maxX = limit(held, "NoseController", "Bone_controller", "maxX");
  json p = localPos(held, "NoseController");
  EXPECT_NEAR(num(p[1]), 2 * maxY, 1e-4) << "held at twice its y limit";
  // The bound on x is the full width of the range. With limits of -1 and 1 it is 1 - (-1) = 2,
  // which is twice the limit, as on y.
  EXPECT_NEAR(num(p[0]), maxX - minX, 1e-4) << "x held at maxX - minX";
  // After the release the nose rests a fifth inside its limits. With maxY = 1, minX = -1 and maxX
  // = 1 both values come to 0.8; the fifth taken off x is that of minX, which is negative, hence
  // the plus sign.
  float restY = maxY - maxY / 5, restX = maxX + minX / 5;
  // The start value lies above any real position, so the first sample replaces it. Five moments
  // are searched because the overshoot is brief and only one of them has to catch it.
  float lowest = 1e9f;
  for (const char* l : {"spring1", "spring2", "spring3", "spring4", "spring5"})
    lowest = std::min(lowest, num(localPos(sc::snapshot(r, l), "NoseController")[1]));
  // The margin of 0.01 is a hundred times the tolerance used for the rest position, so a slightly
  // inexact rest cannot pass for an overshoot.
  EXPECT_LT(lowest, restY - 0.01f) << "the elastic spring-back overshoots below its rest";
  json rest = localPos(sc::snapshot(r, "rest"), "NoseController");
  EXPECT_NEAR(num(rest[1]), restY, 1e-4);
  EXPECT_NEAR(num(rest[0]), restX, 1e-4);
  EXPECT_EQ(sc::field(sc::snapshot(r, "rest"), "NoseController", "Bone_controller", "isClamped"), true);
}

TEST(ScenarioFace, EarReleasedAtItsLimitsSettlesOnXAndStaysOnY) {
  sc::Run r = runOk("face_ear_release.jsonl");
  const json& held = sc::snapshot(r, "held");
  const char* ear = "L_EarController";
  float minX = limit(held, ear, "Bone_controller", "minX"), maxX = limit(held, ear, "Bone_controller", "maxX");
  float minY = limit(held, ear, "Bone_controller", "minY"), maxY = limit(held, ear, "Bone_controller", "maxY");
  json p = localPos(held, ear);
  float hx = num(p[0]), hy = num(p[1]);
  // Either side is accepted, so the check does not depend on which way the script drags the ear.
  bool atX = std::fabs(hx - maxX) < 1e-4f || std::fabs(hx - minX) < 1e-4f;
  bool atY = std::fabs(hy - maxY) < 1e-4f || std::fabs(hy - minY) < 1e-4f;
  // The rest position expected below is computed from the limits, which only makes sense if the
  // ear was released exactly there, so the test stops here otherwise.
  ASSERT_TRUE(atX && atY) << "the finger went far enough to pin both axes: " << p;
  json rest = localPos(sc::snapshot(r, "rest"), ear);
  // The side the ear was held on picks the formula. With limits of -1 and 1 it rests at 0.8 or
  // -0.8. Both formulas use minX, so with unequal limits the right side is still narrowed by a
  // fifth of minX, not of maxX.
  float expectX = hx > 0 ? maxX + minX / 5 : minX - minX / 5;
  EXPECT_NEAR(num(rest[0]), expectX, 1e-4);
  EXPECT_NEAR(num(rest[1]), hy, 1e-5) << "y is not narrowed";
}

TEST(ScenarioFace, HandleMovesTheMouthByItsOffsetAndTheParameterFollows) {
  sc::Run r = runOk("face_handle_drag.jsonl");
  const json& held = sc::snapshot(r, "held");
  json h = localPos(held, "MouthHandle");
  json m = localPos(held, "MouthController");
  float maxX = limit(held, "MouthController", "ConstraintController", "maxX");
  EXPECT_GT(std::fabs(num(h[0])), 0.01f) << "the handle moved";
  EXPECT_FLOAT_EQ(num(m[2]), 0) << "z is held at 0";
  // the controller starts at rest, so it is the handle's offset, clamped to its limits
  EXPECT_NEAR(num(m[0]), std::min(num(h[0]), maxX), 1e-4);
  // No clamp is applied on y, so the script has to keep the handle within the mouth's vertical
  // limits.
  EXPECT_NEAR(num(m[1]), num(h[1]), 1e-4);
  // the spring-back drives "mouth_x" frame by frame: the animator's value is the position
  for (const char* l : {"released1", "released2", "rest"}) {
    const json& s = sc::snapshot(r, l);
    const json& anim = sc::field(s, "Character", "Animator", "parameters");
    // Reading a missing key from a const json object is undefined behaviour in nlohmann::json, so
    // the parameter's presence is asserted before it is read.
    ASSERT_TRUE(anim.is_object() && anim["floats"].contains("mouth_x")) << l;
    {
      EXPECT_NEAR(num(anim["floats"]["mouth_x"]), num(localPos(s, "MouthController")[0]), 1e-5) << l;
    }
  }
  json rest = localPos(sc::snapshot(r, "rest"), "MouthController");
  // The mouth gives back a tenth of its limit, where the nose and ears give back a fifth: with
  // maxX = 1 it rests at 0.9.
  EXPECT_NEAR(num(rest[0]), maxX - maxX / 10, 1e-4) << "released at its x limit it settles at 90 %";
  // physics steps run at 50 Hz, so within two frames of the lift
  json hr = localPos(sc::snapshot(r, "released2"), "MouthHandle");
  EXPECT_FLOAT_EQ(num(hr[0]), 0) << "the handle jumps home when the finger lifts";
}

TEST(ScenarioFace, ASecondFingerCountsAsARelease) {
  sc::Run r = runOk("face_two_fingers.jsonl");
  const json& s = sc::snapshot(r, "twoDown");
  const char* ear = "L_EarController";
  float minX = limit(s, ear, "Bone_controller", "minX"), maxX = limit(s, ear, "Bone_controller", "maxX");
  float x = num(localPos(s, ear)[0]);
  // These are the narrowed limits of a released ear, -0.8 to 0.8 for limits of -1 and 1. A held
  // ear may reach the full limits, so staying inside this range is what tells a release from a
  // drag.
  EXPECT_GE(x, minX - minX / 5 - 1e-4f);
  EXPECT_LE(x, maxX + minX / 5 + 1e-4f);
  // An ear that was never grabbed would sit at 0 and pass the range check too, so a real
  // displacement is required as well.
  EXPECT_GT(std::fabs(x), 0.01f) << "the ear had moved";
}

TEST(ScenarioFace, LockedFaceHasNoCollidersDragsNothingAndIsSilent) {
  sc::Run r = runOk("face_locked.jsonl");
  const json& s = sc::snapshot(r, "locked");
  for (const char* n : {"NoseController", "L_EarController", "EyeLid_L_top_Controller"}) {
    const json& o = sc::object(s, n);
    for (const auto& c : o["components"])
      if (c["type"] == "SphereCollider") { EXPECT_FALSE(c["enabled"].get<bool>()) << n; }
  }
  json p = localPos(s, "NoseController");
  EXPECT_FLOAT_EQ(num(p[0]), 0);
  EXPECT_FLOAT_EQ(num(p[1]), 0);
  EXPECT_EQ(sc::soundCalls(r.dump, "play", "NoseEmitter"), 0);
}

TEST(ScenarioFace, DraggingTheNoseSoundsAndStillnessStopsIt) {
  sc::Run r = runOk("face_sound.jsonl");
  EXPECT_GE(sc::soundCalls(sc::snapshot(r, "moving"), "play"), 1);
  // The flag belongs to the nose's own controller, while the counts around it name no emitter, so
  // it is what ties the sound to the nose.
  EXPECT_EQ(sc::field(sc::snapshot(r, "moving"), "NoseController", "Bone_controller", "SoundLauched"), true);
  EXPECT_EQ(sc::field(sc::snapshot(r, "still"), "NoseController", "Bone_controller", "SoundLauched"), false);
  EXPECT_GE(sc::soundCalls(sc::snapshot(r, "still"), "stop"), 1);
}

TEST(ScenarioFace, EyelidAtThreeTenthsTurnsItsBoneMinusThirtyDegrees) {
  sc::Run r = runOk("face_eyelid.jsonl");
  const json& s = sc::snapshot(r, "lid");
  EXPECT_NEAR(num(localPos(s, "EyeLid_L_bot_Controller")[1]), 0.3f, 1e-4);
  // The controller names its bone by path, not by object name, so the bone is found by comparing
  // paths over all dumped objects. The pointer refers into the run's data and is valid only while
  // r lives.
  json bonePath = sc::field(s, "EyeLid_L_bot_Controller", "Bone_controller", "bone");
  ASSERT_TRUE(bonePath.is_string());
  const json* bone = nullptr;
  for (const auto& o : s["objects"])
    if (o["path"] == bonePath) bone = &o;
  ASSERT_TRUE(bone);
  float ex = num((*bone)["local"]["euler"][0]);
  // An angle of -30 may be dumped as -30 or as 330. Adding 360 to negative values maps both to
  // 330, so one comparison covers the two forms.
  EXPECT_NEAR(ex < 0 ? ex + 360 : ex, 330.0f, 0.05f);
}

TEST(ScenarioFace, NoDragWhileTheMouthOwnsTheTouchNorAfterAMissThatSlidesOn) {
  sc::Run r = runOk("face_ownership.jsonl");
  // LastController holds the path of a grabbed controller, so null means that the press grabbed
  // nothing.
  EXPECT_TRUE(sc::field(sc::snapshot(r, "owned"), "Main Camera", "DragSystem", "LastController").is_null());
  json p = localPos(sc::snapshot(r, "owned"), "NoseController");
  EXPECT_FLOAT_EQ(num(p[0]), 0);
  EXPECT_TRUE(sc::field(sc::snapshot(r, "slid"), "Main Camera", "DragSystem", "LastController").is_null());
}

TEST(ScenarioFace, NoDragNeitherDragsNorSuspendsSwiping) {
  sc::Run r = runOk("face_nodrag.jsonl");
  const json& s = sc::snapshot(r, "pressed");
  EXPECT_TRUE(sc::field(s, "Main Camera", "DragSystem", "LastController").is_null());
  // A grab sets B_StopSwipe, so false here shows that the refused press left the carousel free to
  // swipe.
  EXPECT_EQ(sc::field(s, "Main Camera", "MenusAnimationsManager", "B_StopSwipe"), false);
  json p = localPos(s, "NoseController");
  EXPECT_FLOAT_EQ(num(p[0]), 0);
  EXPECT_FLOAT_EQ(num(p[1]), 0);
}

TEST(ScenarioFace, OpeningTheFaceHidesTheHandles) {
  sc::Run r = runOk("face_switches.jsonl");
  // The first MeshRenderer found decides. An object without one counts as hidden, so the check
  // that the nose is shown must pass first to give the later hidden check its meaning.
  auto meshShown = [](const json& snap, const char* name) {
    for (const auto& c : sc::object(snap, name)["components"])
      if (c["type"] == "MeshRenderer") return c["enabled"].get<bool>();
    return false;
  };
  const json& shown = sc::snapshot(r, "shown");
  EXPECT_EQ(sc::field(shown, "Main Camera", "GameManagerScript", "ShowHandles"), true);
  EXPECT_TRUE(meshShown(shown, "NoseController"));
  const json& mod = sc::snapshot(r, "modifiable");
  EXPECT_EQ(sc::field(mod, "Main Camera", "GameManagerScript", "canModify"), true);
  EXPECT_EQ(sc::field(mod, "Main Camera", "GameManagerScript", "ShowHandles"), false);
  EXPECT_FALSE(meshShown(mod, "NoseController"));
  EXPECT_EQ(sc::field(sc::snapshot(r, "twice"), "Main Camera", "GameManagerScript", "ShowHandles"), false);
}

// The random-grimace key: nothing in the makeup workshop; a grimace in the grimace
// workshop, which SaveGrimace stores in slot -1.
TEST(ScenarioFace, TheRandomGrimaceKeyThrowsAFaceThatSaveGrimaceKeeps) {
  sc::Run r = runOk("face_random_key.jsonl");
  const char* names[] = {"EyebrowController", "MouthController", "NoseController", "L_EarController",
                         "R_EarController"};
  // Counts the controllers that left their rest position. Comparing with exactly 0 works because
  // an untouched controller stays at precisely 0 on both axes.
  auto moved = [&](const json& snap) {
    int n = 0;
    for (const char* c : names) {
      const json p = localPos(snap, c);
      if (num(p[0]) != 0 || num(p[1]) != 0) ++n;
    }
    return n;
  };
  EXPECT_EQ(moved(sc::snapshot(r, "makeup")), 0) << "the key does nothing outside the grimace workshop";
  const json& thrown = sc::snapshot(r, "thrown");
  // The face is random and may leave a controller or two where they were, so three moved out of
  // five is enough.
  EXPECT_GE(moved(thrown), 3);
  const json& prefs = sc::snapshot(r, "saved")["services"]["prefs"];
  EXPECT_NEAR(num(prefs["NoseController_X-1"]), num(localPos(thrown, "NoseController")[0]), 1e-4);
  EXPECT_NEAR(num(prefs["NoseController_Y-1"]), num(localPos(thrown, "NoseController")[1]), 1e-4);
  EXPECT_NEAR(num(prefs["R_Ear_Y-1"]), num(localPos(thrown, "R_EarController")[1]), 1e-4);
}

}  // namespace
}  // namespace mw
