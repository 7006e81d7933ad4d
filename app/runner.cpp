#include "app/runner.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <cstdio>
#include <thread>

#include "app/dump.h"
#include "app/memory.h"
#include "app/object_point.h"
#include "app/scenes.h"
#include "engine/audio/audio_system.h"
#include "engine/core/describe.h"
#include "engine/core/disk_cache.h"
#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/core/random.h"
#include "engine/core/startup_profile.h"
#include "engine/core/world.h"
#include "engine/engine.h"
#include "engine/render/renderer.h"
#include "engine/ui/debug_gui.h"
#include "game/settings/GrownUpCheck.h"
#include "platform/files.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/png_file.h"
#include "platform/sdl/SdlPlatform.h"

namespace mw {

namespace {

std::function<bool(World&, GameObject&)>& clickHook() {
  static std::function<bool(World&, GameObject&)> h;
  return h;
}

// What the command line says about the platform, for either backend's options (what
// it leaves out keeps the backend's default).
template <class PlatformOptions>
void fillPlatformOptions(const Options& o, PlatformOptions& p) {
  if (o.screenW > 0 && o.screenH > 0) {
    p.width = o.screenW;
    p.height = o.screenH;
  }
  p.dataFolder = o.dataDir;
  p.galleryFolder = o.galleryDir;
  if (o.memoryMb > 0) p.memoryMb = o.memoryMb;
  if (!o.language.empty()) p.language = o.language;
}

constexpr int kClickFinger = 9;  // scripted clicks use a finger of their own

// With an object name the component must be on that object; without one the world is searched by
// type. On null, `why` holds the reason and the caller puts its own action in front.
Component* findTarget(World& w, const std::string& type, const std::string& object, std::string& why) {
  if (!object.empty()) {
    GameObject* g = resolveObjectForSet(w, object);
    if (!g) {
      why = "no object \"" + object + "\"";
      return nullptr;
    }
    Component* c = g->getComponentByName(type);
    if (!c) why = "\"" + object + "\" has no " + type;
    return c;
  }
  Component* c = w.findComponentByType(type);
  if (!c) why = "no live " + type + " component";
  return c;
}

}  // namespace

void Runner::setClickHook(std::function<bool(World&, GameObject&)> hook) { clickHook() = std::move(hook); }

Runner::Runner(Options opt, Script script) : opt_(std::move(opt)), script_(std::move(script)) {}

Runner::~Runner() {
  if (logFile_) {
    // The echo goes back to stderr before the file is closed, so that later log lines do not write
    // to a closed FILE.
    Log::setEcho(stderr);
    std::fclose(logFile_);
  }
}

// Returns nothing so that apply() can leave with `return failed(...)`. The number is the action's
// line in the script, not the frame.
void Runner::failed(const ScriptAction& a, const std::string& why) {
  std::string line = "script:" + std::to_string(a.line) + ": " + why;
  Log::write(line);
  failures_.push_back(line);
}

void Runner::screenshot(World& w, const ScriptAction& a) {
  // The frame this line comes before, read back inside it once drawn.
  shotsWaiting_.push_back(a);
  w.sys<Renderer>().requestCapture([this, line = a.line](RgbPicture&& pic) {
    auto it = std::find_if(shotsWaiting_.begin(), shotsWaiting_.end(), [&](auto& s) { return s.line == line; });
    if (it == shotsWaiting_.end()) return;
    ScriptAction act = *it;
    shotsWaiting_.erase(it);
    std::string why;
    if (!writePictureAsPng(act.text, pic, &why)) failed(act, "screenshot: " + why);
  });
}

void Runner::apply(const ScriptAction& a, Engine& engine, FrameEvents& in) {
  World& w = engine.world();
  switch (a.kind) {
    case ScriptAction::Touch: {
      Vec2 p(a.x, a.y);
      if (!a.hasPoint) {
        auto sp = objectScreenPoint(w, a.object);
        if (!sp) return failed(a, "touch: \"" + a.object + "\" is not on the screen (no such object or no camera sees it)");
        p = *sp + Vec2(a.dx, a.dy);
      }
      in.touch(a.id, a.phase, p);
      return;
    }
    case ScriptAction::Key:
      in.key(a.key, a.down);
      return;
    case ScriptAction::Text:
      in.text(a.text);
      return;
    case ScriptAction::Click: {
      GameObject* g = resolveObjectForSet(w, a.object);
      if (!g) return failed(a, "click: no object \"" + a.object + "\"");
      // The interface's own event path, once it is connected.
      if (auto& h = clickHook())
        if (h(w, *g)) return;
      auto sp = objectScreenPoint(w, *g);
      if (!sp) return failed(a, "click: \"" + a.object + "\" is not on the screen");
      in.touch(kClickFinger, TouchPhase::Began, *sp);
      nextFrameTouches_.push_back(TouchEvent{kClickFinger, TouchPhase::Ended, *sp});
      return;
    }
    case ScriptAction::Invoke: {
      std::string why;
      Component* c = findTarget(w, a.component, a.object, why);
      if (!c) return failed(a, "invoke " + a.component + "." + a.member + ": " + why);
      Describer d = describeOf(*c);
      const Describer::Op* op = d.findOp(a.member);
      if (!op) return failed(a, "invoke: " + a.component + " has no operation " + a.member);
      if (int(a.args.size()) > op->arity)
        return failed(a, "invoke " + a.component + "." + a.member + ": takes " + std::to_string(op->arity) +
                             " arguments, got " + std::to_string(a.args.size()));
      try {
        op->call(a.args);
      } catch (const std::exception& e) {
        failed(a, "invoke " + a.component + "." + a.member + ": bad arguments (" + e.what() + ")");
      }
      return;
    }
    case ScriptAction::Set: {
      std::string why;
      // "GameObject.tag|layer|active" set the object itself (the dump shows them too).
      if (a.component == "GameObject") {
        GameObject* g = a.object.empty() ? nullptr : resolveObjectForSet(w, a.object);
        if (!g) return failed(a, "set GameObject." + a.member + ": needs an existing \"object\"");
        if (a.member == "tag" && a.value.is_string()) g->setTag(a.value.get<std::string>());
        else if (a.member == "layer" && a.value.is_number_integer()) g->setLayer(a.value.get<int>());
        else if (a.member == "active" && a.value.is_boolean()) g->setActive(a.value.get<bool>());
        else failed(a, "set GameObject." + a.member + ": cannot take " + a.value.dump());
        return;
      }
      Component* c = findTarget(w, a.component, a.object, why);
      if (!c) return failed(a, "set " + a.component + "." + a.member + ": " + why);
      Describer d = describeOf(*c);
      const Describer::Field* f = d.findField(a.member);
      if (!f) return failed(a, "set: " + a.component + " has no field " + a.member);
      if (!f->set) return failed(a, "set: " + a.component + "." + a.member + " is read-only");
      if (!f->set(w, a.value))
        failed(a, "set " + a.component + "." + a.member + ": cannot take " + a.value.dump());
      return;
    }
    case ScriptAction::Answer:
      if (!a.grownup.empty()) {
        GrownUpCheck* check = GrownUpCheck::find(w);
        if (!check || !check->B_Asking) return failed(a, "answer: no grown-up check is open");
        check->Answer(a.grownup);
        return;
      }
      [[fallthrough]];
    case ScriptAction::Camera: {
      auto* hp = dynamic_cast<HeadlessPlatform*>(&engine.platform());
      if (!hp) return failed(a, std::string(a.kind == ScriptAction::Answer ? "answer" : "camera") +
                                     " needs the headless platform (--headless)");
      if (a.kind == ScriptAction::Answer) hp->setAnswer(a.permission, a.answer);
      else hp->setCameraDevices(a.cameras);
      return;
    }
    case ScriptAction::Dump:
      snapshots_[a.text] = stateJson(engine);
      return;
    case ScriptAction::Screenshot:
      screenshot(w, a);
      return;
  }
}

int Runner::run() {
  if (!opt_.logFile.empty()) {
    logFile_ = std::fopen(opt_.logFile.c_str(), "w");
    if (!logFile_) {
      std::fprintf(stderr, "mugwrinkle: cannot write the log file %s\n", opt_.logFile.c_str());
      return 2;
    }
    Log::setEcho(logFile_);
  }
  if (opt_.seed) Random::seed(*opt_.seed);

  // The platform: given (tests), headless (with an offscreen GL host when one can be
  // made), or the desktop window.
  StartupProfile::markMainThread();
  setUpHeap();
  std::optional<StartupStep> platformStep(std::in_place, StartupProfile::kPlatform);
  std::unique_ptr<SdlPlatform> sdl;
  std::unique_ptr<HeadlessPlatform> headless;
  Platform* platform = injected_;
  if (!platform && opt_.headless) {
    HeadlessOptions ho;
    fillPlatformOptions(opt_, ho);
    ho.lightLux = opt_.lightLux;
    ho.fixedClock = opt_.clock;
    headless = std::make_unique<HeadlessPlatform>(ho);
    if (!opt_.fakeCameras.empty()) headless->setCameraDevices(opt_.fakeCameras);
    headless->setLogSink([](const std::string& l) { Log::write(l); });
    // The GL host: a hidden window of the same size; it keeps no files of its own.
    SdlOptions so;
    so.offscreen = true;
    so.audio = false;
    so.width = ho.width;
    so.height = ho.height;
    so.dataFolder = headless->dataFolder();
    sdl = std::make_unique<SdlPlatform>(so);
    sdl->setLogSink([](const std::string& l) { Log::write(l); });
    if (sdl->ok() && sdl->hasGl()) headless->setGlHost(sdl.get());
    else Log::write("Platform: no offscreen GL" + (sdl->error().empty() ? std::string() : " (" + sdl->error() + ")") + "; drawing is off");
    platform = headless.get();
  } else if (!platform) {
    SdlOptions so;
    fillPlatformOptions(opt_, so);
    so.camerasFaceFront = !opt_.camerasFaceBack;
    sdl = std::make_unique<SdlPlatform>(so);
    sdl->setLogSink([](const std::string& l) { Log::write(l); });
    if (!sdl->ok()) {
      std::fprintf(stderr, "mugwrinkle: %s (try --headless)\n", sdl->error().c_str());
      return 1;
    }
    if (opt_.fakeCamerasGiven) {  // test cameras in the window, in place of the desktop's
      auto fake = std::make_unique<FakeCamera>(sdl->recorder());
      fake->setDevices(opt_.fakeCameras);
      sdl->setCamera(std::move(fake));
    }
    platform = sdl.get();
  }

  ui::DebugGui::setShown(opt_.debug);
  EngineOptions eo;
  eo.fixedStep = opt_.headless || opt_.fixedDtGiven;
  eo.fixedDt = opt_.fixedDt;
  int status = 0;
  {
    Engine engine(*platform, eo);
    World& w = engine.world();
    platformStep.reset();
    // The key-value store lives in the data folder; what the game left unsaved is kept
    // when the run ends, as a phone keeps it when the app is closed.
    std::string data = platform->dataFolder();
    if (!data.empty()) Prefs::open(data + "/prefs.json");
    // What the program makes the same way every run is kept there too.
    if (!data.empty()) DiskCache::open(files::join(data, "cache"));
    registerScenes(w);
    // A headless run is a script's: its loads take the same frames however busy the
    // machine is (the frames wait for a load's jobs), so its frame numbers hold.
    if (opt_.headless) w.setPreloadWaitsForJobs(true);
    std::string start = startSceneFor(w, opt_);
    std::optional<StartupStep> startStep(std::in_place, StartupProfile::kScene);
    // The sounds are made on another thread while the scene builds.
    w.sys<AudioSystem>().preloadBank();
    if (!w.loadScene(start)) {
      Log::write("Starting in \"Empty\" instead of \"" + start + "\"");
      w.loadScene("Empty");
    }
    startStep.reset();

    long limit = opt_.frames;
    if (limit < 0 && (opt_.headless || injected_)) limit = script_.empty() ? 600 : script_.lastFrame() + 1;
    const auto& actions = script_.actions();
    size_t cursor = 0;
    using Clock = std::chrono::steady_clock;
    auto frameStart = Clock::now();
    int appliedVSync = w.time().vSyncCount;
    for (long n = 0;; ++n) {
      FrameEvents in;
      in.touches = std::move(nextFrameTouches_);
      nextFrameTouches_.clear();
      // The script acts before this frame's input is read; a screenshot is of this
      // frame, read back inside it once drawn (the frame presents itself).
      while (cursor < actions.size() && actions[cursor].at == n) apply(actions[cursor++], engine, in);
      if (n == 1) {
        // The first frame is on the screen once the driver has drawn it all.
        w.sys<Renderer>().waitForFrame();
        startStep.reset();
        if (opt_.startupProfile) std::fputs(StartupProfile::report(StartupProfile::sinceStart()).c_str(), stdout);
        releaseFreeMemory();  // the first frame is up: not part of the start
      }
      if (engine.quitRequested() || (limit >= 0 && n >= limit)) break;
      if (n == 0) startStep.emplace(StartupProfile::kFirstFrame);
      engine.frame(in);

      // Vertical sync as the game last asked for it (0: the frame-rate target paces).
      if (w.time().vSyncCount != appliedVSync) {
        appliedVSync = w.time().vSyncCount;
        platform->setVSync(appliedVSync);
      }
      // A real-time run keeps to the frame-rate target even where vsync is missing. The
      // frames keep to a timeline: a sleep that wakes late shortens the next wait, so the
      // rate averages the target (30, not 29.9); a frame that ran late starts it again.
      Clock::time_point now = Clock::now();
      int target = w.time().targetFrameRate;
      if (target > 0 && !opt_.headless && !injected_) {
        auto next = frameStart + std::chrono::microseconds(1000000 / target);
        if (now < next) {
          std::this_thread::sleep_until(next);
          now = next;
        }
      }
      frameStart = now;
    }
    for (const ScriptAction& a : std::vector(shotsWaiting_)) failed(a, "screenshot: the run stopped before its frame was drawn");
    shotsWaiting_.clear();
    if (cursor < actions.size())
      Log::write("script: " + std::to_string(actions.size() - cursor) + " lines from line " +
                 std::to_string(actions[cursor].line) + " were not reached (the run stopped at frame " +
                 std::to_string(w.time().frameCount) + ")");

    if (Prefs::instance().dirty() && !Prefs::instance().path().empty()) Prefs::instance().save();
    DiskCache::close();  // the entries still being written are finished
    if (auto* hp = dynamic_cast<HeadlessPlatform*>(platform)) hp->flushPictures();  // and the pictures, for the dump

    if (!opt_.dump.empty()) {
      Json j = stateJson(engine);
      j["snapshots"] = snapshots_;
      j["scriptFailures"] = failures_;
      std::string why;
      if (!writeJsonFile(opt_.dump, j, &why)) {
        Log::write("dump: " + why);
        status = 1;
      }
    }
  }
  if (!failures_.empty()) status = 1;
  return status;
}

}  // namespace mw
