// The clip reader and the video player: the packaged logo clip reads at its own size and
// rate; damaged files end in an error or a short clip, never a crash or a hang; the
// player shows pictures at the clip's rate, ends after the last one, and loops when told.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/video/video_clip.h"
#include "engine/video/video_player.h"
#include "tests/support/phone_engine.h"
#include "tests/support/temp_dir.h"

namespace mw {
namespace {

// Runs VideoClip directly, then VideoPlayer inside a phone engine stepped frame by frame. Both
// halves use the same clip, whose 90 pictures at 30 a second are the source of the counts and
// times expected below, so a replaced clip means new numbers. The damaged inputs are made in
// memory from the clip's bytes, while the player's bad file is written to a temporary folder.
const std::string kClip = std::string(MW_SOURCE_DIR) + "/assets/logo/logo.webm";

// A file that cannot be opened gives an empty vector, not an error, so the caller checks the size.
std::vector<uint8_t> readAll(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}

TEST(VideoClip, ThePackagedLogoClipReadsAtItsOwnSizeAndRate) {
  VideoClip clip;
  std::string error;
  ASSERT_TRUE(clip.open(kClip, error)) << error;
  EXPECT_EQ(clip.width(), 720);
  EXPECT_EQ(clip.height(), 720);
  EXPECT_DOUBLE_EQ(clip.frameRate(), 30);
  Image img;
  double t = 0;
  std::vector<double> times;
  // An error leaves this loop just as the end does; the picture count after it tells them apart.
  while (clip.next(img, t, error) == VideoClip::Next::Frame) {
    ASSERT_EQ(img.rgba.size(), size_t(720) * 720 * 4);
    times.push_back(t);
  }
  ASSERT_EQ(times.size(), 90u) << error;
  // Picture 1 belongs at 0.0333 s; the slack of 1 ms admits a time kept in whole milliseconds,
  // 0.033.
  for (size_t i = 0; i < times.size(); ++i) EXPECT_NEAR(times[i], double(i) / 30, 1e-3) << i;
  EXPECT_EQ(clip.next(img, t, error), VideoClip::Next::End) << "the end stays the end";
}

TEST(VideoClip, DamagedFilesEndInAnErrorOrAShortClipNeverAHang) {
  std::vector<uint8_t> good = readAll(kClip);
  // The cuts below rely on this size: with 4000 bytes the hole would run from 1333 to 3333, still
  // inside the file.
  ASSERT_GT(good.size(), 4000u);
  std::vector<uint8_t> noise(5000);
  // Computed rather than random, so each run reads the same noise.
  for (size_t i = 0; i < noise.size(); ++i) noise[i] = uint8_t((i * 2654435761u) >> 13);
  std::vector<uint8_t> holed = good;
  for (size_t i = good.size() / 3; i < good.size() / 3 + 2000; ++i) holed[i] = 0;
  std::vector<uint8_t> scrambled = good;
  // The first 400 bytes stay intact so that the container still opens; XOR with a nonzero value
  // changes each byte it touches.
  for (size_t i = 400; i < scrambled.size(); i += 97) scrambled[i] ^= 0x5a;
  const std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    bool opens;  // whether the container still opens
  } cases[] = {
      {"empty", {}, false},
      {"noise", noise, false},
      {"a picture's header", png, false},
      {"the header only", std::vector<uint8_t>(good.begin(), good.begin() + 300), false},
      {"cut in half", std::vector<uint8_t>(good.begin(), good.begin() + long(good.size() / 2)), true},
      {"a hole in the middle", holed, true},
      {"every 97th byte flipped", scrambled, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VideoClip clip;
    std::string error;
    auto start = std::chrono::steady_clock::now();
    bool opened = clip.openMemory(c.bytes, error);
    int frames = 0;
    if (opened) {
      Image img;
      double t = 0, last = -1;
      // Starting last at -1 lets a first picture at time 0 pass. Damage may stop the clip with End
      // or an error, and both are accepted; the cap of 1000 stops a reader that keeps giving
      // pictures.
      for (VideoClip::Next n; (n = clip.next(img, t, error)) == VideoClip::Next::Frame && frames < 1000; ++frames) {
        EXPECT_GT(t, last);
        last = t;
      }
    } else {
      EXPECT_FALSE(error.empty());
    }
    EXPECT_EQ(opened, c.opens) << error;
    EXPECT_LE(frames, 90);
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 20.0);
  }
  VideoClip missing;
  std::string error;
  EXPECT_FALSE(missing.open("/nonexistent/logo.webm", error));
  EXPECT_FALSE(error.empty());
}

// The codec libraries come with the first open clip and go with the last: the program
// links none of them, so a run that plays no clip never has them resident.
TEST(VideoClip, TheCodecLibrariesAreMappedOnlyWhileAClipIsOpen) {
  // Reads the process's current mappings afresh on each call, so the answer follows loading and
  // unloading.
  auto codecMapped = [] {
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);)
      if (line.find("/libavcodec.so") != std::string::npos) return true;
    return false;
  };
  // Holds only if clips opened by earlier tests in this process have been released.
  ASSERT_FALSE(codecMapped()) << "linked into the program";
  std::string error;
  {
    // The block's end destroys both clips: first is already closed by then, so second is the one
    // that lets the libraries go.
    VideoClip first, second;
    ASSERT_TRUE(first.open(kClip, error)) << error;
    EXPECT_TRUE(codecMapped());
    ASSERT_TRUE(second.open(kClip, error)) << error;
    first.close();
    EXPECT_TRUE(codecMapped()) << "one clip is still open";
    Image img;
    double t = 0;
    // Decoding after first.close() shows that the remaining clip still works, not merely that the
    // library is still mapped.
    EXPECT_EQ(second.next(img, t, error), VideoClip::Next::Frame) << error;
    EXPECT_EQ(img.width, 720);
  }
  EXPECT_FALSE(codecMapped()) << "no clip is open";
  VideoClip again;
  EXPECT_TRUE(again.open(kClip, error)) << "loaded anew: " << error;
}

// Each test gets its own engine and an emptied log, since the log is shared by the whole process.
struct PlayerTest : ::testing::Test {
  PhoneEngine phone;
  VideoPlayer* player = nullptr;
  void SetUp() override {
    Log::setEcho(nullptr);
    Log::clear();
    phone.engine->skipRender = true;
  }
  void make(const std::string& url, bool loop = false) {
    GameObject* g = phone.w->createObject("Video");
    auto* p = g->addComponent<VideoPlayer>();
    // With this off, the explicit Play() below starts the clip, after url and isLooping are set.
    p->playOnAwake = false;
    p->url = url;
    p->isLooping = loop;
    p->Play();
    player = p;
  }
};

TEST_F(PlayerTest, ShowsThePicturesAtTheClipsRateAndStopsAfterTheLast) {
  make(kClip);
  ASSERT_TRUE(player->isPrepared());
  ASSERT_TRUE(player->isPlaying());
  phone.frame();
  EXPECT_EQ(player->frame(), 1) << "the first picture shows on the first frame";
  phone.frames(60);  // one second at 60 frames a second
  // 60 engine frames are 1 s, or 30 pictures, on top of the one already showing: 1 + 30 = 31.
  EXPECT_NEAR(double(player->frame()), 31, 1);
  // 90 pictures are 3 s; the last one shows for its own 1/30 s.
  int frames = 61;
  // The limit of 400 makes a player that never stops fail the checks below instead of looping
  // forever.
  while (player->isPlaying() && frames < 400) {
    phone.frame();
    ++frames;
  }
  EXPECT_EQ(player->frame(), 90);
  EXPECT_NEAR(frames, 3.0 * 60 + 2, 2);
  EXPECT_TRUE(player->isPrepared()) << "an ended clip stays prepared";
}

TEST_F(PlayerTest, ALoopingClipStartsAgainAfterItsLastPicture) {
  make(kClip, true);
  phone.frames(60 * 4);
  EXPECT_TRUE(player->isPlaying());
  // 4 s at 30 a second is 120 pictures past the first; the number runs on beyond 90 instead of
  // restarting with the loop.
  EXPECT_NEAR(double(player->frame()), 121, 2);
}

TEST_F(PlayerTest, AClipThatCannotPlayIsNeitherPreparedNorPlayingAndSaysWhy) {
  TempDir dir;
  std::string damaged = dir.path + "/logo.webm";
  // The temporary stream closes at the end of this statement, so the bytes are on file before the
  // player opens it.
  std::ofstream(damaged, std::ios::binary) << "not a video at all";
  for (const std::string& url : {std::string(), damaged, dir.path + "/missing.webm"}) {
    SCOPED_TRACE(url);
    // Emptied for each url, so the last line checked below cannot come from the previous case.
    Log::clear();
    make(url);
    EXPECT_FALSE(player->isPrepared());
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(player->texture, nullptr);
    ASSERT_FALSE(Log::lines().empty());
    // rfind from position 0 tests only the start of the line, leaving the reason after the colon
    // free to vary.
    EXPECT_EQ(Log::lines().back().rfind("Video '" + url + "' cannot be played: ", 0), 0u) << Log::lines().back();
  }
}

}  // namespace
}  // namespace mw
