// The gallery and the share sheet of the desktop and headless platforms: pictures are
// written whole on the writer thread, never over another picture, and the share
// attachment lives in a private folder of its own.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/image.h"
#include "platform/background_writer.h"
#include "platform/files.h"
#include "platform/gallery.h"
#include "tests/support/temp_dir.h"

namespace mw {
namespace {

namespace fs = std::filesystem;

// Only every third byte, from 0 on, is set: a 4x2 picture holds 24 bytes with red at 0, 3, up to
// 21. The red level serves as a mark that redOf reads back to tell which picture landed in which
// file.
RgbPicture picture(int w, int h, uint8_t red) {
  RgbPicture p{w, h, std::vector<uint8_t>(size_t(w) * size_t(h) * 3, 0)};
  for (size_t i = 0; i < p.rgb.size(); i += 3) p.rgb[i] = red;
  return p;
}

// A file that cannot be read as PNG gives -1, which no byte can hold, so a missing picture is
// never taken for one with red 0.
int redOf(const std::string& path) {
  Image img;
  return readPng(path, img) ? img.at(0, 0)[0] : -1;
}

// The error code makes a missing folder an empty list instead of an exception. Directory order is
// unspecified, so the names are sorted before they are compared.
std::vector<std::string> namesIn(const std::string& folder) {
  std::vector<std::string> out;
  std::error_code ec;
  for (auto& e : fs::directory_iterator(folder, ec)) out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

// All three saves ask for the same album and name before the flush, so each must find the names
// used by the ones queued ahead of it.
TEST(Gallery, ATakenNameGetsTheNextNumberAndNoPictureIsOverwritten) {
  TempDir dir("mw-gallery-test");
  BackgroundWriter writer;
  FolderGallery g(writer, [&] { return dir.path; });
  std::vector<PictureJobPtr> jobs;
  for (uint8_t red : {10, 20, 30}) jobs.push_back(g.save("Album", "Screenshot_4x2_x.png", picture(4, 2, red)));
  writer.flush();
  for (auto& j : jobs) ASSERT_TRUE(j->ok()) << j->error();
  EXPECT_EQ(namesIn(dir.path + "/Album"),
            (std::vector<std::string>{"Screenshot_4x2_x.png", "Screenshot_4x2_x_1.png", "Screenshot_4x2_x_2.png"}));
  // The distinct red levels tie each job to its own pixels; the listing alone would not show two
  // pictures that had swapped files.
  EXPECT_EQ(redOf(jobs[0]->path()), 10);
  EXPECT_EQ(redOf(jobs[1]->path()), 20);
  EXPECT_EQ(redOf(jobs[2]->path()), 30);
  auto rec = g.records();
  ASSERT_EQ(rec.size(), 3u);
  // A record keeps the name that was asked for, while its path is the one the job ended up with.
  EXPECT_EQ(rec[2]["name"], "Screenshot_4x2_x.png");
  EXPECT_EQ(rec[2]["path"], jobs[2]->path());
}

// Number 0 leaves the name alone, and the last dot decides where the number goes: "a.b.png" with 1
// becomes "a.b_1.png". Without a dot it goes at the end.
TEST(Gallery, NumberedNamesGoBeforeTheExtension) {
  EXPECT_EQ(numberedFileName("a.png", 0), "a.png");
  EXPECT_EQ(numberedFileName("a.png", 2), "a_2.png");
  EXPECT_EQ(numberedFileName("a.b.png", 1), "a.b_1.png");
  EXPECT_EQ(numberedFileName("noext", 3), "noext_3");
}

// Either T or a space may stand between date and time, and anything after the seconds refuses the
// text. tm_mon counts from 0, so March reads as 2.
TEST(Gallery, TheClockFlagTakesOnlyWholeLocalTimes) {
  std::tm t{};
  ASSERT_TRUE(parseClock("2026-03-05T14:07:09", t));
  EXPECT_EQ(t.tm_mon, 2);
  EXPECT_EQ(t.tm_hour, 14);
  EXPECT_TRUE(parseClock("2026-03-05 14:07:09", t));
  for (const char* bad : {"", "2026-03-05", "2026-13-05T14:07:09", "2026-03-05T24:00:00", "2026-03-05T14:07:09Z",
                          "2026-03-05X14:07:09", "tomorrow"})
    EXPECT_FALSE(parseClock(bad, t)) << bad;
}

// A write that runs out of room (the file size limit stands in for a full disk) and a
// gallery folder that cannot be made: the job fails saying why, and no file or
// temporary file is left behind.
TEST(Gallery, AFullDiskOrAnUnusableFolderFailsCleanlyWithNoHalfFile) {
  TempDir dir("mw-gallery-test");
  BackgroundWriter writer;
  FolderGallery g(writer, [&] { return dir.path; });
  {
    struct rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // Writing past the limit raises SIGXFSZ, which ends the process by default. Ignored, it lets
    // the write fail with an error the job can report.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    // Only the soft limit drops; the hard one stays, so the old value can be put back without
    // privileges.
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // Noise does not compress: the PNG is far past the limit.
    RgbPicture noisy = picture(256, 256, 0);
    // The fixed seed gives the same noise on every run. The picture holds 256 * 256 * 3 = 196608
    // bytes against a limit of 4096.
    uint32_t x = 12345;
    for (auto& b : noisy.rgb) b = uint8_t((x = x * 1103515245u + 12345u) >> 24);
    PictureJobPtr job = g.save("Album", "full.png", std::move(noisy));
    // The limit counts for the whole process and the write happens on the writer thread, so the
    // flush must come before the limit is restored.
    writer.flush();
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    ASSERT_TRUE(job->finished());
    EXPECT_FALSE(job->ok());
    EXPECT_NE(job->error().find("cannot write"), std::string::npos) << job->error();
    EXPECT_EQ(namesIn(dir.path + "/Album"), std::vector<std::string>{});
  }
  // A regular file takes the album's name, so no folder can be made there.
  ASSERT_TRUE(files::writeWhole(dir.path + "/NotAFolder", std::string("x")));
  PictureJobPtr job = g.save("NotAFolder", "a.png", picture(2, 2, 1));
  writer.flush();
  EXPECT_FALSE(job->ok());
  EXPECT_NE(job->error().find("NotAFolder"), std::string::npos) << job->error();
  EXPECT_EQ(namesIn(dir.path), (std::vector<std::string>{"Album", "NotAFolder"}));
}

TEST(Gallery, RefusedNamesAndEmptyPicturesFailAtOnce) {
  using namespace std::string_literals;
  TempDir dir("mw-gallery-test");
  BackgroundWriter writer;
  FolderGallery g(writer, [&] { return dir.path; });
  // The s suffix keeps the NUL: "x.png\0.txt"s has 10 characters, where a plain C string would end
  // at "x.png" and look acceptable.
  for (auto [album, name] : {std::pair{".."s, "x.png"s}, {"Album"s, "../x.png"s}, {"A/B"s, "x.png"s},
                             {"Album"s, ""s}, {"Album"s, "x.png\0.txt"s}, {"Album"s, "x.txt"s}}) {
    PictureJobPtr j = g.save(album, name, picture(2, 2, 1));
    EXPECT_TRUE(j->finished() && !j->ok()) << album << "/" << name;
  }
  // A 4x4 picture needs 48 bytes and gets 5. The flush below then shows that none of the refused
  // saves left even an album folder.
  PictureJobPtr j = g.save("Album", "x.png", RgbPicture{4, 4, std::vector<uint8_t>(5)});
  EXPECT_TRUE(j->finished() && !j->ok());
  writer.flush();
  EXPECT_EQ(namesIn(dir.path), std::vector<std::string>{});
}

// The attachment goes into a fresh folder only the game can enter, the file only the
// game can read; the previous share's folder goes; the opener is handed the finished file.
TEST(Share, TheAttachmentIsAPrivateFreshFileHandedToTheOpenerOnceWhole) {
  TempDir dir("mw-share-test");
  BackgroundWriter writer;
  std::vector<std::string> opened;
  std::vector<int> redSeen;
  // The picture is read inside the opener, at the moment of opening; a file not yet complete would
  // put -1 in redSeen.
  FileShare share(writer, [&] { return dir.path; }, [&](const std::string& path, std::string&) {
    opened.push_back(path);
    redSeen.push_back(redOf(path));
    return true;
  });
  PictureJobPtr first = share.share(picture(4, 4, 50), "Image.png");
  writer.flush();
  ASSERT_TRUE(first->ok()) << first->error();
  PictureJobPtr second = share.share(picture(4, 4, 60), "Image.png");
  writer.flush();
  ASSERT_TRUE(second->ok()) << second->error();
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[1], second->path());
  EXPECT_EQ(redSeen, (std::vector<int>{50, 60}));  // whole when opened
  EXPECT_EQ(fs::path(second->path()).filename(), "Image.png");
  fs::path folder = fs::path(second->path()).parent_path();
  // The second share removes the first one's folder, so first->path() is only a name from here on.
  EXPECT_NE(folder, fs::path(first->path()).parent_path());
  EXPECT_FALSE(fs::exists(fs::path(first->path()).parent_path())) << "the previous share's folder stays";
  struct stat st{};
  ASSERT_EQ(stat(folder.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  ASSERT_EQ(stat(second->path().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(share.records()[1]["path"], second->path());
}

TEST(Share, AnOpenerThatCannotStartFailsTheJobWithItsReason) {
  TempDir dir("mw-share-test");
  BackgroundWriter writer;
  FileShare share(writer, [&] { return dir.path; }, [](const std::string&, std::string& why) {
    why = "there is no desktop program to open pictures with";
    return false;
  });
  PictureJobPtr job = share.share(picture(2, 2, 1), "Image.png");
  writer.flush();
  EXPECT_FALSE(job->ok());
  EXPECT_EQ(job->error(), "there is no desktop program to open pictures with");
  EXPECT_FALSE(share.records()[0]["ok"].get<bool>());
}

}  // namespace
}  // namespace mw
