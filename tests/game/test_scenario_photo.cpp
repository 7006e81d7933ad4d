// Scenario tests of the photo: the real character scene at 1080x1920 with effects on,
// driven by the game binary, its gallery folder, share attachment and dumps read after.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "content/character/paint_pots.h"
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

namespace mw {
namespace {

// The bounding box of the pixels of `shot` left of x = 900 (the colour column is beyond)
// that are near `colour` and differ from `photo` there (the label's text over the
// photo), rows from the bottom.
struct Box {
  int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1, n = 0;
  float cx() const { return (float(x0) + float(x1)) / 2; }
  float cy() const { return (float(y0) + float(y1)) / 2; }
  int w() const { return x1 - x0 + 1; }
  int h() const { return y1 - y0 + 1; }
};
Box colouredBox(const Image& shot, const Image& photo, const int rgb[3]) {
  Box b;
  for (int y = 0; y < shot.height; ++y)
    for (int x = 0; x < std::min(shot.width, 900); ++x) {
      const uint8_t* p = shot.at(x, y);
      const uint8_t* q = photo.at(x, y);
      int near = 0, moved = 0;
      for (int c = 0; c < 3; ++c) {
        near = std::max(near, std::abs(int(p[c]) - rgb[c]));
        moved = std::max(moved, std::abs(int(p[c]) - int(q[c])));
      }
      if (near > 40 || moved < 60) continue;
      b.x0 = std::min(b.x0, x);
      b.y0 = std::min(b.y0, y);
      b.x1 = std::max(b.x1, x);
      b.y1 = std::max(b.y1, y);
      ++b.n;
    }
  return b;
}

// The label typed by the script, coloured red with its sound, dragged, then scaled by 1.5
// and turned a quarter by two fingers: the shared picture shows the red text at the
// label's place, its width now upright and half as big again; then the label is empty.
TEST(ScenarioPhoto, TheSharedPictureShowsTheTypedLabelInItsColourPlaceSizeAndAngle) {
  std::string script =
      "{\"at\": 0, \"set\": {\"field\": \"SoundManager.FXOn\", \"value\": true}}\n"
      "{\"at\": 1, \"invoke\": \"MenusAnimationsManager.GoToWorkShop\", \"args\": [3]}\n" +
      kGranted +
      "{\"at\": 79, \"click\": \"CameraBtn\"}\n"
      "{\"at\": 100, \"click\": \"EditTextBtn\"}\n"
      "{\"at\": 102, \"text\": \"HELLO\"}\n"
      "{\"at\": 103, \"dump\": \"typing\"}\n"
      "{\"at\": 103, \"key\": {\"name\": \"Return\", \"phase\": \"down\"}}\n"
      "{\"at\": 104, \"key\": {\"name\": \"Return\", \"phase\": \"up\"}}\n"
      "{\"at\": 106, \"click\": \"TextColorRed\"}\n"
      "{\"at\": 108, \"dump\": \"typed\"}\n"
      "{\"at\": 108, \"screenshot\": \"@DIR/typed.png\"}\n"
      "{\"at\": 110, \"touch\": {\"id\": 0, \"phase\": \"began\", \"object\": \"TextOnScreenshot\"}}\n";
  for (int i = 1; i <= 10; ++i)
    script += "{\"at\": " + std::to_string(110 + i) + ", \"touch\": {\"id\": 0, \"phase\": \"moved\", \"x\": " +
              std::to_string(540 + 20 * i) + ", \"y\": " + std::to_string(960 + 30 * i) + "}}\n";
  script +=
      "{\"at\": 125, \"touch\": {\"id\": 0, \"phase\": \"ended\", \"x\": 740, \"y\": 1260}}\n"
      "{\"at\": 130, \"touch\": {\"id\": 0, \"phase\": \"began\", \"x\": 640, \"y\": 700}}\n"
      "{\"at\": 131, \"touch\": {\"id\": 1, \"phase\": \"began\", \"x\": 440, \"y\": 700}}\n"
      "{\"at\": 132, \"touch\": {\"id\": 0, \"phase\": \"moved\", \"x\": 440, \"y\": 1000}}\n"
      "{\"at\": 134, \"touch\": {\"id\": 1, \"phase\": \"ended\", \"x\": 440, \"y\": 700}}\n"
      "{\"at\": 134, \"touch\": {\"id\": 0, \"phase\": \"ended\", \"x\": 440, \"y\": 1000}}\n"
      "{\"at\": 140, \"dump\": \"placed\"}\n"
      "{\"at\": 150, \"click\": \"ShareBtn\"}\n"
      "{\"at\": 152, \"answer\": {\"grownup\": \"pass\"}}\n"
      "{\"at\": 160, \"dump\": \"shared\"}\n";
  sc::Run r = sc::runChecked(photoSetup(), "", script);
  auto label = [&](const json& snap, const std::string& f) { return sc::field(snap, "TextOnScreenshot", "TextOnScreenshot", f); };
  const json& typing = sc::snapshot(r, "typing");
  EXPECT_EQ(label(typing, "text"), "HELLO");
  EXPECT_EQ(typing["services"]["textInput"]["open"], true);
  const json& typed = sc::snapshot(r, "typed");
  EXPECT_EQ(typed["services"]["textInput"]["open"], false);
  EXPECT_EQ(sc::field(typed, "BtnTxt", "Text", "text"), "HELLO");
  const PaintPot& red = paintPots()[4];
  ASSERT_STREQ(red.name, "Red");
  json colour = label(typed, "ActualTextColor");
  ASSERT_TRUE(colour.is_array());
  EXPECT_NEAR(colour[0].get<float>(), red.colour.r, 1e-4);
  EXPECT_NEAR(colour[1].get<float>(), red.colour.g, 1e-4);
  EXPECT_EQ(sc::soundCalls(typed, "play", "TextColorEmitter") + sc::soundCalls(typed, "play", "SoundManager/TextColorEmitter"), 1);

  const json& placed = sc::snapshot(r, "placed");
  const json& obj = sc::object(placed, "TextOnScreenshot");
  ASSERT_TRUE(obj["screen"].is_array());
  float lx = obj["screen"][0].get<float>(), ly = obj["screen"][1].get<float>();
  EXPECT_NEAR(obj["local"]["scale"][0].get<float>(), 1.5f, 1e-3);
  EXPECT_NEAR(obj["local"]["euler"][2].get<float>(), 90.f, 1e-2);

  const std::string album = r.dir + "/gallery/Tobrik Mugwrinkle";
  Image photo, before, shared;
  ASSERT_TRUE(readPng(album + "/" + kName + ".png", photo));
  ASSERT_TRUE(readPng(r.dir + "/typed.png", before));
  ASSERT_TRUE(readPng(album + "/" + kName + "_1.png", shared));
  const int rgbRed[3] = {int(red.colour.r * 255 + 0.5f), int(red.colour.g * 255 + 0.5f), int(red.colour.b * 255 + 0.5f)};
  Box flat = colouredBox(before, photo, rgbRed);
  Box turned = colouredBox(shared, photo, rgbRed);
  ASSERT_GT(flat.n, 500) << "no red text on the editor";
  ASSERT_GT(turned.n, 500) << "no red text in the shared picture";
  EXPECT_GT(flat.w(), 2 * flat.h()) << "HELLO lies along the photo before it is turned";
  EXPECT_NEAR(flat.cx(), 540, 8);
  EXPECT_NEAR(flat.cy(), 960, 30);
  // turned a quarter: the word stands up, half as big again, where the label is
  EXPECT_NEAR(float(turned.h()), 1.5f * float(flat.w()), 0.08f * 1.5f * float(flat.w()));
  EXPECT_NEAR(float(turned.w()), 1.5f * float(flat.h()), 0.15f * 1.5f * float(flat.h()));
  EXPECT_NEAR(turned.cx(), lx, 30);
  EXPECT_NEAR(turned.cy(), ly, 30);

  const json& shared_ = sc::snapshot(r, "shared");
  EXPECT_EQ(label(shared_, "text"), "");
  EXPECT_NEAR(sc::object(shared_, "TextOnScreenshot")["local"]["scale"][0].get<float>(), 1.f, 1e-4);
}

}  // namespace
}  // namespace mw
