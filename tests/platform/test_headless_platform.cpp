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

TEST(HeadlessPlatform, RequestsWaitForAnAnswerThatArrivesAtTheNextPoll) {
  HeadlessPlatform p;
  // The handlers capture this list and the platform by reference, so both must outlive the polls
  // that run them.
  std::vector<std::string> got;
  p.requestPermission("CAM", [&](PermissionAnswer a) { got.push_back(permissionAnswerName(a)); });
  // A poll without a scripted answer leaves the request pending instead of dropping it or denying
  // it.
  p.pollEvents();
  EXPECT_TRUE(got.empty());
  EXPECT_EQ(p.pendingPermissionRequests(), 1);
  EXPECT_FALSE(p.hasPermission("CAM"));

  p.setAnswer("CAM", PermissionAnswer::DeniedDontAskAgain);
  EXPECT_TRUE(got.empty());  // answers come on the main loop, not inside setAnswer
  p.pollEvents();
  EXPECT_EQ(got, std::vector<std::string>{"denied_dont_ask"});
  EXPECT_FALSE(p.hasPermission("CAM"));

  // A handler that asks again is answered at the following poll, not re-entrantly.
  p.setAnswer("CAM", PermissionAnswer::Granted);
  // The answer is already set when this request is made, yet the handler still has to wait for the
  // poll.
  p.requestPermission("CAM", [&](PermissionAnswer a) {
    got.push_back(permissionAnswerName(a));
    p.requestPermission("CAM", [&](PermissionAnswer b) { got.push_back(std::string("again ") + permissionAnswerName(b)); });
  });
  p.pollEvents();
  // One denial and one grant so far: the request made inside the handler has not been answered by
  // the same poll.
  EXPECT_EQ(got.size(), 2u);
  p.pollEvents();
  EXPECT_EQ(got.back(), "again granted");
  EXPECT_TRUE(p.hasPermission("CAM"));

  auto perms = p.servicesJson()["permissions"];
  // Three requests and their three answers, recorded as they happened, so entry 1 is the answer to
  // entry 0.
  ASSERT_EQ(perms.size(), 6u);
  EXPECT_EQ(perms[0]["op"], "request");
  EXPECT_EQ(perms[1]["answer"], "denied_dont_ask");
}

TEST(HeadlessPlatform, GallerySavesArePngFilesAndUnsafeNamesAreRefused) {
  TempDir dir("mw-platform-test");
  HeadlessOptions o;
  o.galleryFolder = dir.path;
  HeadlessPlatform p(o);
  // Three by two pixels with four bytes each, 24 bytes in all, start out as zero. Byte 0 is the
  // red of the first pixel and byte 3 its alpha.
  PlatformPicture pic{3, 2, std::vector<uint8_t>(3 * 2 * 4, 0)};
  pic.rgba[0] = 255;  // bottom-left pixel red
  pic.rgba[3] = 255;
  ASSERT_TRUE(p.saveToGallery("Album", "a.png", pic));
  Image back;
  ASSERT_TRUE(readPng(dir.path + "/Album/a.png", back));
  EXPECT_EQ(back.width, 3);
  EXPECT_EQ(back.height, 2);
  EXPECT_EQ(back.at(0, 0)[0], 255);  // rows stay bottom-up through the file
  // With two rows, a vertical flip on the way through the file would put the red pixel here.
  EXPECT_EQ(back.at(0, 1)[0], 0);

  using namespace std::string_literals;
  // The `s` suffix keeps the NUL inside the last name; as a plain literal it would end at "x.png".
  for (auto [album, name] : {std::pair{".."s, "x.png"s}, {"Album"s, "../x.png"s}, {"A/B"s, "x.png"s}, {"Album"s, ""s},
                             {"Album"s, "x.png\0.txt"s}})
    EXPECT_FALSE(p.saveToGallery(album, name, pic)) << album << "/" << name;
  // These are the places where refused names would have landed: "../x.png" inside the album leads
  // to the gallery folder itself, and the name cut at its NUL to the album.
  EXPECT_FALSE(fs::exists(dir.path + "/x.png"));
  EXPECT_FALSE(fs::exists(dir.path + "/Album/x.png"));
  // Four by four pixels need 64 bytes and there are 5, so the size must be checked before anything
  // is written.
  PlatformPicture broken{4, 4, std::vector<uint8_t>(5)};
  EXPECT_FALSE(p.saveToGallery("Album", "broken.png", broken));
  EXPECT_FALSE(fs::exists(dir.path + "/Album/broken.png"));

  auto g = p.servicesJson()["gallery"];
  // One save, five refused names and one broken picture: refusals are recorded too, with `ok`
  // false.
  ASSERT_EQ(g.size(), 7u);
  EXPECT_TRUE(g[0]["ok"].get<bool>());
  EXPECT_FALSE(g[6]["ok"].get<bool>());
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
  EXPECT_FLOAT_EQ(p.lightLux(), 12.5f);
  EXPECT_EQ(p.screenWidth(), 100);
  EXPECT_FALSE(p.hasGl());
  p.openUrl("https://example.org/store");
  p.analyticsEvent("RateUs", {{"Stars", 5}});
  p.analyticsEvent("RateUs", {{"Stars", 2}});
  std::string shared = dir.path + "/Image.png";
  // Sharing depends on the file being there, so it is written first; the missing one below is
  // refused but still recorded.
  ASSERT_TRUE(files::writeWhole(shared, std::string("png")));
  EXPECT_TRUE(p.share(shared, "Image.png"));
  EXPECT_FALSE(p.share(dir.path + "/missing.png", "Image.png"));

  auto s = p.servicesJson();
  EXPECT_EQ(s["urls"], nlohmann::json::array({"https://example.org/store"}));
  EXPECT_EQ(s["analytics"][1]["data"]["Stars"], 2);
  EXPECT_EQ(s["share"][0]["attachment"], "Image.png");
  EXPECT_FALSE(s["share"][1]["ok"].get<bool>());
  // One URL, two analytics events and two shares. The light reading is counted under `queries` and
  // does not add to these.
  EXPECT_EQ(s["calls"].size(), 5u);
  EXPECT_EQ(s["queries"]["lightLux"], 1);
  std::string lines;
  ASSERT_TRUE(files::readWhole(dir.path + "/analytics.jsonl", 64 * files::kMiB, lines));
  // Each event ends its own line, so two newlines mean two complete records.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 2);
}

TEST(HeadlessPlatform, TemporaryDataFolderIsMadeOnDemandAndRemovedAfter) {
  // Declared outside the block so that the path can still be checked once the platform is
  // destroyed.
  std::string folder;
  {
    HeadlessPlatform p;
    folder = p.dataFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_TRUE(fs::is_directory(folder));
    // Asking again returns the folder already made, not a second one.
    EXPECT_EQ(p.dataFolder(), folder);
  }
  EXPECT_FALSE(fs::exists(folder));
}

TEST(HeadlessPlatform, FakeCameraShowsATestPatternOnlyForListedDevices) {
  HeadlessPlatform p;
  PlatformPicture pic;
  EXPECT_TRUE(p.cameraDevices().empty());
  EXPECT_FALSE(p.cameraFrame("Front", pic));
  p.setCameraDevices({{"Front", true}});
  ASSERT_TRUE(p.cameraFrame("Front", pic));
  EXPECT_EQ(pic.rgba.size(), size_t(pic.width) * size_t(pic.height) * 4);
  PlatformPicture next;
  ASSERT_TRUE(p.cameraFrame("Front", next));
  // Two frames asked for in a row must differ, so a picture that is merely repeated would fail
  // here.
  EXPECT_NE(pic.rgba, next.rgba);  // live: the band moves
  EXPECT_FALSE(p.cameraFrame("Back", pic));
}

TEST(HeadlessPlatform, AudioNeverOpensAndSaysSoOnce) {
  HeadlessPlatform p;
  std::vector<std::string> lines;
  // The sink is set before the first `open`, since the message comes once and would otherwise be
  // missed.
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
  // A folder stands where the file should go. The write must fail and also clear away the ".tmp"
  // file beside it.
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
  // With `false` the folders `a/b` are not made, so creating the temporary file already fails and
  // the error names "c.bin.tmp", not the target.
  EXPECT_FALSE(files::writeWholeOrFail(deep, "x", 1, false, &why));
  EXPECT_EQ(why.step, files::WriteFailure::Step::Create);
  EXPECT_EQ(why.file, deep + ".tmp");
  EXPECT_EQ(why.errnum, ENOENT);
  EXPECT_FALSE(fs::exists(dir.path + "/a"));
  // The same write succeeds once it may make the folders, which shows that they were all that was
  // lacking.
  ASSERT_TRUE(files::writeWholeOrFail(deep, "x", 1, true, &why));
  // A folder in the target's place: the rename fails, the target stays, no part is left.
  fs::create_directories(dir.path + "/d/inside");
  EXPECT_FALSE(files::writeWholeOrFail(dir.path + "/d", "new", 3, true, &why));
  EXPECT_EQ(why.step, files::WriteFailure::Step::Rename);
  // The temporary file could be created here, so the failure comes a step later and names the
  // target instead.
  EXPECT_EQ(why.file, dir.path + "/d");
  EXPECT_TRUE(fs::is_directory(dir.path + "/d/inside"));
  EXPECT_FALSE(fs::exists(dir.path + "/d.tmp"));
}

TEST(Language, CodesAndNames) {
  // The cases cover a region after "_" or "-", upper case, and a full name that passes through:
  // "de_DE.UTF-8" gives "German". An unlisted code and an empty one both give "Unknown".
  struct {
    const char* in;
    const char* out;
  } cases[] = {{"de", "German"}, {"de_DE.UTF-8", "German"}, {"es-MX", "Spanish"}, {"FR", "French"},
               {"en", "English"}, {"German", "German"}, {"xx", "Unknown"}, {"", "Unknown"}};
  for (auto& c : cases) EXPECT_EQ(languageNameForCode(c.in), c.out) << c.in;
}
