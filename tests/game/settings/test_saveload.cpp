// The settings component on real files: the first run, reading back, unknown versions,
// the older layout's migration, broken files, the singleton, and saves cut short by a kill.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "platform/files.h"
#include "game/core/DataManager.h"
#include "game/photo/WaitOverlay.h"
#include "game/settings/Lang.h"
#include "game/settings/SaveLoad.h"
#include "engine/ui/text.h"
#include "tests/support/fake_platform.h"
#include "tests/support/nrbf_bytes.h"

using namespace mw;
using mwtest::Bytes;
namespace fs = std::filesystem;

namespace {

// Bytes of a file in the current layout: a boxed version number, fixed at 1, followed by the
// settings record. `sv` goes inside the record only, so the two numbers can differ: `fileOf(0,
// ...)` is version 1 in front with SaveVersion 0 within, which is what a migrated file looks like.
std::vector<uint8_t> fileOf(int32_t sv, bool fx, bool music, LangToChoose l, bool rated) {
  return mwtest::boxedInt(1).add(mwtest::record(sv, fx, music, int32_t(l), rated)).v;
}

// The older layout has no version number in front, another class name and no rated flag. The
// `false` passed for rated only fills the parameter, since `withRated` is off.
std::vector<uint8_t> olderFileOf(int32_t sv, bool fx, bool music, LangToChoose l) {
  mwtest::RecordLayout s;
  s.className = "PurchaseSaver";
  s.withRated = false;
  return mwtest::record(sv, fx, music, int32_t(l), false, s).v;
}

// A copy of the settings the game keeps in statics. The defaulted comparison covers all five
// fields, so one EXPECT_EQ also catches a field that should have stayed as it was.
struct State {
  int SaveVersion;
  bool FxOn, MusicOn;
  LangToChoose Language;
  bool appAlreadyRated;
  bool operator==(const State&) const = default;
};
State now() {
  return {DataManager::SaveVersion, DataManager::FxOn, DataManager::MusicOn, DataManager::Language,
          DataManager::appAlreadyRated};
}
// gtest uses this to print both states when a comparison fails; without it the message would show
// raw bytes.
std::ostream& operator<<(std::ostream& o, const State& s) {
  return o << "{v" << s.SaveVersion << " fx" << s.FxOn << " music" << s.MusicOn << " lang" << int(s.Language)
           << " rated" << s.appAlreadyRated << "}";
}

// Each test works in its own temporary folder, which reaches the component through the fake
// platform. The settings themselves are process-wide statics, so they are reset before and after
// each test.
struct SaveLoadTest : ::testing::Test {
  FakePlatform platform;
  std::string dir;
  std::string current, older;

  void SetUp() override {
    // mkdtemp writes the chosen name over the X's in place, so it needs a writable string, and
    // `dir` can be copied only after the call.
    std::string tmpl = (fs::temp_directory_path() / "mw-saveload-XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    dir = tmpl;
    platform.dataDir = dir;
    // German differs from the English fallback, so defaults that ignored the device language would
    // show up.
    platform.language = "German";
    current = dir + "/Saves/TobrikMugwrinkleSave.binary";
    older = dir + "/Saves/CSsave.binary";
    Log::setEcho(nullptr);
    fresh();
  }
  void TearDown() override {
    // The error_code overload keeps a failed removal from throwing, so the resets below still run.
    std::error_code ec;
    fs::remove_all(dir, ec);
    DataManager::ResetToDefaults();
    files::setWriteStageHook(nullptr);
    Log::setEcho(stderr);
  }
  // A new process: the game state and the log start over.
  void fresh() {
    // Files on disk are left alone, which is what lets a test boot a second time on what the first
    // boot wrote.
    DataManager::ResetToDefaults();
    Log::clear();
  }
  // The boot scene's persistent object: the wait overlay and the settings component.
  SaveLoad* boot(World& w) {
    // The overlay goes on first because the settings component looks for it on its own object
    // while waking, and that happens inside the second addComponent.
    GameObject* o = w.createObject("SaveLoad");
    o->addComponent<WaitOverlay>();
    return o->addComponent<SaveLoad>();
  }
  // No frame or start is run: the settings must be read, and on a first run written, by the time
  // `boot` returns. The state is copied out of the statics before the World is destroyed.
  State bootOnce() {
    World w(&platform);
    boot(w);
    return now();
  }
  void put(const std::string& path, const std::vector<uint8_t>& b) {
    // Before a first boot there is no Saves folder, and opening the stream would fail without it.
    // The stream is a temporary, so the file is flushed and closed at the end of its statement,
    // before a boot can read it.
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
  }
  // A missing file reads as an empty vector, so comparing it with expected bytes fails the check
  // instead of throwing.
  std::vector<uint8_t> get(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
  }
  std::vector<std::string> logLines() { return Log::lines(); }
  bool logged(const std::string& l) { return Log::contains(l); }
};

const State kGermanDefaults{1, true, true, LangToChoose::German, false};

}  // namespace

TEST_F(SaveLoadTest, FirstRunOnAGermanDeviceWritesTheFileAtOnceAndReadsItBack) {
  EXPECT_EQ(bootOnce(), kGermanDefaults);
  // The whole log is compared, so order counts: the defaults are saved before the last line is
  // logged.
  EXPECT_EQ(logLines(), (std::vector<std::string>{"initgame", "SaveData", "No CharacterData To Load, Load the base one"}));
  EXPECT_EQ(get(current), fileOf(1, true, true, LangToChoose::German, false));
  EXPECT_FALSE(fs::exists(current + ".tmp"));

  fresh();
  platform.language = "English";  // the file wins over the device now
  EXPECT_EQ(bootOnce(), kGermanDefaults);
  // There is no "SaveData" line this time: reading a good file does not write it again.
  EXPECT_EQ(logLines(), std::vector<std::string>{"Open new file"});
}

TEST_F(SaveLoadTest, TheDeviceLanguageChoosesTheFirstRunLanguage) {
  const std::pair<const char*, LangToChoose> cases[] = {
      {"German", LangToChoose::German},   {"Italian", LangToChoose::English}, {"French", LangToChoose::French},
      {"Spanish", LangToChoose::Spanish}, {"es_MX", LangToChoose::Spanish},   {"", LangToChoose::English},
  };
  for (auto& [sys, want] : cases) {
    SCOPED_TRACE(sys);
    // Each boot writes a file, and a file wins over the device language, so a leftover would make
    // every later case answer with the first one's language.
    fs::remove(current);
    fresh();
    platform.language = sys;
    EXPECT_EQ(bootOnce().Language, want);
  }
}

TEST_F(SaveLoadTest, AnUnknownVersionGivesDefaultsAndLeavesTheFileAlone) {
  // Version 2 in front is the unknown one. The record behind it differs from the defaults in its
  // version and all three flags, so any value taken from it would show in the state.
  auto file = mwtest::boxedInt(2).add(mwtest::record(9, false, false, 0, true)).v;
  put(current, file);
  platform.language = "French";
  EXPECT_EQ(bootOnce(), (State{1, true, true, LangToChoose::French, false}));
  EXPECT_EQ(get(current), file);
  EXPECT_EQ(logLines(), std::vector<std::string>{"Open new file"});
}

TEST_F(SaveLoadTest, AnOlderFileIsMigratedIntoTheCurrentFile) {
  put(older, olderFileOf(0, false, true, LangToChoose::Spanish));
  DataManager::appAlreadyRated = true;  // the older layout has no rated flag: it must come from the defaults
  EXPECT_EQ(bootOnce(), (State{0, false, true, LangToChoose::Spanish, false}));
  EXPECT_FALSE(fs::exists(older));
  EXPECT_TRUE(logged("Open Local Save files"));
  // Written at once (version 1 in front, the record's own SaveVersion 0 kept), so a run
  // that ends now keeps the values.
  EXPECT_EQ(get(current), fileOf(0, false, true, LangToChoose::Spanish, false));

  fresh();
  EXPECT_EQ(bootOnce(), (State{0, false, true, LangToChoose::Spanish, false}));
}

TEST_F(SaveLoadTest, WithBothFilesTheOlderWins) {
  // The two files disagree on both sound flags, the language and the rated flag. The rated `true`
  // here must not survive: the result takes the default `false`, because the older layout has no
  // such flag.
  put(current, fileOf(1, true, true, LangToChoose::German, true));
  put(older, olderFileOf(1, false, false, LangToChoose::French));
  EXPECT_EQ(bootOnce(), (State{1, false, false, LangToChoose::French, false}));
  EXPECT_FALSE(logged("Open new file"));
  EXPECT_FALSE(fs::exists(older));
  EXPECT_EQ(get(current), fileOf(1, false, false, LangToChoose::French, false));
}

TEST_F(SaveLoadTest, ABrokenCurrentFileGivesDefaultsAndWakingFinishes) {
  auto good = fileOf(1, false, false, LangToChoose::French, true);
  // A fixed seed gives the same junk on every run, so a failure can be repeated.
  std::mt19937 rng(11);
  std::vector<uint8_t> random(300);
  for (auto& b : random) b = uint8_t(rng());
  auto versionThenJunk = mwtest::boxedInt(1).v;
  versionThenJunk.insert(versionThenJunk.end(), random.begin(), random.begin() + 40);
  // Both halves are well formed here: a valid version 1, then a complete record of the older
  // class. It is the record's type that has to be refused.
  auto wrongRecord = mwtest::boxedInt(1).add(mwtest::Bytes{olderFileOf(1, false, false, LangToChoose::French)}).v;
  const std::pair<const char*, std::vector<uint8_t>> cases[] = {
      {"empty", {}},
      {"truncated", std::vector<uint8_t>(good.begin(), good.end() - 10)},
      {"version only", mwtest::boxedInt(1).v},
      {"random bytes", random},
      {"version then junk", versionThenJunk},
      {"another record class", wrongRecord},
  };
  for (auto& [what, bytes] : cases) {
    SCOPED_TRACE(what);
    put(current, bytes);
    fresh();
    World w(&platform);
    SaveLoad* s = boot(w);
    EXPECT_EQ(now(), kGermanDefaults);
    ASSERT_EQ(Log::countPrefix("Failed to deserialize. Reason: "), 1);
    // The prefix is 31 characters long, so a line longer than 31 has some reason after it.
    for (auto& l : logLines())
      if (l.rfind("Failed to deserialize. Reason: ", 0) == 0) { EXPECT_GT(l.size(), 31u) << "no reason given"; }
    // The broken file is removed and not replaced in the same boot, unlike a first run, which
    // writes the defaults at once.
    EXPECT_FALSE(fs::exists(current));
    // The rest of waking ran: overlay taken, object kept across loads, string table there.
    EXPECT_EQ(SaveLoad::instance.get(), s);
    EXPECT_NE(s->waitOverlay.get(), nullptr);
    EXPECT_EQ(s->gameObject()->sceneId(), -1);
    EXPECT_EQ(Lang::Get("GS004"), "Wird geladen...");
  }
}

// A Language the game has no texts for is read as English (and said in the log); the
// rest of the record stands.
TEST_F(SaveLoadTest, ALanguageOutsideTheFourIsReadAsEnglish) {
  for (int32_t lang : {4, 9, -1, INT32_MAX}) {
    SCOPED_TRACE(lang);
    put(current, mwtest::boxedInt(1).add(mwtest::record(1, false, true, lang, true)).v);
    fresh();
    EXPECT_EQ(bootOnce(), (State{1, false, true, LangToChoose::English, true}));
    EXPECT_TRUE(logged("Settings: Language " + std::to_string(lang) + " is not a known language; English is used"));
    // An unknown language is not a malformed file, so the flags, including the rated one, keep the
    // values read.
    EXPECT_EQ(Log::countPrefix("Failed to deserialize"), 0);
  }
  for (LangToChoose lang : {LangToChoose::English, LangToChoose::Spanish, LangToChoose::French, LangToChoose::German}) {
    put(current, fileOf(1, true, true, lang, false));
    fresh();
    EXPECT_EQ(bootOnce().Language, lang);
    EXPECT_EQ(Log::countPrefix("Settings: "), 0);
  }
}

// A Boolean is the byte 0 or 1; any other byte makes the file malformed: defaults, and
// the file goes, whichever of the three flags holds it.
TEST_F(SaveLoadTest, ABooleanByteOtherThanZeroOrOneIsMalformed) {
  const auto good = fileOf(1, false, false, LangToChoose::French, false);
  // The three flag bytes of the record: FxOn and MusicOn follow SaveVersion (1), the
  // rated flag is the byte before the message end.
  const Bytes sv = Bytes().i32(1).hex("00 00 05");
  // The pattern is the four bytes of SaveVersion 1, then both flags as 0 and the byte after them.
  // Adding 4 steps over the integer to the FxOn byte, and MusicOn is the next one. If the pattern
  // is not found, search returns the end and `at` becomes size + 4, which the assertion below
  // stops.
  auto at = std::search(good.begin(), good.end(), sv.v.begin(), sv.v.end()) - good.begin() + 4;
  ASSERT_LT(size_t(at), good.size());
  for (size_t flag : {size_t(at), size_t(at) + 1, good.size() - 2}) {
    for (uint8_t byte : {uint8_t(2), uint8_t(0x80), uint8_t(0xFF)}) {
      SCOPED_TRACE(std::to_string(flag) + ": " + std::to_string(byte));
      auto bad = good;
      // All three flags were written as false, so a non-zero byte here means the offset no longer
      // points at a flag.
      ASSERT_EQ(bad[flag], 0);
      bad[flag] = byte;
      put(current, bad);
      fresh();
      EXPECT_EQ(bootOnce(), kGermanDefaults);
      EXPECT_EQ(Log::countPrefix("Failed to deserialize. Reason: "), 1);
      EXPECT_FALSE(fs::exists(current));
    }
  }
}

// A settings file is a few hundred bytes: one over 64 KiB is refused unread, as a
// malformed one; up to the limit, trailing bytes after the record are left alone.
TEST_F(SaveLoadTest, AFileOver64KiBIsRefusedUnread) {
  auto good = fileOf(1, false, true, LangToChoose::Spanish, true);
  auto padded = [&](size_t size) {
    auto b = good;
    b.resize(size, 0);
    return b;
  };
  // Exactly at the limit, 65536 bytes, the file is still read and the zeros after the record are
  // ignored; one byte more is refused.
  put(current, padded(SaveLoad::kMaxFileBytes));
  EXPECT_EQ(bootOnce(), (State{1, false, true, LangToChoose::Spanish, true}));

  put(current, padded(SaveLoad::kMaxFileBytes + 1));
  fresh();
  EXPECT_EQ(bootOnce(), kGermanDefaults);
  EXPECT_TRUE(logged("Failed to deserialize. Reason: cannot read " + current + ": larger than 65536 bytes"));
  EXPECT_FALSE(fs::exists(current));

  // The same limit holds for the older file. The padding is built from the current layout, which
  // does not matter because the size is refused before any parsing.
  put(older, padded(SaveLoad::kMaxFileBytes + 1));
  fresh();
  EXPECT_EQ(bootOnce(), kGermanDefaults);
  EXPECT_TRUE(logged("Failed to deserialize. Reason: cannot read " + older + ": larger than 65536 bytes"));
  EXPECT_FALSE(fs::exists(older));
}

TEST_F(SaveLoadTest, TheWaitOverlayGetsTheWaitTextInTheLanguageRead) {
  put(current, fileOf(1, true, true, LangToChoose::Spanish, false));
  World w(&platform);
  GameObject* o = w.createObject("SaveLoad");
  auto* text = w.createObject("StopInputText", o)->addComponent<ui::Text>();
  // The text must be assigned before runStarts, after which it is expected to hold the wait text
  // in the language read from the file, not the device's German.
  o->addComponent<WaitOverlay>()->StopInputText = text;
  SaveLoad* s = o->addComponent<SaveLoad>();
  w.runStarts();
  EXPECT_EQ(s->waitOverlay.get(), o->getComponent<WaitOverlay>());
  EXPECT_EQ(text->text(), "Por favor espera...");
}

TEST_F(SaveLoadTest, AnUnreadableOlderFileIsDroppedAndTheCurrentFileRead) {
  put(older, {0x00, 0x01, 0x02});
  put(current, fileOf(1, false, true, LangToChoose::French, true));
  EXPECT_EQ(bootOnce(), (State{1, false, true, LangToChoose::French, true}));
  // Exactly one failure: the older file's. The current file is then read normally, and its rated
  // flag `true` shows that the values came from there.
  EXPECT_EQ(Log::countPrefix("Failed to deserialize. Reason: "), 1);
  EXPECT_FALSE(fs::exists(older));
}

TEST_F(SaveLoadTest, ALaterSettingsComponentDestroysItsOwnObject) {
  World w(&platform);
  w.registerScene("Boot", 0, [this](World& w) { boot(w); });
  w.registerScene("Next", 1, [this](World& w) { boot(w); });
  ASSERT_TRUE(w.loadScene("Boot"));
  SaveLoad* first = SaveLoad::instance.get();
  ASSERT_NE(first, nullptr);
  ASSERT_TRUE(w.loadScene("Next"));
  // The duplicate's removal is carried out by this flush, so the objects are counted only
  // afterwards.
  w.flushDestroys();
  EXPECT_EQ(SaveLoad::instance.get(), first);
  int settings = 0;
  for (GameObject* o : w.allObjects())
    if (o->getComponent<SaveLoad>()) ++settings;
  EXPECT_EQ(settings, 1);
  EXPECT_EQ(Log::countPrefix("initgame"), 1);  // the file is read once per process
}

TEST_F(SaveLoadTest, SaveDataWritesTheGameStateWhole) {
  World w(&platform);
  SaveLoad* s = boot(w);
  DataManager::FxOn = false;
  DataManager::Language = LangToChoose::Spanish;
  DataManager::appAlreadyRated = true;
  // Drops the lines logged by the boot, so the exact comparison below sees this save alone.
  Log::clear();
  s->SaveData();
  EXPECT_EQ(logLines(), std::vector<std::string>{"SaveData"});
  EXPECT_EQ(get(current), fileOf(1, false, true, LangToChoose::Spanish, true));
  EXPECT_FALSE(fs::exists(current + ".tmp"));
}

TEST_F(SaveLoadTest, AFolderThatCannotBeMadeEndsTheSaveAndTheGameGoesOn) {
  // A regular file stands where a parent folder is needed, so creating the folder fails whatever
  // the user's permissions are.
  put(dir + "/blocker", {1});
  platform.dataDir = dir + "/blocker/data";
  EXPECT_EQ(bootOnce(), kGermanDefaults);
  EXPECT_TRUE(logged("initgame"));
  EXPECT_EQ(Log::countPrefix("SaveData: cannot create"), 1);
  EXPECT_TRUE(logged("No CharacterData To Load, Load the base one"));
}

namespace {
// The hook receives only the stage, so the stage to die at is passed through this global, set in
// the child after the fork.
files::WriteStage gKillAt;
void killAt(files::WriteStage s) {
  // SIGKILL cannot be caught: no destructor or stream flush runs, so the disk keeps just what had
  // been done up to that stage.
  if (s == gKillAt) ::raise(SIGKILL);
}
}  // namespace

TEST_F(SaveLoadTest, ASaveKilledAtAnyPointLeavesTheOldOrTheNewFileWhole) {
  World w(&platform);
  SaveLoad* s = boot(w);
  const auto oldFile = fileOf(1, true, true, LangToChoose::German, false);
  const auto newFile = fileOf(1, false, true, LangToChoose::French, true);
  ASSERT_EQ(get(current), oldFile);
  auto setNew = [] {
    DataManager::FxOn = false;
    DataManager::Language = LangToChoose::French;
    DataManager::appAlreadyRated = true;
  };
  using St = files::WriteStage;
  // The bool says whether the new file should be visible. Only the rename puts it in place; at the
  // four earlier stages the old file must still be whole.
  const std::pair<St, bool> stages[] = {
      {St::Opened, false}, {St::HalfWritten, false}, {St::Written, false}, {St::Synced, false}, {St::Renamed, true}};
  for (auto [stage, renamed] : stages) {
    SCOPED_TRACE(int(stage));
    put(current, oldFile);
    // The child inherits the booted world and `s`. What it changes in DataManager stays in its own
    // copy of memory, so the parent's state is the same for each round.
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      setNew();
      gKillAt = stage;
      files::setWriteStageHook(killAt);
      s->SaveData();
      ::_exit(3);  // not reached
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // Had the hook not fired at this stage, the child would have exited with 3 instead of dying by
    // the signal, and the round would prove nothing.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    EXPECT_EQ(get(current), renamed ? newFile : oldFile);
  }

  // Kills at random moments of a child that saves again and again.
  std::mt19937 rng(5);
  // The sleep is under 4 ms, so a kill may land before the first save, within one or between two.
  // Only `current` is put back each round: a temporary file left by an earlier kill may still be
  // there, and the next save has to cope with it.
  for (int i = 0; i < 25; ++i) {
    put(current, oldFile);
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      for (bool flip = true;; flip = !flip) {
        // Every field is set again on each pass, so a finished save holds exactly `oldFile` or
        // `newFile` and never a mix. `flip` starts true, so the first save writes the new values
        // over the old file. The loop ends only by the parent's kill.
        DataManager::ResetToDefaults();
        DataManager::SaveVersion = 1;
        DataManager::FxOn = DataManager::MusicOn = true;
        DataManager::Language = LangToChoose::German;
        if (flip) setNew();
        s->SaveData();
      }
    }
    ::usleep(useconds_t(rng() % 4000));
    ::kill(pid, SIGKILL);
    int status = 0;
    // Waiting first makes sure the child is gone, so the file can no longer change while it is
    // read.
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    auto got = get(current);
    EXPECT_TRUE(got == oldFile || got == newFile) << "a save left " << got.size() << " bytes";
  }
}
