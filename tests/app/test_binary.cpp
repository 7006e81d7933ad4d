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
    std::string b = bin;
    argv.push_back(b.data());
    std::vector<std::string> copy = args;
    for (auto& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(bin, argv.data());
    _exit(127);
  }
  int st = 0;
  waitpid(pid, &st, 0);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  files::readWhole(errFile, 64 * files::kMiB, r.err);
  return r;
}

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
  EXPECT_NEAR(d["time"].get<double>(), 10.0 / 60.0, 1e-4);
  EXPECT_EQ(d["screen"]["width"], 540);
  EXPECT_EQ(d["screen"]["height"], 960);
  for (const char* k : {"scenes", "objects", "log", "sounds", "services", "snapshots"}) EXPECT_TRUE(d.contains(k)) << k;
  EXPECT_TRUE(d["sounds"].is_array());
  EXPECT_TRUE(d["log"].is_array());
  bool camera = false;
  for (auto& o : d["objects"]) camera |= o["tag"] == "MainCamera";
  EXPECT_TRUE(camera);
  EXPECT_FALSE(fs::exists(out + ".tmp"));
}

TEST(Binary, BadFlagsAndBadScriptsExitTwoBeforeRunning) {
  TempDir dir("mw-binary-test");
  for (auto args : {std::vector<std::string>{"--frames", "x"}, {"--bogus"}, {"--screen", "12"}}) {
    Result r = run(args, dir);
    EXPECT_EQ(r.status, 2) << args[0];
    EXPECT_NE(r.err.find("usage: mugwrinkle"), std::string::npos) << r.err;
  }
  std::string script = dir.path + "/in.jsonl";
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
  ASSERT_TRUE(files::writeWhole(script, "{\"at\": 2, \"screenshot\": \"" + shot + "\"}\n"));
  Result r = run({"--headless", "--screen", "64x96", "--input", script}, dir);
  ASSERT_EQ(r.status, 0) << r.err;
  Image img;
  ASSERT_TRUE(readPng(shot, img));
  EXPECT_EQ(img.width, 64);
  EXPECT_EQ(img.height, 96);
}
