// The soak's verdict pieces: the memory slope after the first minute, the CSV and the
// plot; and a short soak of the real binary that passes and writes both.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <regex>

#include "app/soak.h"
#include "engine/render/image.h"
#include "platform/files.h"
#include "tests/support/temp_dir.h"

using namespace mw;
using namespace mw::soak;

namespace {

// Samples every 10 s for `seconds`, memory base + perMinute * minutes (+ wobble).
std::vector<Sample> series(double seconds, double base, double mbPer10Min, double wobble = 0, double firstMinuteJump = 0) {
  std::vector<Sample> s;
  for (double t = 0; t <= seconds + 1e-9; t += 10) {
    Sample p;
    p.seconds = t;
    p.frame = long(t * 20);
    p.rssMb = base + mbPer10Min * t / 600.0 + (int(t / 10) % 2 ? wobble : -wobble) + (t < 60 ? 0 : firstMinuteJump);
    p.objects = 337;
    p.workshop = int(t / 10) % 4;
    s.push_back(p);
  }
  return s;
}

}  // namespace

TEST(Soak, MemorySlopeIsFittedAfterTheFirstMinute) {
  struct Case {
    const char* what;
    std::vector<Sample> s;
    bool known;
    double slope;
  } cases[] = {
      {"flat", series(1800, 140, 0), true, 0},
      {"a slow leak", series(1800, 140, 2.5), true, 2.5},
      {"just under the limit", series(1800, 140, 0.9), true, 0.9},
      {"wobbling but flat", series(1800, 140, 0, 0.8), true, 0},
      // The start-up settling in the first minute is left out of the fit.
      {"a jump inside the first minute", series(1800, 120, 0, 0, 25), true, 0},
      {"too short", series(70, 140, 5), false, 0},
      {"nothing", {}, false, 0},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    Slope sl = memorySlope(c.s);
    EXPECT_EQ(sl.known, c.known);
    if (c.known) { EXPECT_NEAR(sl.mbPer10Min, c.slope, 0.05); }
  }
}

TEST(Soak, CsvHasOneRowASampleAndThePlotShowsTheSeries) {
  auto s = series(300, 140, 1.0);
  std::string csv = csvText(s);
  EXPECT_EQ(csv.rfind("seconds,frame,rss_mb,objects,workshop\n", 0), 0u);
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), long(s.size()) + 1);
  EXPECT_NE(csv.find("\n10.0,200,140.02,337,1\n"), std::string::npos) << csv;
  Image img = plot(s, memorySlope(s), 400, 200);
  ASSERT_EQ(img.width, 400);
  size_t blue = 0, green = 0, red = 0;
  for (size_t i = 0; i < img.rgba.size(); i += 4) {
    int r = img.rgba[i], g = img.rgba[i + 1], b = img.rgba[i + 2];
    blue += b > 150 && r < 100 && g < 150;
    green += g > 120 && r < 100 && b < 120;
    red += r > 180 && g < 100 && b < 100;
  }
  EXPECT_GT(blue, 200u);   // memory
  EXPECT_GT(green, 200u);  // objects
  EXPECT_GT(red, 100u);    // the fitted line
}

// The soak binary itself for a few seconds of monkey play: it passes, writes its CSV and
// plot, and the object count and memory are sampled from the first frame on; its short
// runs mode plays and reports; bad arguments are refused before anything runs.
TEST(Soak, AShortSoakOfTheBinaryPassesAndWritesItsFiles) {
  // Built beside the game's binary.
  const char* game = std::getenv("MW_BIN");
  ASSERT_NE(game, nullptr) << "MW_BIN is not set";
  std::string bin = std::filesystem::path(game).parent_path() / "mugwrinkle-soak";
  TempDir dir("mw-soak-test");
  std::string cmd = bin + " 0.1 --every 2 --run-seconds 2 --no-draw --out " + dir.path + " > " + dir.path +
                    "/out.txt 2>&1";
  int st = std::system(cmd.c_str());
  std::string out;
  files::readWhole(dir.path + "/out.txt", files::kMiB, out);
  ASSERT_TRUE(WIFEXITED(st)) << out;
  EXPECT_EQ(WEXITSTATUS(st), 0) << out;
  std::string csv;
  ASSERT_TRUE(files::readWhole(dir.path + "/soak.csv", files::kMiB, csv));
  EXPECT_GE(std::count(csv.begin(), csv.end(), '\n'), 4);  // the header and 0, 2, 4 s
  // the first sample is the first frame, within its first second (a wall clock: a busy
  // machine starts it late)
  EXPECT_TRUE(std::regex_search(csv, std::regex("\n0\\.[0-9],1,"))) << csv;
  Image img;
  EXPECT_TRUE(readPng(dir.path + "/soak.png", img));
  EXPECT_NE(out.find("soak: passed"), std::string::npos) << out;
  EXPECT_NE(out.find("soak: run 1, monkey seed 1:"), std::string::npos) << out;

  auto status = [&](const std::string& args) {
    int st = std::system((bin + " " + args + " > " + dir.path + "/runs.txt 2>&1").c_str());
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  };
  EXPECT_EQ(status("--runs 1 --seconds 1 --character Zefi"), 0);
  std::string runs;
  files::readWhole(dir.path + "/runs.txt", files::kMiB, runs);
  EXPECT_NE(runs.find("\nZefi: monkey seed 1:"), std::string::npos) << runs;
  for (const char* bad : {"", "zero", "0", "5 --runs 2", "1 --every", "1 --character Nobody", "1 --seed x",
                          "1 --loud 3"})
    EXPECT_EQ(status(bad), 2) << "'" << bad << "'";
}
