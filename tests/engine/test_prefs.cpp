/*
 * Takes a key-value store through set, save and a load by a second object, so that the values
 * compared have been through the file. Wrong types, numbers out of range, damaged files and
 * unwritable paths are each expected to end in a default or a failed call with the held values
 * intact. The fixture gives each test its own folder and a cleared log, because several tests
 * count log lines. The last test kills child processes in the middle of a save and compares the
 * file left behind with the two texts it may hold.
 */
#include "engine/core/prefs.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <sstream>

#include "engine/core/log.h"
#include "platform/files.h"

namespace mw {
namespace {

namespace fs = std::filesystem;

// The folder carries the test's name, so tests run side by side do not share files, and it is
// removed before as well as after in case an earlier run was cut short.
struct PrefsTest : ::testing::Test {
  fs::path dir;
  std::string file;
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("mw-prefs-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    // Neither the folder nor "sub" exists yet, so a first save has to create both.
    file = (dir / "sub" / "prefs.json").string();
    Log::clear();
  }
  void TearDown() override { fs::remove_all(dir); }
  // Reads the raw bytes, for exact comparison. A file that is not there reads as an empty string.
  static std::string read(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  void write(const std::string& text) {
    fs::create_directories(fs::path(file).parent_path());
    // The temporary stream closes at the end of this statement, so the text is in the file before
    // a test loads it.
    std::ofstream(file, std::ios::binary) << text;
  }
};

TEST_F(PrefsTest, SurvivesReopen) {
  {
    Prefs p;
    EXPECT_TRUE(p.load(file));  // no file yet: empty, fine
    p.setInt("saves", 3);
    p.setFloat("NoseController_X-1", -0.3f);
    p.setFloat("tiny", 0.1f);
    p.setString("CamPerm", "Granted");
    p.setString("accents", "Ça brûle, Füße");
    EXPECT_TRUE(p.dirty());
    ASSERT_TRUE(p.save());
    EXPECT_FALSE(p.dirty());
  }
  // The save must not leave its temporary file behind.
  EXPECT_FALSE(fs::exists(file + ".tmp"));
  Prefs q;
  ASSERT_TRUE(q.load(file));
  EXPECT_EQ(q.getInt("saves"), 3);
  EXPECT_EQ(q.getFloat("NoseController_X-1"), -0.3f);  // bit for bit
  EXPECT_EQ(q.getFloat("tiny"), 0.1f);
  EXPECT_EQ(q.getString("CamPerm"), "Granted");
  EXPECT_EQ(q.getString("accents"), "Ça brûle, Füße");
  EXPECT_TRUE(q.hasKey("saves"));

  // Deleting a key and setting it again before the save must keep the new value, not the deletion.
  q.deleteKey("saves");
  q.setInt("saves", 4);
  q.deleteKey("CamPerm");
  ASSERT_TRUE(q.save());
  Prefs r;
  r.load(file);
  EXPECT_EQ(r.getInt("saves"), 4);
  EXPECT_FALSE(r.hasKey("CamPerm"));
  r.deleteAll();
  r.save();
  Prefs s;
  s.load(file);
  EXPECT_TRUE(s.json().empty());
}

TEST_F(PrefsTest, MissingOrMistypedKeyReadsAsTheDefault) {
  Prefs p;
  p.setString("word", "x");
  p.setInt("n", 5);
  p.setFloat("f", 2.5f);
  EXPECT_EQ(p.getInt("absent", 7), 7);
  EXPECT_EQ(p.getFloat("absent", 1.5f), 1.5f);
  EXPECT_EQ(p.getString("absent", "None"), "None");
  EXPECT_EQ(p.getString("absent"), "");
  EXPECT_EQ(p.getInt("word", 3), 3);
  EXPECT_EQ(p.getString("n", "d"), "d");
  // A stored 2.5 is not cut down to 2. Reading goes one way: an int is accepted as a float, but
  // not a float as an int.
  EXPECT_EQ(p.getInt("f", 9), 9);
  EXPECT_EQ(p.getFloat("n"), 5.0f);  // ints read as floats
  EXPECT_FALSE(p.hasKey("absent"));

  // Both values are refused with one log line each, and the 2.5 set earlier stays.
  p.setFloat("f", std::nanf(""));
  p.setFloat("f", INFINITY);
  EXPECT_EQ(p.getFloat("f"), 2.5f);
  EXPECT_EQ(Log::countPrefix("Prefs: 'f' cannot hold"), 2);
}

TEST_F(PrefsTest, NumbersBeyondTheTypeReadAsTheDefault) {
  Prefs p;
  std::string why;
  ASSERT_TRUE(p.loadText("{\"big\": 18446744073709551615, \"over\": 2147483648, \"under\": -2147483649,"
                         " \"max\": 2147483647, \"far\": 1e300, \"edge\": 3.4028234663852886e38}",
                         why))
      << why;
  // The value is 2^64 - 1, whose low 32 bits are all ones, so a plain cast to int would give -1.
  EXPECT_EQ(p.getInt("big", 7), 7);  // not -1
  EXPECT_EQ(p.getInt("over", 7), 7);
  EXPECT_EQ(p.getInt("under", 7), 7);
  EXPECT_EQ(p.getInt("max", 7), 2147483647);
  EXPECT_EQ(p.getFloat("far", 1.5f), 1.5f);  // not infinity
  EXPECT_EQ(p.getFloat("edge", 1.5f), std::numeric_limits<float>::max());
  EXPECT_EQ(p.getFloat("big", 1.5f), 18446744073709551615.0f);
}

TEST_F(PrefsTest, DamagedFileStartsEmptyKeepsACopyAndIsReplacedOnlyBySave) {
  // Some of these are valid JSON but still count as damaged, because the store takes an object
  // whose values are numbers or strings: an array, a bool, a null or a nested object is refused.
  const char* damaged[] = {"{\"saves\": 3,", "", "[1, 2]", "{\"flag\": true}", "{\"n\": null}",
                           "{\"a\": {\"b\": 1}}", "\xff\xfe garbage"};
  for (const char* text : damaged) {
    fs::remove_all(dir);
    Log::clear();
    write(text);
    Prefs p;
    EXPECT_FALSE(p.load(file)) << text;
    EXPECT_TRUE(p.json().empty()) << text;
    ASSERT_EQ(Log::lines().size(), 1u) << text;
    EXPECT_EQ(Log::lines()[0].rfind("Prefs: damaged store file " + file, 0), 0u) << Log::lines()[0];
    EXPECT_EQ(read(file), text);             // untouched until a save
    EXPECT_EQ(read(file + ".damaged"), text);  // and a copy for later
    EXPECT_EQ(p.getInt("saves", -1), -1);
    p.setInt("saves", 1);
    ASSERT_TRUE(p.save());
    Prefs q;
    EXPECT_TRUE(q.load(file));
    EXPECT_EQ(q.getInt("saves"), 1);
    EXPECT_EQ(read(file + ".damaged"), text);
  }
}

TEST_F(PrefsTest, UnwritableFileFailsCleanlyAndKeepsValues) {
  // A file in place of the folder: the store cannot be written there.
  fs::create_directories(dir);
  // A path through an ordinary file fails for any user, whereas a folder without write permission
  // would not stop root.
  std::ofstream(dir / "blocker") << "x";
  Prefs p;
  p.load((dir / "blocker" / "prefs.json").string());
  p.setInt("n", 2);
  EXPECT_FALSE(p.save());
  EXPECT_EQ(Log::countPrefix("Prefs: cannot write"), 1);
  EXPECT_EQ(p.getInt("n"), 2);
  // Still dirty, so a later save knows there is something left to write.
  EXPECT_TRUE(p.dirty());

  Prefs none;
  EXPECT_FALSE(none.save());  // never opened
}

TEST_F(PrefsTest, ProcessWideStoreOpensOnAFile) {
  {
    Prefs p;
    p.load(file);
    p.setString("WritePerm", "Denied");
    p.save();
  }
  Prefs& g = Prefs::open(file);
  EXPECT_EQ(&g, &Prefs::instance());
  EXPECT_EQ(g.getString("WritePerm", "None"), "Denied");
  EXPECT_EQ(g.path(), file);
  // Opening another file drops what the store held.
  Prefs::open((dir / "other.json").string());
  EXPECT_EQ(Prefs::instance().getString("WritePerm", "None"), "None");
}

// Read by killAt and set in the child after the fork, so the parent's copy stays as it was.
files::WriteStage gKillAt;
void killAt(files::WriteStage s) {
  // SIGKILL cannot be caught, so no destructor or buffer flush can tidy up the half-finished save.
  if (s == gKillAt) ::raise(SIGKILL);
}

// A save cut short by a kill, at each point of the write and at random moments of a
// child saving again and again, leaves the old store or the new one, whole.
TEST_F(PrefsTest, ASaveKilledAtAnyPointLeavesTheOldOrTheNewStoreWhole) {
  auto fill = [](Prefs& p, bool fresh) {
    p.deleteAll();
    for (int i = 0; i < 200; ++i) p.setFloat("NoseController_X" + std::to_string(i), fresh ? 0.25f * i : -0.5f * i);
    p.setString("saves", fresh ? "new" : "old");
  };
  Prefs p;
  ASSERT_TRUE(p.load(file));
  fill(p, false);
  ASSERT_TRUE(p.save());
  const std::string oldText = read(file);
  fill(p, true);
  // The text a save would write, taken without writing it, so the file still holds the old one.
  const std::string newText = p.savedText();
  ASSERT_NE(oldText, newText);
  // Old values on disk and new ones in memory: the starting point from which each child saves.
  auto reset = [&] {
    fill(p, false);
    ASSERT_TRUE(p.save());
    fill(p, true);
  };

  using St = files::WriteStage;
  // The bool tells whether the new text is expected. Until the rename the writing goes to another
  // file, so a kill at the first four stages leaves the old text.
  const std::pair<St, bool> stages[] = {
      {St::Opened, false}, {St::HalfWritten, false}, {St::Written, false}, {St::Synced, false}, {St::Renamed, true}};
  for (auto [stage, renamed] : stages) {
    SCOPED_TRACE(int(stage));
    reset();
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      gKillAt = stage;
      // Set in the child alone, so the parent's own saves in reset run through.
      files::setWriteStageHook(killAt);
      p.save();
      ::_exit(3);  // not reached
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // A child that got past its stage would exit with 3 and fail here, which proves the kill
    // happened where intended.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    EXPECT_EQ(read(file), renamed ? newText : oldText);
    Prefs back;
    EXPECT_TRUE(back.load(file)) << "the store left behind reads back";
  }

  std::mt19937 rng(11);
  for (int i = 0; i < 25; ++i) {
    reset();
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      // Runs until killed, writing the new text first and then alternating. A kill within the
      // first 4 ms may also land before any save has finished.
      for (bool fresh = true;; fresh = !fresh) {
        fill(p, fresh);
        p.save();
      }
    }
    ::usleep(useconds_t(rng() % 4000));
    ::kill(pid, SIGKILL);
    int status = 0;
    // Waits for the child to be gone before reading, so the file can no longer change.
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    std::string got = read(file);
    EXPECT_TRUE(got == oldText || got == newText) << "a save left " << got.size() << " bytes";
  }
}

}  // namespace
}  // namespace mw
