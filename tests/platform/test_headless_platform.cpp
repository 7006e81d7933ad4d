// The headless services: scripted permissions, gallery files, analytics lines, the fake
// camera, the silent audio device, and whole-or-nothing file writes.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "engine/render/image.h"
#include "platform/files.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/language.h"
#include "tests/support/temp_dir.h"

using namespace mw;
namespace fs = std::filesystem;

// An answer that has been set stays for later requests: the single Granted below serves both the
// second request and the one its handler makes. A request without an answer stays pending through
// any number of polls.
TEST(HeadlessPlatform, RequestsWaitForAnAnswerThatArrivesAtTheNextPoll) {
  HeadlessPlatform p;
  PermissionService& perms = p.permissions();
  std::vector<std::string> got;
  perms.request(Permission::Camera, [&](Permission, PermissionAnswer a) { got.push_back(permissionAnswerName(a)); });
  p.pollEvents();
  EXPECT_TRUE(got.empty());
  EXPECT_EQ(p.pendingPermissionRequests(), 1);
  EXPECT_FALSE(perms.isGranted(Permission::Camera));

  p.setAnswer("android.permission.CAMERA", PermissionAnswer::DeniedDontAskAgain);
  EXPECT_TRUE(got.empty());  // answers come on the main loop, not inside setAnswer
  p.pollEvents();
  EXPECT_EQ(got, std::vector<std::string>{"denied_dont_ask"});
  EXPECT_FALSE(perms.isGranted(Permission::Camera));

  // A handler that asks again is answered at the following poll, not re-entrantly.
  p.setAnswer("android.permission.CAMERA", PermissionAnswer::Granted);
  perms.request(Permission::Camera, [&](Permission, PermissionAnswer a) {
    got.push_back(permissionAnswerName(a));
    // This request is made while an answer is being delivered. The poll that runs the outer
    // handler leaves got at two entries, and the next one adds the third.
    perms.request(Permission::Camera, [&](Permission, PermissionAnswer b) { got.push_back(std::string("again ") + permissionAnswerName(b)); });
  });
  p.pollEvents();
  EXPECT_EQ(got.size(), 2u);
  p.pollEvents();
  EXPECT_EQ(got.back(), "again granted");
  EXPECT_TRUE(perms.isGranted(Permission::Camera));
  EXPECT_FALSE(perms.isGranted(Permission::WriteStorage));

  auto list = p.servicesJson()["permissions"];
  // Three requests and their three answers make six entries, each request ahead of its answer.
  ASSERT_EQ(list.size(), 6u);
  EXPECT_EQ(list[0]["op"], "request");
  EXPECT_EQ(list[0]["permission"], "android.permission.CAMERA");
  EXPECT_EQ(list[1]["answer"], "denied_dont_ask");
}

// Platform strings are met only at the border: one naming no permission of ours is
// logged and answers nothing.
TEST(HeadlessPlatform, AnAnswerForAStrangerPermissionIsLoggedAndKeptNowhere) {
  HeadlessPlatform p;
  std::vector<std::string> lines;
  p.setLogSink([&](const std::string& l) { lines.push_back(l); });
  int answers = 0;
  // The waiting camera request is the probe: an answer credited to the wrong permission would
  // raise the count or empty the queue.
  p.permissions().request(Permission::Camera, [&](Permission, PermissionAnswer) { ++answers; });
  p.setAnswer("android.permission.RECORD_AUDIO", PermissionAnswer::Granted);
  p.setAnswer("", PermissionAnswer::Granted);
  p.pollEvents();
  EXPECT_EQ(answers, 0);
  EXPECT_EQ(p.pendingPermissionRequests(), 1);
  // The empty string counts as an unknown permission too, so both calls leave a line.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "Permissions: an answer for the unknown permission 'android.permission.RECORD_AUDIO' is ignored");
  EXPECT_EQ(permissionFromString("android.permission.WRITE_EXTERNAL_STORAGE"), Permission::WriteStorage);
  // Names are matched by case, so "camera" in small letters finds nothing.
  EXPECT_EQ(permissionFromString("android.permission.camera"), std::nullopt);
}

// The headless gallery writes into --gallery-dir at the fixed clock's time and records
// each save with its result; the share attachment is written and its opening recorded.
TEST(HeadlessPlatform, GalleryAndShareWriteTheirFilesAndRecordEveryRequest) {
  TempDir dir("mw-platform-test");
  HeadlessOptions o;
  o.galleryFolder = dir.path + "/gallery";
  o.dataFolder = dir.path + "/data";
  o.fixedClock = "2026-03-05T14:07:09";
  HeadlessPlatform p(o);
  std::tm t = p.gallery().localTime();
  EXPECT_EQ(t.tm_year + 1900, 2026);
  EXPECT_EQ(t.tm_sec, 9);
  RgbPicture pic{3, 2, std::vector<uint8_t>(3 * 2 * 3, 0)};
  pic.rgb[0] = 255;  // top-left pixel red
  PictureJobPtr saved = p.gallery().save("Album", "a.png", pic);
  PictureJobPtr shared = p.shareSheet().share(pic, "Image.png");
  // The refusal is complete before any flush, yet it still takes the second place in the gallery
  // records, with ok false.
  PictureJobPtr refused = p.gallery().save("..", "x.png", pic);
  EXPECT_TRUE(refused->finished() && !refused->ok());
  p.flushPictures();
  ASSERT_TRUE(saved->finished() && saved->ok()) << saved->error();
  EXPECT_EQ(saved->path(), dir.path + "/gallery/Album/a.png");
  Image back;
  ASSERT_TRUE(readPng(saved->path(), back));
  EXPECT_EQ(back.width, 3);
  // Image counts rows from the bottom: the red at rgb[0], in the top row of two, comes back at y =
  // 1, and y = 0 is black.
  EXPECT_EQ(back.at(0, 1)[0], 255);  // the top row is the file's first
  EXPECT_EQ(back.at(0, 0)[0], 0);
  ASSERT_TRUE(shared->ok()) << shared->error();
  EXPECT_EQ(fs::path(shared->path()).filename(), "Image.png");
  // The attachment sits exactly one folder below the data folder, in the folder made for this
  // share.
  EXPECT_EQ(fs::path(shared->path()).parent_path().parent_path(), fs::path(dir.path + "/data"));

  auto s = p.servicesJson();
  ASSERT_EQ(s["gallery"].size(), 2u);
  EXPECT_EQ(s["gallery"][0]["path"], saved->path());
  EXPECT_TRUE(s["gallery"][0]["ok"].get<bool>());
  EXPECT_FALSE(s["gallery"][1]["ok"].get<bool>());
  ASSERT_EQ(s["share"].size(), 1u);
  EXPECT_EQ(s["share"][0]["attachment"], "Image.png");
  EXPECT_EQ(s["share"][0]["path"], shared->path());
}

TEST(HeadlessPlatform, ServicesAreRecordedAndFactsComeFromOptions) {
  TempDir dir("mw-platform-test");
  HeadlessOptions o;
  o.dataFolder = dir.path;
  o.language = "fr";
  o.memoryMb = 1024;
  o.lightLux = 12.5f;
  o.width = 100;
  o.height = 200;
  HeadlessPlatform p(o);
  EXPECT_EQ(p.systemLanguage(), "French");
  EXPECT_EQ(p.deviceMemoryMb(), 1024);
  EXPECT_FLOAT_EQ(p.lightSensor().lux(), 12.5f);
  EXPECT_EQ(p.screenWidth(), 100);
  EXPECT_FALSE(p.hasGl());
  p.openUrl("https://example.org/store");
  p.analytics().event("RateUs", {{"Stars", 5}});
  p.analytics().event("RateUs", {{"Stars", 2}});

  auto s = p.servicesJson();
  EXPECT_EQ(s["urls"], nlohmann::json::array({"https://example.org/store"}));
  EXPECT_EQ(s["analytics"][1]["data"]["Stars"], 2);
  // One opened link and two events make three calls. Reading the light sensor is counted under
  // queries instead, once here.
  EXPECT_EQ(s["calls"].size(), 3u);
  EXPECT_EQ(s["queries"]["lightLux"], 1);
  std::string lines;
  ASSERT_TRUE(files::readWhole(dir.path + "/analytics.jsonl", 64 * files::kMiB, lines));
  // Each event ends its own line in analytics.jsonl, so two events give two line breaks.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 2);
}

TEST(HeadlessPlatform, TemporaryDataFolderIsMadeOnDemandAndRemovedAfter) {
  std::string folder;
  {
    // No data folder is given, so the first dataFolder() call makes one and the second must return
    // the same. The inner scope ends the platform's life before the folder is looked for again.
    HeadlessPlatform p;
    folder = p.dataFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_EQ(p.dataFolder(), folder);
  }
  EXPECT_FALSE(fs::exists(folder));
}

TEST(HeadlessPlatform, FakeCameraStreamsOnlyListedDevicesAndRecordsOpenAndClose) {
  HeadlessPlatform p;
  CameraService& cam = p.camera();
  // A platform starts with no cameras, and opening a name that is not listed gives null rather
  // than a stream.
  EXPECT_TRUE(cam.devices().empty());
  EXPECT_EQ(cam.open("Fake front camera 1"), nullptr);
  std::vector<FakeCameraDevice> devs;
  ASSERT_TRUE(parseFakeCameras("back,front:64x48", devs, nullptr));
  p.setCameraDevices(devs);
  ASSERT_EQ(cam.devices().size(), 2u);
  // The number is the place in the whole list, counted from 1, not a count per direction: the only
  // front camera comes second and is therefore 2.
  EXPECT_EQ(cam.devices()[1].name, "Fake front camera 2");
  EXPECT_TRUE(cam.devices()[1].front);
  {
    // The stream's lifetime is the open state: leaving this scope destroys it, which empties
    // cameraOpen and records the close.
    std::unique_ptr<CameraStream> s = cam.open("Fake front camera 2");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(p.servicesJson()["cameraOpen"], nlohmann::json::array({"Fake front camera 2"}));
    CameraFormat f = s->format();
    ASSERT_EQ(f.width, 64);
    // Four bytes a pixel make 64 * 48 * 4 = 12288, the least readFrame accepts; the call with one
    // byte less must fail.
    std::vector<uint8_t> a(64 * 48 * 4), b(a.size());
    double t0 = -1, t1 = -1;
    EXPECT_FALSE(s->readFrame(a.data(), a.size() - 1, t0));  // too small: nothing written
    ASSERT_TRUE(s->readFrame(a.data(), a.size(), t0));
    ASSERT_TRUE(s->readFrame(b.data(), b.size(), t1));
    EXPECT_NE(a, b);  // live: the band moves
    EXPECT_GT(t1, t0);
  }
  EXPECT_EQ(p.servicesJson()["cameraOpen"], nlohmann::json::array());
  auto calls = p.servicesJson()["camera"];
  EXPECT_EQ(calls.back()["op"], "close");
}

// Commas part the cameras and colons part a camera's options: size, rotation and mirrored.
// Repeated directions are allowed, but a trailing comma leaves an empty entry, which is refused.
TEST(HeadlessPlatform, FakeCameraSpecsParseOrSayWhatIsWrong) {
  struct Case {
    const char* list;
    bool ok;
    const char* error;  // part of the message
  } cases[] = {
      {"none", true, ""},
      {"front", true, ""},
      {"front,front", true, ""},
      {"back,front:640x480:90:mirrored", true, ""},
      {"side", false, "\"side\" is not front or back"},
      {"front:0x10", false, "1 to 4096"},
      {"front:45", false, "0, 90, 180 or 270"},
      {"front:shiny", false, "\"shiny\" is not a size"},
      {"front,", false, "is not front or back"},
  };
  for (const Case& c : cases) {
    std::vector<FakeCameraDevice> out;
    std::string err;
    EXPECT_EQ(parseFakeCameras(c.list, out, &err), c.ok) << c.list;
    // The message is compared only for refused lists, and only in part, so the wording around the
    // quoted piece may change.
    if (!c.ok) {
      EXPECT_NE(err.find(c.error), std::string::npos) << c.list << ": " << err;
    }
  }
  std::vector<FakeCameraDevice> out;
  ASSERT_TRUE(parseFakeCameras("back,front:640x480:90:mirrored", out, nullptr));
  ASSERT_EQ(out.size(), 2u);
  EXPECT_FALSE(out[0].info.front);
  EXPECT_EQ(out[1].format.width, 640);
  EXPECT_EQ(out[1].format.height, 480);
  EXPECT_EQ(out[1].format.rotation, 90);
  EXPECT_TRUE(out[1].format.mirrored);
}

// The test picture stands upright once drawn as the layout draws it: the arrow's tip
// (black) is above its shaft whatever the rotation and row order.
TEST(HeadlessPlatform, FakeCameraPictureIsUprightAfterTheLayoutUndoesRotationAndRowOrder) {
  for (int rot : {0, 90, 180, 270})
    for (bool mirrored : {false, true}) {
      // Width and height differ on purpose: with a square picture, a quarter turn that mixed them
      // up could pass unnoticed.
      CameraFormat f{80, 60, rot, mirrored};
      std::vector<uint8_t> px(size_t(f.width) * f.height * 4);
      FakeCamera::drawTestPicture(f, 0, px.data());
      // Undo what the layout undoes: rows to top-down, then turn clockwise by rot.
      const bool quarter = rot == 90 || rot == 270;
      // A quarter turn swaps the sides, so the 80x60 buffer is 60 wide and 80 high once upright.
      const int uw = quarter ? f.height : f.width, uh = quarter ? f.width : f.height;
      auto device = [&](int bx, int by) {  // by from the top
        // In a mirrored buffer the first row in memory is the bottom one, so by = 0 reads row 59
        // of 60.
        int row = mirrored ? f.height - 1 - by : by;
        const uint8_t* p = &px[(size_t(row) * f.width + bx) * 4];
        return int(p[0]) + p[1] + p[2];  // 0: black, the arrow
      };
      // Maps a point of the upright picture back to the buffer. With rot 90, upright (0, 0) reads
      // device (0, 59): the bottom left corner, which a clockwise quarter turn carries to the top
      // left.
      auto upright = [&](int ux, int uy) {
        switch (rot) {
          case 90: return device(uy, f.height - 1 - ux);
          case 180: return device(f.width - 1 - ux, f.height - 1 - uy);
          case 270: return device(f.width - 1 - uy, ux);
          default: return device(ux, uy);
        }
      };
      // Column of the arrow (a quarter across); the head is narrow at the top, wide below.
      int cx = uw / 4, top = uh / 10, len = uh / 3, half = std::max(2, uw / 10);
      EXPECT_EQ(upright(cx, top + 1), 0) << rot << " " << mirrored;
      EXPECT_EQ(upright(cx + half - 1, top + len / 2 - 1), 0) << rot << " " << mirrored;  // wide base of the head
      EXPECT_NE(upright(cx + half - 1, top + 2), 0) << rot << " " << mirrored;            // the tip is narrow
    }
}

// Both attempts are refused, but only the first is logged, so a caller that keeps trying does not
// fill the log.
TEST(HeadlessPlatform, AudioNeverOpensAndSaysSoOnce) {
  HeadlessPlatform p;
  std::vector<std::string> lines;
  p.setLogSink([&](const std::string& l) { lines.push_back(l); });
  EXPECT_FALSE(p.audio().open([](float*, int) {}));
  EXPECT_FALSE(p.audio().open([](float*, int) {}));
  EXPECT_FALSE(p.audio().isOpen());
  EXPECT_EQ(lines, std::vector<std::string>{"Audio: no audio device, running silent"});
}

TEST(PlatformFiles, AFailedWriteLeavesTheOldFileAndNoPart) {
  TempDir dir("mw-platform-test");
  std::string f = dir.path + "/settings.json";
  ASSERT_TRUE(files::writeWhole(f, std::string("old")));
  std::string err;
  // The target's folder is a file: nothing can be written there.
  EXPECT_FALSE(files::writeWhole(f + "/inner", std::string("new"), &err));
  EXPECT_FALSE(err.empty());
  fs::create_directories(dir.path + "/d");
  // Here the target itself is a folder. The part file is named after the target with ".tmp" added,
  // and it must be gone after the failure.
  EXPECT_FALSE(files::writeWhole(dir.path + "/d", std::string("new"), &err));
  EXPECT_FALSE(fs::exists(dir.path + "/d.tmp"));
  std::string back;
  ASSERT_TRUE(files::readWhole(f, 64 * files::kMiB, back));
  EXPECT_EQ(back, "old");
}

// Every caller words its own message from the failed step and file, so those must be right.
TEST(PlatformFiles, AFailureNamesItsStepAndFileAndFoldersAreMadeOnlyWhenAsked) {
  TempDir dir("mw-platform-test");
  const std::string deep = dir.path + "/a/b/c.bin";
  files::WriteFailure why;
  // With folder making switched off, the first step to fail is creating the part file, so the
  // failure names the ".tmp" path and not the target.
  EXPECT_FALSE(files::writeWholeOrFail(deep, "x", 1, false, &why));
  EXPECT_EQ(why.step, files::WriteFailure::Step::Create);
  EXPECT_EQ(why.file, deep + ".tmp");
  EXPECT_EQ(why.errnum, ENOENT);
  EXPECT_FALSE(fs::exists(dir.path + "/a"));
  ASSERT_TRUE(files::writeWholeOrFail(deep, "x", 1, true, &why));
  // A folder in the target's place: the rename fails, the target stays, no part is left.
  fs::create_directories(dir.path + "/d/inside");
  // The part file can be written beside the folder, so the failure comes only at the rename, and
  // this time the target is the file named.
  EXPECT_FALSE(files::writeWholeOrFail(dir.path + "/d", "new", 3, true, &why));
  EXPECT_EQ(why.step, files::WriteFailure::Step::Rename);
  EXPECT_EQ(why.file, dir.path + "/d");
  EXPECT_TRUE(fs::is_directory(dir.path + "/d/inside"));
  EXPECT_FALSE(fs::exists(dir.path + "/d.tmp"));
}

// Case does not matter for a code, and what follows "_" or "-" is dropped: "de_DE.UTF-8" gives
// German. A full language name passes through, while an unknown or empty text gives "Unknown".
TEST(Language, CodesAndNames) {
  struct {
    const char* in;
    const char* out;
  } cases[] = {{"de", "German"}, {"de_DE.UTF-8", "German"}, {"es-MX", "Spanish"}, {"FR", "French"},
               {"en", "English"}, {"German", "German"}, {"xx", "Unknown"}, {"", "Unknown"}};
  for (auto& c : cases) EXPECT_EQ(languageNameForCode(c.in), c.out) << c.in;
}
