// Scenario tests of the pose workshop on the real character scene, run by the game
// binary headless: the permission table, the selfie mode with fake cameras and the feed's
// layout, read in the dumps.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/scenario.h"
#include "tests/support/temp_dir.h"

namespace mw {
namespace {

using nlohmann::json;
namespace sc = scenario;

const char* kToPose = R"({"at": 30, "invoke": "MenusAnimationsManager.GoToWorkShop", "args": [3]})"
                      "\n";
const std::string kCam = "android.permission.CAMERA", kWrite = "android.permission.WRITE_EXTERNAL_STORAGE";

std::string answer(int at, const std::string& permission, const char* with) {
  return R"({"at": )" + std::to_string(at) + R"(, "answer": {"permission": ")" + permission + R"(", "with": ")" + with +
         "\"}}\n";
}
std::string click(int at, const char* what) {
  return R"({"at": )" + std::to_string(at) + R"(, "click": ")" + what + "\"}\n";
}
std::string dump(int at, const char* label) {
  return R"({"at": )" + std::to_string(at) + R"(, "dump": ")" + label + "\"}\n";
}

json selfieOn(const json& snap) { return sc::field(snap, "Main Camera", "MenusAnimationsManager", "B_SelfieOn"); }
json active(const json& snap, const char* name) { return sc::object(snap, name)["active"]; }
std::vector<std::string> requests(const json& snap) {
  std::vector<std::string> out;
  for (const auto& p : snap["services"]["permissions"])
    if (p["op"] == "request") out.push_back(p["permission"]);
  return out;
}
json pref(const json& snap, const char* key) { return snap["services"]["prefs"].value(key, json()); }
int logged(const json& snap, const std::string& line) {
  int n = 0;
  for (const auto& l : snap["log"]) n += l == line;
  return n;
}
using V = std::vector<std::string>;

TEST(ScenarioPose, ThePermissionTable) {
  std::string s = kToPose;
  // A click is a tap: it lands in the frame after its line.
  s += click(120, "SelfieInBtn") + dump(122, "asked");
  s += answer(122, kCam, "granted") + answer(122, kWrite, "denied") + dump(124, "answered");
  s += click(125, "SelfieInBtn") + dump(127, "selfie");
  s += click(129, "SelfieOutBtn") + click(131, "CameraBtn") + dump(133, "write asked");
  s += answer(133, kWrite, "denied_dont_ask") + dump(135, "write refused");
  s += click(136, "CameraBtn") + click(138, "SelfieInBtn") + dump(140, "panel");
  s += click(141, "RequestValidation") + dump(165, "still up") + dump(175, "panel gone");
  s += answer(175, "android.permission.RECORD_AUDIO", "granted") + dump(177, "stranger");
  sc::Run r = sc::runChecked(sc::Setup{}, "", s);

  // A fresh press asks for both at once, and nothing else happens.
  const json& asked = sc::snapshot(r, "asked");
  EXPECT_EQ(requests(asked), (V{kCam, kWrite}));
  EXPECT_EQ(asked["services"]["pendingPermissions"], json(V{kCam, kWrite}));
  EXPECT_EQ(selfieOn(asked), false);
  EXPECT_EQ(active(asked, "AutorizationPanel"), false);

  // The answers are kept; after granting nothing happens until the next press.
  const json& answered = sc::snapshot(r, "answered");
  EXPECT_EQ(pref(answered, "CamPerm"), "Granted");
  EXPECT_EQ(pref(answered, "WritePerm"), "Denied");
  EXPECT_EQ(sc::field(answered, "NewPosePanel", "PoseBackgroundManager", "camPerm"), "Granted");
  EXPECT_EQ(selfieOn(answered), false);

  // Camera granted, write not: the selfie enters at once, with no question.
  const json& selfie = sc::snapshot(r, "selfie");
  EXPECT_EQ(selfieOn(selfie), true);
  EXPECT_EQ(requests(selfie).size(), 2u);

  // The camera button asks for the write permission only.
  EXPECT_EQ(requests(sc::snapshot(r, "write asked")), (V{kCam, kWrite, kWrite}));
  EXPECT_EQ(pref(sc::snapshot(r, "write refused"), "WritePerm"), "DeniedAndDontAskAgain");

  // A final refusal of write: the camera button explains, the selfie still works.
  const json& panel = sc::snapshot(r, "panel");
  EXPECT_EQ(active(panel, "AutorizationPanel"), true);
  EXPECT_EQ(requests(panel).size(), 3u);
  EXPECT_EQ(selfieOn(panel), true);
  EXPECT_EQ(sc::field(panel, "AutorizationText", "GetRightLanguageText", "TextID"), "GS016");

  // The confirm button hides the panel half a second later.
  EXPECT_EQ(active(sc::snapshot(r, "still up"), "AutorizationPanel"), true);
  EXPECT_EQ(active(sc::snapshot(r, "panel gone"), "AutorizationPanel"), false);

  // A stranger permission string is ignored and stored nowhere.
  const json& stranger = sc::snapshot(r, "stranger");
  EXPECT_EQ(logged(stranger, "Permissions: an answer for the unknown permission 'android.permission.RECORD_AUDIO' is ignored"), 1);
  EXPECT_EQ(stranger["services"]["prefs"], panel["services"]["prefs"]);
}

// A final camera refusal kept from an earlier run in the same data folder: the panel
// shows at the first press, with no question. Once the system's settings allow the
// camera, the press that finds it granted keeps "Granted".
TEST(ScenarioPose, AFinalRefusalFromAnEarlierRunShowsThePanelUntilTheCameraIsAllowed) {
  TempDir data;
  sc::Setup setup;
  setup.extraArgs = {"--data-dir", data.path};
  sc::Run first = sc::runChecked(setup, "", std::string(kToPose) + click(120, "SelfieInBtn") +
                                                answer(121, kCam, "denied_dont_ask") + dump(123, "refused"));
  EXPECT_EQ(pref(sc::snapshot(first, "refused"), "CamPerm"), "DeniedAndDontAskAgain");

  std::string s = kToPose;
  s += click(120, "SelfieInBtn") + dump(122, "panel");
  s += answer(122, kCam, "granted") + click(123, "SelfieInBtn") + dump(125, "allowed");
  sc::Run second = sc::runChecked(setup, "", s);
  const json& panel = sc::snapshot(second, "panel");
  EXPECT_EQ(active(panel, "AutorizationPanel"), true);
  EXPECT_TRUE(requests(panel).empty());
  EXPECT_EQ(selfieOn(panel), false);
  const json& allowed = sc::snapshot(second, "allowed");
  EXPECT_EQ(selfieOn(allowed), true);
  EXPECT_EQ(pref(allowed, "CamPerm"), "Granted");
}

// The selfie mode with a fake front camera: the steps in their order, the device named
// in the log, the feed laid out by what it reports, and leaving undoes it all and lets
// the camera go.
TEST(ScenarioPose, TheSelfieModeWithAFakeFrontCameraAndBack) {
  sc::Setup setup;
  setup.extraArgs = {"--fake-camera", "back,front:640x480"};
  std::string s = std::string(kToPose) + R"({"at": 30, "set": {"field": "SoundManager.FXOn", "value": true}})" "\n";
  s += answer(60, kCam, "granted") + click(120, "SelfieInBtn") + dump(122, "entered") + dump(125, "live");
  s += click(150, "SelfieOutBtn") + dump(152, "left");
  sc::Run r = sc::runChecked(setup, "", s);

  const json& live = sc::snapshot(r, "live");
  EXPECT_EQ(selfieOn(live), true);
  EXPECT_EQ(logged(live, "Device:Fake back camera 1IS FRONT FACING:False"), 1);
  EXPECT_EQ(logged(live, "Device:Fake front camera 2IS FRONT FACING:True"), 1);
  EXPECT_EQ(live["services"]["cameraOpen"], json(V{"Fake front camera 2"}));
  json cam = sc::field(live, "CamBackground", "BackgroundCamera", "FrontCam");
  EXPECT_EQ(cam["device"], "Fake front camera 2");
  EXPECT_EQ(cam["playing"], true);
  EXPECT_EQ(cam["width"], 640);
  EXPECT_GE(cam["frames"].get<int>(), 2);
  EXPECT_EQ(active(live, "CamBackground"), true);
  EXPECT_EQ(active(live, "SelfieOutBtn"), true);
  EXPECT_EQ(active(live, "SelfieInBtn"), false);
  EXPECT_EQ(active(live, "NoSelfieButtons"), false);
  EXPECT_EQ(sc::field(sc::snapshot(r, "entered"), "CameraViews", "CameraSystem", "way"), "go selfie");
  // Not mirrored: drawn flipped; the aspect is the feed's; no rotation.
  EXPECT_EQ(sc::field(live, "CamRawImage", "RawImage", "uvRect"), json({0, 1, 1, -1}));
  EXPECT_NEAR(sc::num(sc::field(live, "CamRawImage", "AspectRatioFitter", "aspectRatio")), 640.f / 480.f, 1e-5f);
  // The order of the steps: the stick, the sound, the feed, then the navigation.
  const json& entered = sc::snapshot(r, "entered");
  EXPECT_EQ(sc::soundCalls(entered, "play", "UI/NewPosePanel/Pose_Table/SelfieInBtn"), 1);
  EXPECT_EQ(sc::field(entered, "SelfieStick", "Animator", "triggersSinceDump"), json({"Use"}));

  const json& left = sc::snapshot(r, "left");
  EXPECT_EQ(selfieOn(left), false);
  EXPECT_EQ(left["services"]["cameraOpen"], json::array()) << "the camera light goes off";
  json paused = sc::field(left, "CamBackground", "BackgroundCamera", "FrontCam");
  EXPECT_EQ(paused["playing"], false);
  EXPECT_EQ(paused["width"], 640) << "the last picture stays";
  EXPECT_EQ(active(left, "CamBackground"), false);
  EXPECT_EQ(active(left, "SelfieOutBtn"), false);
  EXPECT_EQ(active(left, "SelfieInBtn"), true);
  EXPECT_EQ(active(left, "NoSelfieButtons"), true);
  EXPECT_EQ(sc::field(left, "CameraViews", "CameraSystem", "way"), "go start");
  EXPECT_EQ(sc::soundCalls(left, "play", "UI/NewPosePanel/SelfieOutBtn"), 1);
  EXPECT_EQ(sc::field(left, "SelfieStick", "Animator", "triggersSinceDump"), json({"Stop"}));
}

// What each set of devices gives: the camera chosen, the log, the layout.
TEST(ScenarioPose, TheCameraTableAndTheFeedsLayout) {
  struct Case {
    const char* cameras;
    const char* device;        // null: no feed
    const char* logLine;       // said once
    json uv;                   // null: not laid out
    float angle;
    float aspect;
  } cases[] = {
      {"none", nullptr, "No camera detected", json(), 0, 0},
      {"back", nullptr, "No front camera detected", json(), 0, 0},
      {"front,front", "Fake front camera 2", "Device:Fake front camera 1IS FRONT FACING:True", json({0, 1, 1, -1}), 0, 320.f / 240.f},
      {"front:640x480:90:mirrored", "Fake front camera 1", "Device:Fake front camera 1IS FRONT FACING:True", json({0, 0, 1, 1}), -90, 640.f / 480.f},
      {"front:64x48", "Fake front camera 1", "Device:Fake front camera 1IS FRONT FACING:True", json(), 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cameras);
    sc::Setup setup;
    setup.extraArgs = {"--fake-camera", c.cameras};
    sc::Run r = sc::runChecked(setup, "", std::string(kToPose) + answer(60, kCam, "granted") + click(120, "SelfieInBtn") +
                                              dump(125, "selfie"));
    const json& snap = sc::snapshot(r, "selfie");
    EXPECT_EQ(selfieOn(snap), true) << "the selfie mode switches on in any case";
    EXPECT_EQ(logged(snap, c.logLine), 1);
    json cam = sc::field(snap, "CamBackground", "BackgroundCamera", "FrontCam");
    if (!c.device) {
      EXPECT_TRUE(cam.is_null());
      continue;
    }
    EXPECT_EQ(cam["device"], c.device);
    json uv = sc::field(snap, "CamRawImage", "RawImage", "uvRect");
    float aspect = sc::num(sc::field(snap, "CamRawImage", "AspectRatioFitter", "aspectRatio"));
    float angle = sc::num(sc::object(snap, "CamRawImage")["local"]["euler"][2]);
    if (c.uv.is_null()) {
      // Under 100 pixels wide: waiting, said every frame, nothing laid out.
      EXPECT_GE(logged(snap, "Still waiting another frame for correct info..."), 3);
      EXPECT_EQ(uv, json({0, 0, 1, 1}));
      EXPECT_NEAR(aspect, 9.f / 16.f, 1e-5f);
      continue;
    }
    EXPECT_EQ(logged(snap, "Still waiting another frame for correct info..."), 0);
    EXPECT_EQ(uv, c.uv);
    EXPECT_NEAR(aspect, c.aspect, 1e-5f);
    EXPECT_NEAR(std::remainder(angle - c.angle, 360.f), 0.f, 1e-3f);
  }
}

}  // namespace
}  // namespace mw
