// The `mugwrinkle` binary itself, as tests and demos run it ($MW_BIN from CTest).
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/render/image.h"
#include "platform/files.h"
#include "tests/support/temp_dir.h"

using namespace mw;
namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

// status stays -1 when the binary was never started or did not exit normally, for example when a
// signal ended it.
struct Result {
  int status = -1;
  std::string err;
};

// Runs the binary without a shell, stderr into a file.
Result run(const std::vector<std::string>& args, const TempDir& dir) {
  const char* bin = std::getenv("MW_BIN");
  Result r;
  if (!bin) {
    ADD_FAILURE() << "MW_BIN is not set";
    return r;
  }
  std::string errFile = dir.path + "/stderr.txt";
  pid_t pid = fork();
  if (pid == 0) {
    FILE* f = std::fopen(errFile.c_str(), "w");
    if (f) dup2(fileno(f), 2);
    std::vector<char*> argv;
    // execv takes pointers to mutable chars, so argv points into local copies. b and copy must not
    // change or go out of scope before the call.
    std::string b = bin;
    argv.push_back(b.data());
    std::vector<std::string> copy = args;
    for (auto& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(bin, argv.data());
    // Reached only if execv fails. _exit skips the exit handlers and stdio flushing inherited from
    // the test process, and the parent sees status 127.
    _exit(127);
  }
  int st = 0;
  // Blocks until the child has ended, so its stderr file is read only after it has finished
  // writing.
  waitpid(pid, &st, 0);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  files::readWhole(errFile, 64 * files::kMiB, r.err);
  return r;
}

// With exceptions turned off, malformed text gives a discarded value rather than a throw, so
// callers check is_object() before they index into it.
Json readJson(const std::string& path) {
  std::string t;
  EXPECT_TRUE(files::readWhole(path, 64 * files::kMiB, t)) << path;
  return Json::parse(t, nullptr, false);
}

}  // namespace

TEST(Binary, HeadlessRunWritesADumpOfTheContractShape) {
  TempDir dir("mw-binary-test");
  std::string out = dir.path + "/out.json";
  Result r = run({"--headless", "--frames", "10", "--dump", out, "--data-dir", dir.path + "/data"}, dir);
  ASSERT_EQ(r.status, 0) << r.err;
  Json d = readJson(out);
  ASSERT_TRUE(d.is_object());
  EXPECT_EQ(d["frame"], 10);
  // Ten frames at 60 per second are about 0.16667 s of game time, whatever the run really took.
  EXPECT_NEAR(d["time"].get<double>(), 10.0 / 60.0, 1e-4);
  EXPECT_EQ(d["screen"]["width"], 540);
  EXPECT_EQ(d["screen"]["height"], 960);
  for (const char* k : {"scenes", "objects", "log", "sounds", "services", "snapshots"}) EXPECT_TRUE(d.contains(k)) << k;
  EXPECT_TRUE(d["sounds"].is_array());
  EXPECT_TRUE(d["log"].is_array());
  bool camera = false;
  for (auto& o : d["objects"]) camera |= o["tag"] == "MainCamera";
  EXPECT_TRUE(camera);
  // No temporary file may be left beside the finished dump.
  EXPECT_FALSE(fs::exists(out + ".tmp"));
}

TEST(Binary, BadFlagsAndBadScriptsExitTwoBeforeRunning) {
  TempDir dir("mw-binary-test");
  // The first element spells out its type so that the plain braced lists after it become string
  // vectors too.
  for (auto args : {std::vector<std::string>{"--frames", "x"}, {"--bogus"}, {"--screen", "12"}}) {
    Result r = run(args, dir);
    EXPECT_EQ(r.status, 2) << args[0];
    EXPECT_NE(r.err.find("usage: mugwrinkle"), std::string::npos) << r.err;
  }
  std::string script = dir.path + "/in.jsonl";
  // The second line is blank and the third has the unknown key "tuch". The error must name
  // script:3, so blank lines count towards the number.
  ASSERT_TRUE(files::writeWhole(script, std::string("{\"at\": 0, \"dump\": \"a\"}\n\n{\"at\": 1, \"tuch\": {}}\n")));
  std::string out = dir.path + "/out.json";
  Result r = run({"--headless", "--input", script, "--dump", out}, dir);
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("script:3: "), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(out));  // nothing ran
}

TEST(Binary, ScreenshotIsAPngOfTheScreenSize) {
  TempDir dir("mw-binary-test");
  std::string script = dir.path + "/in.jsonl";
  std::string shot = dir.path + "/shots/first.png";
  // The test does not create shots/ itself, so the run has to make the folder.
  ASSERT_TRUE(files::writeWhole(script, "{\"at\": 2, \"screenshot\": \"" + shot + "\"}\n"));
  Result r = run({"--headless", "--screen", "64x96", "--input", script}, dir);
  ASSERT_EQ(r.status, 0) << r.err;
  Image img;
  ASSERT_TRUE(readPng(shot, img));
  EXPECT_EQ(img.width, 64);
  EXPECT_EQ(img.height, 96);
}

// The pictures and sounds made at the first start are read back at the next one: the
// character scene looks the same cold, warm and with a damaged entry, which is made again.
TEST(Binary, TheMadeOnceCacheGivesTheSameFirstFrames) {
  TempDir dir("mw-binary-test");
  std::string data = dir.path + "/data", script = dir.path + "/in.jsonl";
  ASSERT_TRUE(files::writeWhole(script, "{\"at\": 2, \"screenshot\": \"" + dir.path + "/shot.png\"}\n"));
  // Runs the scene once and returns its pixels and log. The runs share the data folder, so each
  // starts with the cache the one before left, and the fixed seed keeps the frames comparable.
  // They also share the picture and log paths, so both are read before the next run. The checks
  // are EXPECT because ASSERT cannot be used in a lambda that returns a value.
  auto shot = [&](const char* what) {
    SCOPED_TRACE(what);
    Result r = run({"--headless", "--scene", "Tobrik", "--screen", "135x240", "--seed", "3", "--data-dir", data,
                    "--input", script, "--log", dir.path + "/log.txt"},
                   dir);
    EXPECT_EQ(r.status, 0) << r.err;
    Image img;
    EXPECT_TRUE(readPng(dir.path + "/shot.png", img));
    std::string log;
    files::readWhole(dir.path + "/log.txt", files::kMiB, log);
    return std::make_pair(img.rgba, log);
  };
  auto cold = shot("cold");
  // Listed after the cold run, which filled the cache. The same paths are damaged below and
  // counted against the log.
  std::vector<std::string> entries = files::listFiles(data + "/cache", ".bin");
  // Stops here if the cache is nearly empty, as the damage loop would then prove little.
  ASSERT_GE(entries.size(), 10u);  // backdrops, backgrounds, interface art, skin, sounds
  auto warm = shot("warm");
  EXPECT_EQ(warm.first, cold.first);
  // Every entry damaged at once: each is noticed, made again, and the frame is the same.
  for (const std::string& e : entries) {
    std::vector<uint8_t> f;
    ASSERT_TRUE(files::readWhole(e, 64 * files::kMiB, f));
    // XOR with a nonzero value always changes the byte, for example 0x00 to 0x55, and the file
    // keeps its length, so a size check alone would not notice the damage.
    f[f.size() - 1] ^= 0x55;
    ASSERT_TRUE(files::writeWhole(e, f));
  }
  auto damaged = shot("damaged");
  EXPECT_EQ(damaged.first, cold.first);
  size_t noticed = 0;
  // Each search starts one past the last hit, so every occurrence in the log is counted once.
  for (size_t p = damaged.second.find("is damaged"); p != std::string::npos; p = damaged.second.find("is damaged", p + 1))
    ++noticed;
  // One message per damaged entry: fewer means one went unnoticed or was not read, more means one
  // was reported twice.
  EXPECT_EQ(noticed, entries.size()) << damaged.second;
  EXPECT_EQ(warm.second.find("is damaged"), std::string::npos);
  // Matching pixels in the damaged run do not show that the files were repaired. This further run
  // does: an entry still damaged on disk would be reported again.
  auto again = shot("after the damage");
  EXPECT_EQ(again.first, cold.first);
  EXPECT_EQ(again.second.find("is damaged"), std::string::npos);
}
