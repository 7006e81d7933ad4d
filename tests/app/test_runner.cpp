// The main loop in process: scripted touches, set/invoke through the described fields
// and operations, permission answers, recorded services and the dump file.
#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>
#include <fstream>

#include "app/dump.h"
#include "app/runner.h"
#include "app/scenes.h"
#include "engine/core/describe.h"
#include "engine/core/prefs.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "platform/files.h"
#include "platform/headless/HeadlessPlatform.h"
#include "tests/support/temp_dir.h"

using namespace mw;
namespace fs = std::filesystem;

namespace {

// A component that scripts can drive and dumps can show. Its update() writes down the touches it
// is given, and its operations each reach one platform service or the key-value store, so a test
// can follow an action from the script's line to the dump.
class Probe : public Component {
  MW_COMPONENT(Probe)
 public:
  Vec2 speed{0, 0};
  int count = 0;
  std::string answer = "none";
  std::vector<std::string> seen;  // "frame id:phase@x,y" for every touch of every frame

  void Add(int n) { count += n; }
  void AskCamera() {
    // The answer may come frames after the request. The callback holds `this`, so the Probe has to
    // live until then; `answer` stays "none" in the meantime.
    world().platform()->permissions().request(Permission::Camera,
                                              [this](Permission, PermissionAnswer a) { answer = permissionAnswerName(a); });
  }
  void Save() {
    // Four by two pixels of three bytes each: 24 bytes, all 200. The picture is moved into the
    // save call.
    RgbPicture pic{4, 2, std::vector<uint8_t>(4 * 2 * 3, 200)};
    world().platform()->gallery().save("Album", "pic.png", std::move(pic));
  }
  void Remember(int v) { Prefs::instance().setInt("remembered", v); }
  void Rate(int stars) { world().platform()->analytics().event("RateUs", {{"Stars", stars}}); }
  // Positions are cut to whole pixels so that the expected strings can be compared exactly. A
  // frame without touches adds nothing.
  void update() override {
    for (const Touch& t : world().input().touches())
      seen.push_back(std::to_string(world().time().frameCount) + " " + std::to_string(t.id) + ":" +
                     touchPhaseName(t.phase) + "@" + std::to_string(int(t.position.x)) + "," +
                     std::to_string(int(t.position.y)));
  }
  // The names given here are the ones scripts use after "Probe." and the dump lists under
  // "fields"; renaming one breaks the scripts below.
  void describe(Describer& d) override {
    d.field("speed", speed).field("count", count).field("answer", answer).field("seen", seen);
    d.readOnly("twice", [this] { return Json(count * 2); });
    d.op("Add", this, &Probe::Add).op("AskCamera", this, &Probe::AskCamera).op("Save", this, &Probe::Save);
    d.op("Rate", this, &Probe::Rate).op("Remember", this, &Probe::Remember);
  }
};

// Several tests call this in one process. The static's initialiser runs on the first call alone,
// so the registrar is added once.
void registerProbeScene() {
  static bool once = [] {
    addSceneRegistrar([](World& w) {
      w.registerScene("ProbeScene", -1, [](World& w) {
        buildEmptyScene(w);
        w.createObject("Probe")->addComponent<Probe>();
        GameObject* t = w.createObject("Target");
        // The world's origin falls on the middle of the default 540x960 screen, so touches aimed
        // at Target land at 270,480. The expected positions below rest on this.
        t->transform().setLocalPosition(Vec3(0, 0, 0));
      });
    });
    return true;
  }();
  (void)once;
}

Json readJson(const std::string& path) {
  std::string text;
  EXPECT_TRUE(files::readWhole(path, 64 * files::kMiB, text)) << path;
  // Parsing with exceptions off: damaged text gives a discarded value instead of throwing, and the
  // checks that follow fail on it.
  return Json::parse(text, nullptr, false);
}

// Finds the first component of that type on an object of that name, or null. The pointer leads
// into `dump`, which must outlive it; the dump must have its "objects" list.
const Json* component(const Json& dump, const std::string& object, const std::string& type) {
  for (auto& o : dump["objects"])
    if (o["name"] == object)
      for (auto& c : o["components"])
        if (c["type"] == type) return &c;
  return nullptr;
}

struct RunResult {
  int status = 0;
  std::vector<std::string> failures;
  Json dump;
};

// Runs the script in the probe scene and reads the dump back from the file, so the writing is
// tested too. The caller owns the platform and can queue events before the run or inspect its
// services after it. No frame count is set: the script's last line decides when the run ends.
RunResult runScript(const std::string& text, TempDir& dir, HeadlessPlatform& hp) {
  registerProbeScene();
  Script s;
  std::string err;
  EXPECT_TRUE(Script::parse(text, s, err)) << err;
  Options o;
  o.headless = true;
  o.scene = "ProbeScene";
  o.dump = dir.path + "/out.json";
  Runner r(o, s);
  r.usePlatform(&hp);
  RunResult out;
  out.status = r.run();
  out.failures = r.failures();
  out.dump = readJson(o.dump);
  return out;
}

}  // namespace

TEST(Runner, ScriptedTouchesGetTheirPhasesAndObjectsAreAimedAt) {
  TempDir dir("mw-runner-test");
  HeadlessPlatform hp;
  RunResult r = runScript(
      "{\"at\": 0, \"touch\": {\"id\": 0, \"phase\": \"began\", \"x\": 100, \"y\": 200}}\n"
      "{\"at\": 1, \"touch\": {\"id\": 0, \"phase\": \"moved\", \"x\": 110, \"y\": 200}}\n"
      "{\"at\": 1, \"touch\": {\"id\": 1, \"phase\": \"began\", \"object\": \"Target\", \"dx\": 5, \"dy\": -5}}\n"
      "{\"at\": 3, \"touch\": {\"id\": 0, \"phase\": \"ended\", \"x\": 110, \"y\": 200}}\n"
      "{\"at\": 3, \"touch\": {\"id\": 1, \"phase\": \"canceled\", \"object\": \"Target\"}}\n"
      "{\"at\": 4, \"dump\": \"after\"}\n",
      dir, hp);
  EXPECT_EQ(r.status, 0);
  const Json* p = component(r.dump["snapshots"]["after"], "Probe", "Probe");
  // An action at N shows in frame N+1: "began" at 0 is seen in frame 1. Target's offset gives
  // 270+5 and 480-5, so 275,475. Frame 3 has no new touch action, yet both fingers are still down
  // and come as stationary. The cancel has no offset and lands on Target itself, 270,480.
  ASSERT_TRUE(p);
  std::vector<std::string> seen = (*p)["fields"]["seen"];
  std::vector<std::string> want = {"1 0:began@100,200",      "2 0:moved@110,200",  "2 1:began@275,475",
                                   "3 0:stationary@110,200", "3 1:stationary@275,475",
                                   "4 0:ended@110,200",      "4 1:canceled@270,480"};
  EXPECT_EQ(seen, want);
  // The run stops one frame after the script's last line.
  EXPECT_EQ(r.dump["frame"], 5);
  EXPECT_EQ(r.dump["snapshots"]["after"]["frame"], 4);
}

TEST(Runner, PlatformEventsReachTheFrameAndTheDumpShowsTheScreenAndEachFrameBlock) {
  TempDir dir("mw-runner-test");
  HeadlessPlatform hp;
  // Queued before the run starts, so the new size has to replace the default one by the time the
  // dumps are written.
  PlatformEvent resize{PlatformEvent::Resize};
  resize.x = 800;
  resize.y = 600;
  hp.queueEvent(resize);
  RunResult r = runScript("{\"at\": 2, \"dump\": \"later\"}\n", dir, hp);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.dump["screen"], Json({{"width", 800}, {"height", 600}}));
  // The final dump and the snapshot must both carry the full set of timed blocks.
  for (const Json* d : {&r.dump, &r.dump["snapshots"]["later"]}) {
    const Json& profile = (*d)["frameProfile"];
    std::vector<std::string> blocks;
    for (auto& [name, ms] : profile.items()) {
      blocks.push_back(name);
      EXPECT_TRUE(ms.is_number() && ms.get<double>() >= 0) << name;
    }
    // Sorted, so the comparison doesn't depend on the order in which the dump keeps its keys.
    std::sort(blocks.begin(), blocks.end());
    EXPECT_EQ(blocks, (std::vector<std::string>{"animation", "audio", "destroy", "endOfFrame", "fixed", "input",
                                                "interface", "lateUpdate", "render", "routines", "start", "time",
                                                "tweens", "update"}));
  }
}

TEST(Runner, SetAndInvokeGoThroughTheDescribedFieldsAndOperations) {
  TempDir dir("mw-runner-test");
  HeadlessPlatform hp;
  // The first three lines work, the third without naming an object. The other six each fail in
  // their own way: wrong value type, read-only field, unknown operation, too many arguments,
  // unknown object, unknown component.
  RunResult r = runScript(
      "{\"at\": 0, \"set\": {\"object\": \"Probe\", \"field\": \"Probe.speed\", \"value\": [1.5, -2]}}\n"
      "{\"at\": 0, \"invoke\": \"Probe.Add\", \"args\": [5], \"object\": \"Probe\"}\n"
      "{\"at\": 1, \"invoke\": \"Probe.Add\", \"args\": [2]}\n"
      "{\"at\": 1, \"set\": {\"field\": \"Probe.count\", \"value\": \"lots\"}}\n"
      "{\"at\": 1, \"set\": {\"field\": \"Probe.twice\", \"value\": 3}}\n"
      "{\"at\": 2, \"invoke\": \"Probe.Nope\"}\n"
      "{\"at\": 2, \"invoke\": \"Probe.Add\", \"args\": [1, 2]}\n"
      "{\"at\": 2, \"invoke\": \"Probe.Add\", \"object\": \"Nobody\"}\n"
      "{\"at\": 2, \"invoke\": \"Missing.Add\"}\n",
      dir, hp);
  const Json* p = component(r.dump, "Probe", "Probe");
  ASSERT_TRUE(p);
  EXPECT_EQ((*p)["fields"]["speed"], Json::array({1.5, -2.0}));
  // 5 + 2 = 7. The refused call with two arguments must not have added its 1; "twice" is worked
  // out from the count, 14.
  EXPECT_EQ((*p)["fields"]["count"], 7);
  EXPECT_EQ((*p)["fields"]["twice"], 14);
  // Every action that could not be carried out is named by its line, and fails the run.
  EXPECT_EQ(r.status, 1);
  ASSERT_EQ(r.failures.size(), 6u);
  const char* lines[] = {"script:4:", "script:5:", "script:6:", "script:7:", "script:8:", "script:9:"};
  // rfind from position 0 succeeds only at the start of the text, so this is a "starts with"
  // check. Failures are expected in the script's order.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(r.failures[size_t(i)].rfind(lines[i], 0), 0u) << r.failures[size_t(i)];
  EXPECT_NE(r.failures[1].find("read-only"), std::string::npos);
  EXPECT_EQ(r.dump["scriptFailures"].size(), 6u);
}

TEST(Runner, PermissionsWaitForTheScriptedAnswerAndServicesAreRecorded) {
  TempDir dir("mw-runner-test");
  HeadlessOptions ho;
  ho.galleryFolder = dir.path + "/gallery";
  ho.dataFolder = dir.path + "/data";
  HeadlessPlatform hp(ho);
  // The order of the lines at 2 matters: the "waiting" dump stands before the answer, so it must
  // still show the request as pending.
  RunResult r = runScript(
      "{\"at\": 0, \"invoke\": \"Probe.AskCamera\"}\n"
      "{\"at\": 2, \"dump\": \"waiting\"}\n"
      "{\"at\": 2, \"answer\": {\"permission\": \"android.permission.CAMERA\", \"with\": \"granted\"}}\n"
      "{\"at\": 3, \"dump\": \"answered\"}\n"
      "{\"at\": 3, \"invoke\": \"Probe.Save\"}\n"
      "{\"at\": 3, \"invoke\": \"Probe.Rate\", \"args\": [4]}\n"
      "{\"at\": 3, \"camera\": [{\"name\": \"Front\", \"front\": true}]}\n"
      "{\"at\": 3, \"invoke\": \"Probe.Remember\", \"args\": [12]}\n",
      dir, hp);
  EXPECT_EQ(r.status, 0);
  // Dereferences the found component unchecked, so it is for dumps that do hold the Probe.
  auto answer = [](const Json& d) { return (*component(d, "Probe", "Probe"))["fields"]["answer"]; };
  EXPECT_EQ(answer(r.dump["snapshots"]["waiting"]), "none");
  EXPECT_EQ(r.dump["snapshots"]["waiting"]["services"]["pendingPermissions"],
            Json::array({"android.permission.CAMERA"}));
  EXPECT_EQ(answer(r.dump["snapshots"]["answered"]), "granted");
  EXPECT_TRUE(hp.permissions().isGranted(Permission::Camera));

  const Json& sv = r.dump["services"];
  ASSERT_EQ(sv["permissions"].size(), 2u);
  EXPECT_EQ(sv["permissions"][0]["op"], "request");
  EXPECT_EQ(sv["permissions"][1]["answer"], "granted");
  ASSERT_EQ(sv["gallery"].size(), 1u);
  EXPECT_EQ(sv["gallery"][0]["album"], "Album");
  EXPECT_TRUE(sv["gallery"][0]["ok"].get<bool>());
  EXPECT_TRUE(fs::is_regular_file(dir.path + "/gallery/Album/pic.png"));
  ASSERT_EQ(sv["analytics"].size(), 1u);
  EXPECT_EQ(sv["analytics"][0]["data"]["Stars"], 4);
  std::string lines;
  ASSERT_TRUE(files::readWhole(dir.path + "/data/analytics.jsonl", 64 * files::kMiB, lines));
  // Parses the whole file as one value, which works because a single event was written; a second
  // line would make the parse throw.
  EXPECT_EQ(Json::parse(lines)["event"], "RateUs");
  EXPECT_EQ(hp.camera().devices().size(), 1u);
  // The key-value store shows in the dump and is kept in the data folder at the end.
  EXPECT_EQ(sv["prefs"]["remembered"], 12);
  // A separate Prefs loaded from the file shows that the value reached the disk, which reading the
  // shared instance could not.
  Prefs back;
  back.load(dir.path + "/data/prefs.json");
  EXPECT_EQ(back.getInt("remembered"), 12);
}

TEST(Runner, DumpHasTheContractKeys) {
  TempDir dir("mw-runner-test");
  HeadlessPlatform hp;
  setDumpProvider("sounds", [] { return Json::array({{{"emitter", "E"}}}); });
  RunResult r = runScript("{\"at\": 1, \"dump\": \"one\"}\n", dir, hp);
  // The provider was set outside the runner and would outlast this test, so it is taken away once
  // the dump is written.
  setDumpProvider("sounds", nullptr);
  for (const char* k : {"frame", "time", "scenes", "screen", "objects", "log", "sounds", "services",
                        "snapshots", "DataManager"})
    EXPECT_TRUE(r.dump.contains(k)) << k;
  EXPECT_EQ(r.dump["sounds"][0]["emitter"], "E");
  EXPECT_EQ(r.dump["scenes"], Json::array({"ProbeScene"}));
  EXPECT_EQ(r.dump["screen"]["width"], 540);
  const Json* cam = nullptr;
  for (auto& o : r.dump["objects"]) {
    for (const char* k : {"path", "name", "active", "activeInHierarchy", "tag", "layer", "local", "world",
                          "screen", "components"})
      EXPECT_TRUE(o.contains(k)) << k;
    // Points into r.dump, which stays unchanged for the rest of the test.
    if (o["name"] == "Main Camera") cam = &o;
    if (o["name"] == "Target") {
      // Half of 540 and half of 960.
      EXPECT_EQ(o["screen"], Json::array({270.0, 480.0}));
    }
  }
  ASSERT_TRUE(cam);
  EXPECT_EQ((*cam)["tag"], "MainCamera");
  EXPECT_TRUE((*cam)["screen"].is_null());  // the camera does not see itself
  EXPECT_EQ((*cam)["local"]["position"], Json::array({0.0, 0.0, -10.0}));
  EXPECT_EQ((*cam)["components"][0]["type"], "Camera");
}

TEST(Runner, AFailedDumpLeavesNoPartFileAndFailsTheRun) {
  TempDir dir("mw-runner-test");
  HeadlessPlatform hp;
  // This test builds its Runner directly, so it registers the scene that runScript otherwise
  // would. With no script given, `frames` ends the run.
  registerProbeScene();
  Options o;
  o.headless = true;
  o.scene = "ProbeScene";
  o.frames = 2;
  o.dump = dir.path + "/out.json";
  fs::create_directories(o.dump);  // a folder where the file should go: the rename fails
  Runner r(o);
  r.usePlatform(&hp);
  EXPECT_EQ(r.run(), 1);
  EXPECT_TRUE(fs::is_directory(o.dump));
  // The dump is written under a ".tmp" name and then renamed; after the failed rename that file
  // must be gone and the folder left as it was.
  EXPECT_FALSE(fs::exists(o.dump + ".tmp"));
}

TEST(Runner, UnknownStartSceneFallsBackToEmpty) {
  TempDir dir("mw-runner-test");
  HeadlessPlatform hp;
  Options o;
  o.headless = true;
  o.scene = "NoSuchScene";
  o.frames = 1;
  o.dump = dir.path + "/out.json";
  Runner r(o);
  r.usePlatform(&hp);
  // An unknown scene name is not a failure of the run: the status stays 0 and the empty scene is
  // played for the one frame asked.
  EXPECT_EQ(r.run(), 0);
  Json d = readJson(o.dump);
  EXPECT_EQ(d["scenes"], Json::array({"Empty"}));
  EXPECT_EQ(d["frame"], 1);
}

TEST(Runner, ClickIsATapAtTheControlUnlessTheInterfaceTakesIt) {
  TempDir dir("mw-runner-test");
  HeadlessPlatform hp;
  RunResult r = runScript("{\"at\": 1, \"click\": \"Target\"}\n{\"at\": 3, \"click\": \"Nobody\"}\n", dir, hp);
  std::vector<std::string> seen = (*component(r.dump, "Probe", "Probe"))["fields"]["seen"];
  // The click at 1 becomes a touch with id 9 that begins in frame 2 and ends in frame 3. The line
  // at 3 also keeps the run going long enough for the end to be seen.
  EXPECT_EQ(seen, (std::vector<std::string>{"2 9:began@270,480", "3 9:ended@270,480"}));
  ASSERT_EQ(r.failures.size(), 1u);
  EXPECT_EQ(r.failures[0].rfind("script:2: click", 0), 0u) << r.failures[0];

  std::vector<std::string> clicked;
  // Returning true takes the click, so no touch may follow. The hook is static and refers to the
  // local `clicked`, so it has to be cleared before this test returns.
  Runner::setClickHook([&](World&, GameObject& g) {
    clicked.push_back(g.name());
    return true;
  });
  HeadlessPlatform hp2;
  RunResult r2 = runScript("{\"at\": 1, \"click\": \"Target\"}\n", dir, hp2);
  Runner::setClickHook(nullptr);
  EXPECT_EQ(clicked, std::vector<std::string>{"Target"});
  // The run lasts until frame 2, where a tap would already have shown its "began"; an empty list
  // therefore means that none was made.
  EXPECT_TRUE((*component(r2.dump, "Probe", "Probe"))["fields"]["seen"].empty());
}
