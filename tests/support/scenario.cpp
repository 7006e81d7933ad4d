/*
 * Runs the game binary as a headless child process in a temporary folder and gives tests its exit
 * code, error output and JSON dump. run builds the command and waits for the child; runChecked
 * adds the expectations common to a good run. snapshot then selects a state from the dump, and
 * object, field and soundCalls search within it. A snapshot or object that is not there comes back
 * as JSON null.
 */
#include "tests/support/scenario.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

extern char** environ;

namespace mw::scenario {

namespace fs = std::filesystem;

namespace {
// The default is relative to the working directory, and posix_spawn does not search PATH, so
// MW_BIN has to be a path too.
std::string binary() {
  const char* b = std::getenv("MW_BIN");
  return b ? b : "build/asan/mugwrinkle";
}
std::string slurp(const std::string& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}
// A lasting null, so that the lookups can return a reference even when they find nothing.
const nlohmann::json kNull;
}  // namespace

Run run(const Setup& s, const std::string& scriptPath, const std::string& scriptText) {
  Run r;
  r.folder = std::make_shared<TempDir>("mw-scenario");
  r.dir = r.folder->path;
  if (r.dir.empty()) {
    ADD_FAILURE() << "no temporary folder for the run";
    return r;
  }
  std::string script = scriptPath;
  if (!scriptText.empty()) {
    script = r.dir + "/script.jsonl";
    // "@DIR" stands for the run's folder (screenshots go there).
    std::string text = scriptText;
    // The search resumes behind the inserted path, so text from the path itself is never replaced
    // again.
    for (size_t at = text.find("@DIR"); at != std::string::npos; at = text.find("@DIR", at + r.dir.size()))
      text.replace(at, 4, r.dir);
    // The temporary stream closes at the end of this statement, which puts the script on disk
    // before the child starts.
    std::ofstream(script) << text;
  } else if (!script.empty() && script[0] != '/') {
    script = std::string(MW_SOURCE_DIR) + "/tests/scenarios/" + script;
  }
  std::string dump = r.dir + "/dump.json", err = r.dir + "/stderr.txt";
  std::vector<std::string> args = {binary(), "--headless", "--dump", dump, "--data-dir", r.dir + "/data",
                                   "--gallery-dir", r.dir + "/gallery", "--screen",
                                   std::to_string(s.screenW) + "x" + std::to_string(s.screenH),
                                   "--seed", "7"};
  if (!s.scene.empty()) args.insert(args.end(), {"--scene", s.scene});
  else args.insert(args.end(), {"--character", s.character});
  if (s.frames >= 0) args.insert(args.end(), {"--frames", std::to_string(s.frames)});
  if (!script.empty()) args.insert(args.end(), {"--input", script});
  args.insert(args.end(), s.extraArgs.begin(), s.extraArgs.end());

  std::vector<char*> argv;
  // argv points into the strings of args, so args must not change from here until the spawn.
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  // Errors go to a file rather than a pipe: the parent reads only after waitpid, and a full pipe
  // would block the child.
  posix_spawn_file_actions_addopen(&fa, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid;
  if (posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ) == 0) {
    int st = 0;
    waitpid(pid, &st, 0);
    // A death by signal becomes 128 plus its number, as in a shell: an abort, signal 6, gives 134.
    r.exitCode = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
  }
  posix_spawn_file_actions_destroy(&fa);
  r.stderrText = slurp(err);
  if (fs::exists(dump)) {
    try {
      r.dump = nlohmann::json::parse(slurp(dump));
    } catch (const std::exception&) {
    }
  }
  return r;
}

Run runChecked(const Setup& s, const std::string& scriptPath, const std::string& scriptText) {
  Run r = run(s, scriptPath, scriptText);
  EXPECT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_TRUE(r.dump.is_object()) << "no dump written";
  if (r.dump.is_object() && r.dump.contains("scriptFailures")) {
    EXPECT_TRUE(r.dump["scriptFailures"].empty()) << r.dump["scriptFailures"];
  }
  return r;
}

// The result refers into r.dump, so the Run must outlive it. An empty label means the whole dump.
const nlohmann::json& snapshot(const Run& r, const std::string& label) {
  if (label.empty()) return r.dump;
  if (r.dump.contains("snapshots") && r.dump["snapshots"].contains(label)) return r.dump["snapshots"][label];
  return kNull;
}

const nlohmann::json& object(const nlohmann::json& snap, const std::string& name) {
  if (!snap.is_object() || !snap.contains("objects")) return kNull;
  for (const auto& o : snap["objects"])
    if (o.value("name", "") == name) return o;
  return kNull;
}

nlohmann::json field(const nlohmann::json& snap, const std::string& objectName,
                     const std::string& componentType, const std::string& fieldName) {
  const auto& o = object(snap, objectName);
  if (o.is_null()) return nullptr;
  for (const auto& c : o["components"])
    if (c.value("type", "") == componentType && c.contains("fields") && c["fields"].contains(fieldName))
      return c["fields"][fieldName];
  return nullptr;
}

// An empty emitter counts the calls of all emitters.
int soundCalls(const nlohmann::json& snap, const std::string& op, const std::string& emitter) {
  int n = 0;
  if (!snap.is_object() || !snap.contains("sounds")) return 0;
  for (const auto& s : snap["sounds"])
    if (s.value("op", "") == op && (emitter.empty() || s.value("emitter", "") == emitter)) ++n;
  return n;
}

}  // namespace mw::scenario
