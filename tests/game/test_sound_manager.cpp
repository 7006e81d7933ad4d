// The sound manager: switches, the manipulation sound's touch rule, out-of-range IDs,
// play-once operations, the ambience ramps and their supersede rule, the delayed stop,
// and the singleton rule across scene loads.
#include "game/sound/SoundManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/engine.h"
#include "game/core/DataManager.h"
#include "game/sound/SoundManagerBuilder.h"
#include "tests/support/fake_platform.h"

using namespace mw;

namespace {

// Step length handed to the engine, so n calls of `frame` stand for n/60 seconds: 30 frames are
// half a second, 90 are one and a half. The ramp and delay checks below derive their expected
// values and frame counts from it.
constexpr float kDt = 1.0f / 60;

// Which flag of the manager must be on for an operation to act. `Always` marks operations expected
// to act even with both flags off.
enum class Switch { FX, Music, Always };

// One emitter call as the audio system records it: a play, a stop (with or without leave
// to fade out) or a parameter set to a value.
struct Call {
  // The defaults matter: a play leaves `parameter` and `value` alone, and `fadeout` has a meaning
  // for stops alone, so two calls of the same kind compare equal without irrelevant fields getting
  // in the way.
  std::string emitter, op, parameter;
  float value = 0;
  bool fadeout = false;
};
Call play(const char* e) { return {e, "play", "", 0, false}; }
Call stop(const char* e) { return {e, "stop", "", 0, false}; }
Call stopFading(const char* e) { return {e, "stop", "", 0, true}; }
Call param(const char* e, const char* name, float v) { return {e, "setParameter", name, v, false}; }

// Expected and recorded calls are compared as text, so `Call` needs no equality operator and a
// failure prints both lists readably. Values go through `std::to_string`, which keeps six
// decimals: -0.3f becomes "-0.300000", and smaller differences do not count.
std::string text(const Call& c) {
  std::string t = c.emitter + " " + c.op;
  if (c.op == "setParameter") t += " " + c.parameter + "=" + std::to_string(c.value);
  if (c.op == "stop") t += c.fadeout ? " (fading)" : " (cut)";
  return t;
}
// Puts one call on a line, in order, so the comparison covers order as well as content. An empty
// list gets its own wording, which lets a silenced operation be checked the same way as one that
// acts.
std::string text(const std::vector<Call>& v) {
  std::string t;
  for (const Call& c : v) t += "\n  " + text(c);
  return t.empty() ? "\n  (none)" : t;
}

// Gives each test its own engine with a freshly built manager and an empty call record. The
// switches and the manager's instance are static and outlive an engine, so `SetUp` has to reset
// them by hand.
struct SoundManagerTest : ::testing::Test {
  // Declared before the engine: members are destroyed in reverse order, so the engine goes first
  // and the platform it was built on is still there.
  FakePlatform platform;
  std::unique_ptr<Engine> engine;
  // These three pointers are not owned. They point into the engine's world and are set by `SetUp`.
  World* w = nullptr;
  SoundManager* sm = nullptr;
  AudioSystem* audio = nullptr;

  void SetUp() override {
    Log::setEcho(nullptr);
    Log::clear();
    DataManager::ResetToDefaults();
    // Both switches must be on before the scene is loaded, because the manager copies them in
    // `start` and works from its own copy afterwards.
    DataManager::FxOn = true;
    DataManager::MusicOn = true;
    // Cleared before the scene builds a new manager, so that the singleton rule does not measure
    // it against one left from an earlier test.
    SoundManager::instance = nullptr;
    engine = std::make_unique<Engine>(platform, EngineOptions{true, kDt});
    engine->skipRender = true;
    w = &engine->world();
    // Both scenes build a manager, so loading "Later" puts a second one beside the survivor. The
    // extra object there proves that the rest of that scene was loaded.
    w->registerScene("First", 0, [](World& world) { buildSoundManagerObject(world); });
    w->registerScene("Later", 1, [](World& world) {
      buildSoundManagerObject(world);
      world.createObject("LaterThing");
    });
    w->loadScene("First");
    frames(1);
    sm = SoundManager::instance.get();
    // A fatal failure in `SetUp` keeps the test body from running, so the tests can use `sm`
    // without checking it again.
    ASSERT_NE(sm, nullptr);
    audio = &w->sys<AudioSystem>();
    // Whatever loading and starting recorded is dropped, so the tests count calls from zero.
    audio->clearCalls();
  }
  void frames(int n, const std::vector<TouchEvent>& touches = {},
              const std::vector<std::pair<std::string, bool>>& keys = {}) {
    // Input goes into the first of the n frames and the others get empty lists. With n = 3, a
    // touch that begins is reported once, not three times.
    for (int i = 0; i < n; ++i) engine->frame(i == 0 ? touches : std::vector<TouchEvent>{}, i == 0 ? keys : std::vector<std::pair<std::string, bool>>{});
  }
  // Calls on record for one emitter (by its child name) and op ("" = any).
  std::vector<SoundCall> calls(const std::string& emitter, const std::string& op = "") const {
    std::vector<SoundCall> out;
    // The full name must match, so an emitter outside the manager's object is left out. The result
    // is a copy in recorded order, and a later `clearCalls` does not change it.
    for (const SoundCall& c : audio->calls())
      if (c.emitter == "SoundManager/" + emitter && (op.empty() || c.op == op)) out.push_back(c);
    return out;
  }
  // Nothing sounds and nothing is on record; no emitter may fade out unless an operation
  // allows it itself.
  void silence() {
    // Leftovers of an earlier operation would change what the next one records: a play-once
    // operation skips its play while the emitter still sounds, and a fade permission left on would
    // turn a cut into a fading stop.
    for (Transform* t : sm->transform().children())
      if (auto* e = t->gameObject()->getComponent<SoundEmitter>()) {
        e->AllowFadeout = false;
        if (e->IsPlaying()) e->Stop();
      }
    // The large step lets the stopped sounds finish. The record is cleared last, because the stops
    // made above are on it too.
    audio->update(100);
    audio->clearCalls();
  }
  // The calls on record, by emitter child name.
  std::vector<Call> recorded() const {
    std::vector<Call> v;
    for (const SoundCall& c : audio->calls()) {
      // Position 0 in `rfind` makes this a starts-with test, and 13 is the length of
      // "SoundManager/". So "SoundManager/NoseEmitter" becomes "NoseEmitter", while another
      // emitter keeps its whole name and shows up as a mismatch.
      std::string e = c.emitter.rfind("SoundManager/", 0) == 0 ? c.emitter.substr(13) : c.emitter;
      // Fields that have no meaning for the operation are blanked, to match what `play` and `stop`
      // build.
      v.push_back({e, c.op, c.op == "setParameter" ? c.parameter : "", c.op == "setParameter" ? c.value : 0,
                   c.op == "stop" && c.fadeout});
    }
    return v;
  }
  // Keeps the order of sending, so a ramp can be checked by its first value, its last value and
  // its direction.
  std::vector<float> values(const std::string& emitter, const std::string& param) const {
    std::vector<float> v;
    for (const SoundCall& c : calls(emitter, "setParameter"))
      if (c.parameter == param) v.push_back(c.value);
    return v;
  }
};

// The children of the sound manager's object, in their order.
const char* const kEmitters[] = {
    "LightEmitter",        "ShowerEmitter",        "AmbianceEmitter",     "EarEmitter",
    "NoseEmitter",         "EyelidEmitter",        "EyebrowEmitter",      "MouthEmitter",
    "SpongeEmitter",       "SpongeSplashEmitter",  "ResetEmitter",        "BasicButtonEmitter",
    "StoreEmitter",        "BackgroundEmitter",    "SmallBrushEmitter",   "MediumBrushEmitter",
    "BigBrushEmitter",     "RemoveStickerEmitter", "HomeMusicEmitter",    "HomeOptionEmitter",
    "HomeCheckboxEmitter", "HomeSelectionEmitter", "TutoEmitter",         "StickerPutEmitter",
    "StickerGrabEmitter",  "StickerEmotEmitter",   "TextColorEmitter"};

// Stopping everything is expected to record a cut for idle emitters too, since the case starts
// from silence. The order is that of `kEmitters`, so a new child of the manager needs its place in
// that list.
std::vector<Call> everyEmitterStopped() {
  std::vector<Call> v;
  for (const char* e : kEmitters) v.push_back(stop(e));
  return v;
}

// One row of the table: an operation, the flag that governs it and the calls it must make.
struct OpCase {
  const char* name;
  std::function<void(SoundManager&)> call;
  Switch sw;
  std::vector<Call> calls;  // what it does from silence, in order, when its switch lets it
};

// The order inside a row is part of the expectation: the store sound plays before its step is set,
// while the light sets its parameter first and then plays. The row for `PlayManipulationSound`
// also depends on the test holding a touch or key.
const std::vector<OpCase>& opCases() {
  static const std::vector<OpCase> cases = {
      {"PlayStoreSound", [](SoundManager& s) { s.PlayStoreSound(-0.3f); }, Switch::FX,
       {play("StoreEmitter"), param("StoreEmitter", "CurtainStep", -0.3f)}},
      {"PlayHomeMusic", [](SoundManager& s) { s.PlayHomeMusic(); }, Switch::Music, {play("HomeMusicEmitter")}},
      {"StopHomeMusic", [](SoundManager& s) { s.StopHomeMusic(); }, Switch::Always, {stop("HomeMusicEmitter")}},
      {"PlayHomeOption", [](SoundManager& s) { s.PlayHomeOption(); }, Switch::FX, {play("HomeOptionEmitter")}},
      {"PlayHomeCheckBox", [](SoundManager& s) { s.PlayHomeCheckBox(); }, Switch::FX, {play("HomeCheckboxEmitter")}},
      {"PlayCharacterSelection", [](SoundManager& s) { s.PlayCharacterSelection(); }, Switch::FX,
       {play("HomeSelectionEmitter")}},
      {"PlayDeleteSticker", [](SoundManager& s) { s.PlayDeleteSticker(); }, Switch::FX, {play("RemoveStickerEmitter")}},
      {"PlayStickerPut", [](SoundManager& s) { s.PlayStickerPut(); }, Switch::FX, {play("StickerPutEmitter")}},
      {"PlayStickerGrab", [](SoundManager& s) { s.PlayStickerGrab(); }, Switch::FX, {play("StickerGrabEmitter")}},
      {"PlayStickerEmote", [](SoundManager& s) { s.PlayStickerEmote(); }, Switch::FX, {play("StickerEmotEmitter")}},
      {"PlayTextColor", [](SoundManager& s) { s.PlayTextColor(); }, Switch::FX, {play("TextColorEmitter")}},
      {"PlayReset", [](SoundManager& s) { s.PlayReset(); }, Switch::FX, {play("ResetEmitter")}},
      {"PlayLight", [](SoundManager& s) { s.PlayLight(); }, Switch::FX,
       {param("LightEmitter", "Activation", 0), play("LightEmitter")}},
      {"StopLight", [](SoundManager& s) { s.StopLight(); }, Switch::Always,
       {param("LightEmitter", "Activation", 1), stopFading("LightEmitter")}},
      {"PlaySpongeSplash", [](SoundManager& s) { s.PlaySpongeSplash(); }, Switch::Always, {play("SpongeSplashEmitter")}},
      {"PlayShowerSound", [](SoundManager& s) { s.PlayShowerSound(); }, Switch::FX,
       {param("ShowerEmitter", "ActivateShower", 0), play("ShowerEmitter")}},
      {"StopShowerSound", [](SoundManager& s) { s.StopShowerSound(); }, Switch::Always,
       {param("ShowerEmitter", "ActivateShower", 1), stopFading("ShowerEmitter")}},
      {"StartAmbiance", [](SoundManager& s) { s.StartAmbiance(); }, Switch::FX, {play("AmbianceEmitter")}},
      {"InstantAmbianceParameter", [](SoundManager& s) { s.InstantAmbianceParameter(3); }, Switch::Always,
       {param("AmbianceEmitter", "Room", 3)}},
      {"StopAmbiance", [](SoundManager& s) { s.StopAmbiance(); }, Switch::Always, {stop("AmbianceEmitter")}},
      {"PlayBackgroundOneShot", [](SoundManager& s) { s.PlayBackgroundOneShot(2); }, Switch::FX,
       {param("BackgroundEmitter", "SwitchBG", 2), play("BackgroundEmitter")}},
      {"PlaySpongeSound", [](SoundManager& s) { s.PlaySpongeSound(); }, Switch::FX,
       {param("SpongeEmitter", "StateSponge", 1), play("SpongeEmitter")}},
      {"StopSpongeSound", [](SoundManager& s) { s.StopSpongeSound(); }, Switch::FX,
       {param("SpongeEmitter", "StateSponge", 0)}},
      {"PlaySmallBrushSound", [](SoundManager& s) { s.PlaySmallBrushSound(); }, Switch::FX,
       {param("SmallBrushEmitter", "BrushSize", 1), play("SmallBrushEmitter")}},
      {"PlayMediumBrushSound", [](SoundManager& s) { s.PlayMediumBrushSound(); }, Switch::FX,
       {param("MediumBrushEmitter", "BrushSize", 2), play("MediumBrushEmitter")}},
      {"PlayBigBrushSound", [](SoundManager& s) { s.PlayBigBrushSound(); }, Switch::FX,
       {param("BigBrushEmitter", "BrushSize", 3), play("BigBrushEmitter")}},
      {"StopAllSounds", [](SoundManager& s) { s.StopAllSounds(); }, Switch::Always, everyEmitterStopped()},
      {"BasicButtonPlay", [](SoundManager& s) { s.BasicButtonPlay(); }, Switch::FX, {play("BasicButtonEmitter")}},
      {"PlayManipulationSound", [](SoundManager& s) { s.PlayManipulationSound(1); }, Switch::FX, {play("NoseEmitter")}},
      {"StopManipulationSound", [](SoundManager& s) { s.StopManipulationSound(1); }, Switch::Always,
       {stop("NoseEmitter")}},
  };
  return cases;
}

}  // namespace

TEST_F(SoundManagerTest, StartCopiesTheSwitchesFromTheGameState) {
  EXPECT_TRUE(sm->FXOn);
  EXPECT_TRUE(sm->MusicOn);
  DataManager::FxOn = false;
  // The start in `SetUp` saw both flags on, so a second start by hand is what must bring in the
  // changed value.
  sm->start();
  EXPECT_FALSE(sm->FXOn);
}

// Each operation, from silence, makes exactly its calls in their order (emitter, parameter
// names and values, and whether a stop may fade out), or none while its switch is off.
TEST_F(SoundManagerTest, EachOperationMakesExactlyItsCallsInOrderAndItsSwitchSilencesIt) {
  // No further frame runs in this test, so the key stays held for all rows and settings.
  frames(1, {}, {{"Space", true}});  // a key held, so the manipulation sound may play
  struct Setting {
    bool fx, music;
  } settings[] = {{true, true}, {false, true}, {true, false}, {false, false}};
  for (const Setting& st : settings) {
    for (const OpCase& c : opCases()) {
      SCOPED_TRACE(std::string(c.name) + " fx=" + std::to_string(st.fx) + " music=" + std::to_string(st.music));
      // Set on the manager itself, because changing the `DataManager` flags would have no effect
      // until another `start`.
      sm->FXOn = st.fx;
      sm->MusicOn = st.music;
      silence();
      c.call(*sm);
      // With effects off and music on, `PlayHomeMusic` must still make its call, `PlayLight` must
      // record nothing, and `StopLight` must still make both of its calls.
      bool shouldAct = c.sw == Switch::Always || (c.sw == Switch::FX && st.fx) ||
                       (c.sw == Switch::Music && st.music);
      std::vector<Call> want = shouldAct ? c.calls : std::vector<Call>{}, got = recorded();
      EXPECT_EQ(text(got), text(want));
    }
  }
}

TEST_F(SoundManagerTest, ManipulationSoundNeedsATouchOrAKeyAndAKnownId) {
  sm->PlayManipulationSound(0);  // effects on, nothing held
  EXPECT_TRUE(audio->calls().empty());

  // The index is the ID passed to the manager, so 0 is the ear and 4 the mouth.
  const char* byId[] = {"EarEmitter", "NoseEmitter", "EyelidEmitter", "EyebrowEmitter", "MouthEmitter"};
  // The touch is not ended until the known and unknown IDs have all been tried, so from here on
  // the ID alone decides.
  frames(1, {{0, TouchPhase::Began, {100, 100}}});
  for (int id = 0; id < 5; ++id) {
    SCOPED_TRACE(id);
    sm->PlayManipulationSound(id);
    EXPECT_EQ(calls(byId[id], "play").size(), 1u);
    EXPECT_TRUE(calls(byId[id])[0].op == "play");
    sm->StopManipulationSound(id);
    EXPECT_EQ(calls(byId[id], "stop").size(), 1u);
  }
  audio->clearCalls();
  // One past the last ID, one below the first and one far outside: neither the play nor the stop
  // may reach an emitter.
  for (int id : {5, -1, 100}) {
    sm->PlayManipulationSound(id);
    sm->StopManipulationSound(id);
  }
  EXPECT_TRUE(audio->calls().empty());

  // A touch that ends is still present in its own frame, so one more frame without touches has to
  // pass before nothing is held.
  frames(1, {{0, TouchPhase::Ended, {100, 100}}});
  frames(1);  // the finger is gone
  sm->PlayManipulationSound(4);
  EXPECT_TRUE(audio->calls().empty());
  frames(1, {}, {{"M", true}});  // a key held down does it too
  sm->PlayManipulationSound(4);
  EXPECT_EQ(calls("MouthEmitter", "play").size(), 1u);
}

TEST_F(SoundManagerTest, PlayOnceOperationsStartOnlyWhileNotPlaying) {
  const float steps[] = {-0.25f, -0.3f, -0.35f, -0.4f, -0.45f, -0.5f, -0.55f, -0.6f};
  for (float p : steps) {  // every frame while the cord moves
    sm->PlayStoreSound(p);
    frames(1);
  }
  EXPECT_EQ(calls("StoreEmitter", "play").size(), 1u);
  // The values are passed on unchanged, so exact comparison holds. Eight steps give eight
  // parameter calls but a single play.
  EXPECT_EQ(values("StoreEmitter", "CurtainStep"), std::vector<float>(std::begin(steps), std::end(steps)));
  EXPECT_EQ(calls("StoreEmitter")[0].op, "play");  // started before its first step was set

  frames(60);  // the blind sound is over: the next step starts it again
  sm->PlayStoreSound(1);
  EXPECT_EQ(calls("StoreEmitter", "play").size(), 2u);

  sm->PlaySpongeSound();
  sm->PlaySpongeSound();
  EXPECT_EQ(calls("SpongeEmitter", "play").size(), 1u);
  // The second call skips the play but still sends its parameter, hence two values.
  EXPECT_EQ(values("SpongeEmitter", "StateSponge"), (std::vector<float>{1, 1}));
  sm->StartAmbiance();
  sm->StartAmbiance();
  EXPECT_EQ(calls("AmbianceEmitter", "play").size(), 1u);
}

TEST_F(SoundManagerTest, AmbienceRampRunsAboutASecondAndEndsExactly) {
  sm->AmbienceSwitcher(true);
  frames(90);
  std::vector<float> v = values("AmbianceEmitter", "SwitchToPhoto");
  // Guards the `front` and `back` calls below, which need a list that is not empty.
  ASSERT_GE(v.size(), 3u);
  EXPECT_NEAR(v.front(), kDt, 1e-6);  // one step away from the start
  EXPECT_EQ(v.back(), 1.0f);
  EXPECT_NEAR(double(v.size()), 62, 2);  // ~60 steps and the exact end
  // The last pair is left out, because the exact end value need not lie above the step before it.
  for (size_t i = 1; i + 1 < v.size(); ++i) EXPECT_GT(v[i], v[i - 1]);
}

TEST_F(SoundManagerTest, SupersededRampStopsWhereItIsAndTheNewOneEndsAtZero) {
  sm->AmbienceSwitcher(true);
  frames(30);  // half a second
  // The record is not cleared between the ramps, so this count marks where the first one's values
  // end and the second one's begin.
  size_t firstCount = values("AmbianceEmitter", "SwitchToPhoto").size();
  sm->AmbienceSwitcher(false);
  frames(90);
  std::vector<float> v = values("AmbianceEmitter", "SwitchToPhoto");
  ASSERT_GT(v.size(), firstCount + 2);
  std::vector<float> first(v.begin(), v.begin() + long(firstCount));
  std::vector<float> second(v.begin() + long(firstCount), v.end());
  for (float x : first) {
    EXPECT_GT(x, 0.0f);
    // Thirty of about sixty steps bring the ramp near 0.5, so 0.75 leaves room for a few steps and
    // still rules out the end value 1.
    EXPECT_LT(x, 0.75f);  // never its end value
  }
  // The new ramp does not go on from about 0.5, where the old one stopped: its first value is 1 -
  // 1/60, about 0.983.
  EXPECT_NEAR(second.front(), 1.0f - kDt, 1e-6);  // started again from 1
  EXPECT_EQ(second.back(), 0.0f);
  // A late step of the rising ramp among these values would break the steady fall.
  for (size_t i = 1; i + 1 < second.size(); ++i) EXPECT_LT(second[i], second[i - 1]);  // no older step
  EXPECT_EQ(describeOf(*sm).findField("AmbienceSwitchInterupt")->get(), Json(false));
  // Both are over: nothing more is sent.
  frames(10);
  EXPECT_EQ(values("AmbianceEmitter", "SwitchToPhoto").size(), v.size());
}

TEST_F(SoundManagerTest, EmitterOutSoundIsCutTwoSecondsLater) {
  // The emitter sits on an object of its own, so it is recorded as "PoseSounds" without the
  // manager's prefix, and `calls` would not find it.
  GameObject* owner = w->createObject("PoseSounds");
  auto* e = owner->addComponent<SoundEmitter>();
  e->Event = "home/music";  // a loop: only the delayed stop ends it
  sm->PlayEmitterOutSound(e);
  long started = w->time().frameCount;
  EXPECT_TRUE(e->IsPlaying());
  // 110 frames are about 1.83 seconds, just short of the stop; the 20 after them reach 2.17
  // seconds, just past it.
  frames(110);
  EXPECT_TRUE(e->IsPlaying());
  frames(20);
  auto stops = audio->calls();
  ASSERT_EQ(stops.back().op, "stop");
  EXPECT_EQ(stops.back().emitter, "PoseSounds");
  // Two seconds are 120 frames, so a stop 118 to 122 frames after the start is accepted.
  EXPECT_NEAR(double(stops.back().frame - started), 2.0 / kDt, 2);

  audio->clearCalls();
  sm->FXOn = false;
  sm->PlayEmitterOutSound(e);
  EXPECT_TRUE(audio->calls().empty());
}

TEST_F(SoundManagerTest, ASecondManagerDestroysItselfAndTheFirstSurvivesSceneLoads) {
  GameObject* firstObj = sm->gameObject();
  w->loadScene("Later");
  frames(1);
  EXPECT_EQ(SoundManager::instance.get(), sm);
  EXPECT_TRUE(sm->alive());
  int managers = 0;
  // Counting over all objects shows that the second manager is really gone and not merely kept out
  // of `instance`.
  for (GameObject* o : w->allObjects())
    if (o->getComponent<SoundManager>()) ++managers;
  EXPECT_EQ(managers, 1);
  EXPECT_EQ(w->find("SoundManager"), firstObj);
  EXPECT_NE(w->find("LaterThing"), nullptr);  // the rest of the later scene is there
  // The survivor still works: its children came along.
  sm->PlayReset();
  EXPECT_EQ(calls("ResetEmitter", "play").size(), 1u);
}
