// Scenario tests of the photo: the real character scene at 1080x1920 with effects on,
// driven by the game binary, its gallery folder, share attachment and dumps read after.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/render/image.h"
#include "platform/files.h"
#include "tests/support/scenario.h"

namespace mw {
namespace {

using nlohmann::json;
namespace sc = scenario;
namespace fs = std::filesystem;

const char* kName = "Screenshot_1080x1920_2026-03-05_14-07-09";

// Both permissions the camera button asks for, granted before the workshop opens.
const std::string kGranted =
    "{\"at\": 2, \"answer\": {\"permission\": \"android.permission.CAMERA\", \"with\": \"granted\"}}\n"
    "{\"at\": 2, \"answer\": {\"permission\": \"android.permission.WRITE_EXTERNAL_STORAGE\", \"with\": \"granted\"}}\n";

sc::Setup photoSetup() {
  sc::Setup s;
  s.extraArgs = {"--clock", "2026-03-05T14:07:09"};
  return s;
}

std::vector<std::string> listing(const std::string& folder) {
  std::vector<std::string> out;
  std::error_code ec;
  for (auto& e : fs::directory_iterator(folder, ec)) out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

// PNG colour type (byte 25 of the file): 2 is RGB without alpha.
int pngColourType(const std::string& path) {
  std::string bytes;
  if (!files::readWhole(path, 64 * files::kMiB, bytes) || bytes.size() < 26) return -1;
  return static_cast<unsigned char>(bytes[25]);
}

// Mean absolute channel difference over a square of side 2r+1 around (x, y), rows from
// the bottom (Image's order).
float diff(const Image& a, const Image& b, int x, int y, int r = 6) {
  double sum = 0;
  int n = 0;
  for (int dy = -r; dy <= r; ++dy)
    for (int dx = -r; dx <= r; ++dx) {
      int px = std::clamp(x + dx, 0, a.width - 1), py = std::clamp(y + dy, 0, a.height - 1);
      for (int c = 0; c < 3; ++c) sum += std::abs(int(a.at(px, py)[c]) - int(b.at(px, py)[c]));
      n += 3;
    }
  return float(sum / n);
}

json hub(const json& snap, const std::string& f) { return sc::field(snap, "Main Camera", "GameManagerScript", f); }
json photo(const json& snap, const std::string& f) { return sc::field(snap, "Main Camera", "CameraUIManager", f); }
bool activeIn(const json& snap, const std::string& name) {
  const json& o = sc::object(snap, name);
  return !o.is_null() && o["activeInHierarchy"].get<bool>();
}

// The camera button (its permissions granted) pressed in frame 80: read in frame 83, the
// interface back at the end of frame 85, no permission panel over the editor;
// the photo has the flat background instead of the 3D backdrop and none of the
// interface. The share, from the editor's button past the grown-up check, gives the second file, records the
// first share and blocks touches until it is handed on; the camera button then takes a
// third photo in the same second.
TEST(ScenarioPhoto, CaptureShareAndASecondPhotoInOneSecondGiveThreeWholeFiles) {
  std::string script =
      "{\"at\": 0, \"set\": {\"field\": \"SoundManager.FXOn\", \"value\": true}}\n"
      "{\"at\": 1, \"invoke\": \"MenusAnimationsManager.GoToWorkShop\", \"args\": [3]}\n" +
      kGranted +
      "{\"at\": 79, \"screenshot\": \"@DIR/pose.png\"}\n"
      "{\"at\": 79, \"dump\": \"pose\"}\n"
      "{\"at\": 79, \"click\": \"CameraBtn\"}\n"
      "{\"at\": 83, \"dump\": \"f2\"}\n"
      "{\"at\": 84, \"dump\": \"f3\"}\n"
      "{\"at\": 85, \"dump\": \"f4\"}\n"
      "{\"at\": 86, \"dump\": \"f5\"}\n"
      "{\"at\": 95, \"screenshot\": \"@DIR/editor.png\"}\n"
      "{\"at\": 100, \"click\": \"ShareBtn\"}\n"
      "{\"at\": 102, \"answer\": {\"grownup\": \"pass\"}}\n"
      "{\"at\": 103, \"dump\": \"s1\"}\n"
      "{\"at\": 104, \"dump\": \"s2\"}\n"
      "{\"at\": 105, \"dump\": \"s3\"}\n"
      "{\"at\": 106, \"dump\": \"s4\"}\n"
      "{\"at\": 130, \"click\": \"CancelBtn\"}\n"
      "{\"at\": 200, \"click\": \"CameraBtn\"}\n"
      "{\"at\": 240, \"dump\": \"again\"}\n";
  sc::Run r = sc::runChecked(photoSetup(), "", script);
  const std::string album = r.dir + "/gallery/Tobrik Mugwrinkle";
  EXPECT_EQ(listing(album), (std::vector<std::string>{std::string(kName) + ".png", std::string(kName) + "_1.png",
                                                      std::string(kName) + "_2.png"}));

  // the frames of the capture
  const json& f2 = sc::snapshot(r, "f2");
  EXPECT_EQ(photo(f2, "getCapture"), true);
  EXPECT_EQ(photo(f2, "frame"), 0);
  const json& f3 = sc::snapshot(r, "f3");
  EXPECT_EQ(photo(f3, "getCapture"), false);
  EXPECT_EQ(photo(f3, "frame"), -1);
  EXPECT_FALSE(activeIn(sc::snapshot(r, "f4"), "UI"));
  EXPECT_TRUE(activeIn(sc::snapshot(r, "f5"), "UI"));
  EXPECT_TRUE(activeIn(sc::snapshot(r, "f5"), "EditScreenshotPanel"));
  EXPECT_FALSE(activeIn(sc::snapshot(r, "f5"), "AutorizationPanel"));

  // the photo: a whole RGB picture without the interface or the 3D backdrop
  std::string shotPath = album + "/" + kName + ".png";
  EXPECT_EQ(pngColourType(shotPath), 2);
  Image shot, pose, editor;
  ASSERT_TRUE(readPng(shotPath, shot));
  ASSERT_EQ(shot.width, 1080);
  ASSERT_EQ(shot.height, 1920);
  ASSERT_TRUE(readPng(r.dir + "/pose.png", pose));
  ASSERT_TRUE(readPng(r.dir + "/editor.png", editor));
  // the pose table's camera button is gone, and the 3D backdrop with it
  const json& cameraBtn = sc::object(sc::snapshot(r, "pose"), "CameraBtn");
  ASSERT_FALSE(cameraBtn.is_null());
  ASSERT_TRUE(cameraBtn["screen"].is_array()) << cameraBtn.dump();
  int bx = int(cameraBtn["screen"][0].get<float>()), by = int(cameraBtn["screen"][1].get<float>());
  EXPECT_GT(diff(pose, shot, bx, by), 25.f) << "the camera button shows in the photo";
  // the backdrop's sea reaches higher than the flat picture's: there the photo shows sky
  EXPECT_GT(diff(pose, shot, 100, 770), 25.f) << "the 3D backdrop shows in the photo";
  // the face is in both
  EXPECT_LT(diff(pose, shot, 540, 1150, 3), 40.f);

  // the share: a picture of the editor without its controls
  const json& fin = r.dump;
  ASSERT_EQ(fin["services"]["share"].size(), 1u);
  const json& share = fin["services"]["share"][0];
  EXPECT_EQ(share["attachment"], "Image.png");
  EXPECT_TRUE(share["ok"].get<bool>());
  Image shared;
  ASSERT_TRUE(readPng(album + "/" + kName + "_1.png", shared));
  const json& shareBtn = sc::object(sc::snapshot(r, "s4"), "ShareBtn");
  ASSERT_TRUE(shareBtn["screen"].is_array());
  int sx = int(shareBtn["screen"][0].get<float>()), sy = int(shareBtn["screen"][1].get<float>());
  EXPECT_GT(diff(editor, shot, sx, sy), 25.f) << "the editor shows its share button";
  EXPECT_LT(diff(shared, shot, sx, sy), 6.f) << "the share button is in the shared picture";
  EXPECT_LT(diff(shared, shot, 540, 960), 6.f);

  // the records of the first share, and the overlay until the share is handed on
  const json& prefs = fin["services"]["prefs"];
  EXPECT_EQ(prefs["saves"], 1);
  EXPECT_TRUE(prefs.contains("Save_0"));
  EXPECT_TRUE(prefs.contains("NoseController_X0"));
  EXPECT_TRUE(prefs.contains("R_Ear_Y0"));
  bool blocked = false, released = false;
  for (const char* label : {"s1", "s2", "s3", "s4"}) {
    const json& s = sc::snapshot(r, label);
    if (activeIn(s, "StopInput") && hub(s, "ShareOn") == true) blocked = true;
    if (blocked && !activeIn(s, "StopInput") && hub(s, "ShareOn") == false) released = true;
  }
  EXPECT_TRUE(blocked);
  EXPECT_TRUE(released);

  // the camera button takes a photo again
  const json& again = sc::snapshot(r, "again");
  EXPECT_TRUE(activeIn(again, "EditScreenshotPanel"));
  EXPECT_EQ(photo(again, "getCapture"), false);
}

// In the selfie mode the flat background picture stays away: the front camera's picture
// of the press's frame is behind the character in the photo, and the feed stays paused
// under the editor.
TEST(ScenarioPhoto, ASelfiePhotoKeepsTheFrozenCameraPictureBehindTheCharacter) {
  std::string script =
      "{\"at\": 1, \"invoke\": \"MenusAnimationsManager.GoToWorkShop\", \"args\": [3]}\n" +
      kGranted +
      "{\"at\": 70, \"click\": \"SelfieInBtn\"}\n"
      "{\"at\": 160, \"screenshot\": \"@DIR/selfie.png\"}\n"
      "{\"at\": 160, \"click\": \"CameraBtn\"}\n"
      "{\"at\": 200, \"dump\": \"done\"}\n"
      "{\"at\": 230, \"dump\": \"later\"}\n";
  sc::Setup setup = photoSetup();
  setup.extraArgs.push_back("--fake-camera");
  setup.extraArgs.push_back("front:640x480");
  sc::Run r = sc::runChecked(setup, "", script);
  Image shot, selfie;
  ASSERT_TRUE(readPng(r.dir + "/gallery/Tobrik Mugwrinkle/" + kName + ".png", shot));
  ASSERT_TRUE(readPng(r.dir + "/selfie.png", selfie));
  EXPECT_LT(diff(selfie, shot, 20, 1900), 4.f);
  EXPECT_LT(diff(selfie, shot, 1060, 20), 4.f);
  const json& done = sc::snapshot(r, "done");
  EXPECT_TRUE(activeIn(done, "EditScreenshotPanel"));
  EXPECT_FALSE(activeIn(done, "AutorizationPanel"));
  json feed = sc::field(done, "CamBackground", "BackgroundCamera", "FrontCam");
  EXPECT_EQ(feed["playing"], false);
  EXPECT_EQ(sc::field(sc::snapshot(r, "later"), "CamBackground", "BackgroundCamera", "FrontCam")["frames"], feed["frames"]);
}

}  // namespace
}  // namespace mw
