// Audio layer: recipes and bank, parameter seek, emitter play/stop/fade, the record of
// calls, silence for missing events, and the mixer's output.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_system.h"
#include "engine/audio/sound_emitter.h"
#include "engine/audio/synth.h"
#include "engine/core/log.h"
#include "platform/platform.h"

using namespace mw;

namespace {

// A tiny bank: a 0.5 s one-shot, a loop with a seeking parameter, a loop that fades.
Json testBank() {
  return Json::parse(R"({"events": {
    "shot": {"recipe": "pop", "args": {"dur": 0.5}},
    "loop": {"recipe": "hum", "loop": true, "fadeOut": 0.4,
             "parameters": {"Level": {"min": 0, "max": 2, "initial": 0, "seek": 2,
                                      "gain": [[0, 1], [2, 0.5]]}}},
    "bad": {"recipe": "no-such-recipe"}
  }})");
}

struct AudioFixture : ::testing::Test {
  World world{nullptr};
  AudioSystem* audio = nullptr;
  SoundEmitter* em = nullptr;

  void SetUp() override {
    Log::setEcho(nullptr);
    Log::clear();
    audio = &world.sys<AudioSystem>();
    audio->loadBank(testBank());
    GameObject* root = world.createObject("Sounds");
    GameObject* o = world.createObject("Emitter", root);
    em = o->addComponent<SoundEmitter>();
  }
  SoundEmitter* emitter(const std::string& name, const std::string& event) {
    auto* e = world.createObject(name)->addComponent<SoundEmitter>();
    e->Event = event;
    return e;
  }
  void run(float seconds, float dt = 1.0f / 60) {
    for (float t = 0; t < seconds - 1e-6f; t += dt) audio->update(dt);
  }
};

struct Stats {
  double rms = 0;
  float peak = 0;
};
template <typename T>
Stats measure(const std::vector<T>& buf, float scale = 1) {
  Stats s;
  for (T x : buf) {
    float v = float(x) / scale;
    s.rms += double(v) * v;
    s.peak = std::max(s.peak, std::fabs(v));
  }
  s.rms = buf.empty() ? 0 : std::sqrt(s.rms / double(buf.size()));
  return s;
}

}  // namespace

TEST_F(AudioFixture, ParameterSeeksAtItsOwnSpeedWhilePlayingAndStartsWhereItWasSet) {
  em->Event = "loop";
  em->SetParameter("Level", 1.5f);  // silent: the sound will start there
  EXPECT_FLOAT_EQ(em->GetParameter("Level"), 1.5f);
  em->Play();
  em->SetParameter("Level", 0.5f);
  EXPECT_FLOAT_EQ(em->GetParameter("Level"), 1.5f);  // never jumps while heard
  audio->update(0.25f);                               // seek 2/s: half a unit
  EXPECT_NEAR(em->GetParameter("Level"), 1.0f, 1e-5);
  audio->update(0.25f);
  EXPECT_NEAR(em->GetParameter("Level"), 0.5f, 1e-5);
  audio->update(1.0f);  // arrives and stays
  EXPECT_NEAR(em->GetParameter("Level"), 0.5f, 1e-5);
  em->SetParameter("Level", 99.0f);  // beyond the range: seeks to the end of it
  audio->update(10.0f);
  EXPECT_NEAR(em->GetParameter("Level"), 2.0f, 1e-5);
}

TEST_F(AudioFixture, PlayStopFadeAndIsPlaying) {
  struct Case {
    const char* event;
    bool fade;
    float before;  // seconds run before stopping (-1: never stopped)
    float after;   // seconds run after
    bool playing;
  } cases[] = {
      {"shot", false, -1, 0.3f, true},   // a one-shot still sounding
      {"shot", false, -1, 0.6f, false},  // … and over by itself
      {"loop", false, -1, 5.0f, true},   // a loop goes on
      {"loop", false, 0.1f, 0, false},   // a stop without fade cuts at once
      {"loop", true, 0.1f, 0.2f, true},  // a fading stop still sounds while it fades
      {"loop", true, 0.1f, 0.5f, false}, // … and ends after its fade-out
      {"shot", true, 0.1f, 0, true},     // a one-shot with the default fade-out
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.event) + (c.fade ? " fade" : "") + " " + std::to_string(c.after));
    SoundEmitter* e = emitter("E", c.event);
    e->AllowFadeout = c.fade;
    EXPECT_FALSE(e->IsPlaying());
    e->Play();
    EXPECT_TRUE(e->IsPlaying());
    if (c.before >= 0) {
      run(c.before);
      e->Stop();
    }
    run(c.after);
    EXPECT_EQ(e->IsPlaying(), c.playing);
    e->Stop();
  }
}

TEST_F(AudioFixture, PlayWhilePlayingStartsAgainFromTheTop) {
  em->Event = "shot";
  em->Play();
  run(0.4f);
  em->Play();
  run(0.4f);  // 0.8 s after the first start, 0.4 s after the second
  EXPECT_TRUE(em->IsPlaying());
  run(0.2f);
  EXPECT_FALSE(em->IsPlaying());
}

TEST_F(AudioFixture, EveryEmitterCallIsRecordedWithFrameAndPath) {
  em->Event = "loop";
  world.time().frameCount = 7;
  em->SetParameter("Level", 1);
  em->Play();
  world.time().frameCount = 9;
  em->AllowFadeout = true;
  em->Stop();
  em->IsPlaying();  // a question, not a call that changes anything: not recorded
  Json s = audio->soundsJson();
  ASSERT_EQ(s.size(), 3u);
  EXPECT_EQ(s[0], Json::parse(R"({"frame": 7, "emitter": "Sounds/Emitter", "op": "setParameter",
                                  "parameter": "Level", "value": 1.0})"));
  EXPECT_EQ(s[1]["op"], "play");
  EXPECT_EQ(s[1]["event"], "loop");
  EXPECT_TRUE(s[1]["parameter"].is_null());
  EXPECT_EQ(s[2]["frame"], 9);
  EXPECT_EQ(s[2]["op"], "stop");
  EXPECT_EQ(s[2]["fadeout"], true);
}

TEST_F(AudioFixture, MissingOrMalformedEventLogsOneLineAndStaysSilent) {
  // The malformed entry named itself once at load.
  EXPECT_EQ(Log::countPrefix("Audio: sound event 'bad' is malformed: unknown recipe"), 1);
  for (const char* name : {"nowhere", "bad"}) {
    SCOPED_TRACE(name);
    SoundEmitter* e = emitter(name, name);
    for (int i = 0; i < 3; ++i) {
      e->Play();
      e->SetParameter("Level", 1);
      audio->update(1.0f / 60);
    }
    EXPECT_FALSE(e->IsPlaying());
  }
  EXPECT_EQ(Log::countPrefix("Audio: sound event 'nowhere'"), 1);
  EXPECT_EQ(Log::countPrefix("Audio: sound event 'bad'"), 1);
  EXPECT_EQ(audio->playingVoices(), 0);
  std::vector<float> buf(2 * 4096);
  audio->mix(buf.data(), 4096);
  EXPECT_EQ(measure(buf).peak, 0.0f);
  EXPECT_EQ(audio->calls().size(), 12u);  // silent, but every call is still on record
}

TEST_F(AudioFixture, NoDeviceRunsSilentAndSaysSoOnce) {
  em->Event = "shot";
  em->Play();
  em->Play();
  EXPECT_FALSE(audio->deviceOpen());
  EXPECT_EQ(Log::countPrefix("Audio: no output device"), 1);
  EXPECT_TRUE(em->IsPlaying());  // playback still keeps time for the game and the dump
}

TEST_F(AudioFixture, DestroyedEmitterGivesItsVoiceBack) {
  em->Event = "loop";
  em->Play();
  EXPECT_EQ(audio->playingVoices(), 1);
  world.destroyImmediate(em->gameObject());
  EXPECT_EQ(audio->playingVoices(), 0);
}

TEST(AudioBank, MalformedEntriesNameTheirFault) {
  struct Case {
    const char* entry;
    const char* fault;
  } cases[] = {
      {R"({"recipe": "pop", "args": {"dur": -1}})", "argument 'dur'"},
      {R"({"recipe": "pop", "args": {"from": "high"}})", "not a number"},
      {R"({"layers": []})", "non-empty list"},
      {R"({"args": {}})", "names no recipe"},
      {R"({"recipe": "pop", "loop": 1})", "'loop'"},
      {R"({"recipe": "pop", "parameters": {"P": {"min": 0, "max": 1}}})", "no 'seek'"},
      {R"({"recipe": "pop", "parameters": {"P": {"seek": 0}}})", "'seek' is not above 0"},
      {R"({"recipe": "pop", "parameters": {"P": {"seek": 1, "min": 2, "max": 1}}})", "'max'"},
      {R"({"recipe": "pop", "parameters": {"P": {"seek": 1, "gain": [[1, 1], [0, 0]]}}})", "increasing"},
      {R"({"recipe": "pop", "parameters": {"P": {"seek": 1, "layers": {"3": [[0, 1]]}}}})", "no layer '3'"},
      {R"({"recipe": "pop", "parameters": {"P": {"seek": 1, "blend": [[0, 1]]}}})", "'blend'"},
      // each number of these lists costs a pass over the whole sound
      {R"({"recipe": "chime", "args": {"notes": [1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1]}})", "more than 16"},
      {R"({"recipe": "pad", "args": {"chord": [0,0,0,0,0,0,0,0,0]}})", "more than 8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    SoundEventDef ev;
    std::string err;
    EXPECT_FALSE(SoundBank::parseEvent("e", Json::parse(c.entry), 44100, ev, err));
    EXPECT_NE(err.find(c.fault), std::string::npos) << err;
  }
}

// A few lines of JSON must not ask for gigabytes of sound nor minutes of making it: once
// the layers made reach the bank's length in all, the events left are left out, each
// with the reason, and no more sound is made.
TEST(AudioBank, EventsPastTheBanksLengthInAllAreLeftOut) {
  std::string layers = R"({"recipe": "hum", "args": {"dur": 20}})";
  for (int i = 1; i < SoundEventDef::kMaxLayers; ++i) layers += R"(, {"recipe": "hum", "args": {"dur": 20}})";
  const std::string event = R"({"loop": true, "layers": [)" + layers + "]}";
  const int fit = int(SoundBank::kMaxSeconds / (20 * SoundEventDef::kMaxLayers));
  std::string text = "{\"events\": {";
  for (int i = 0; i <= fit; ++i) text += "\"e" + std::to_string(i) + "\": " + event + ", ";
  text += "\"short\": {\"recipe\": \"click\"}}}";
  SoundBank bank;
  std::vector<std::string> errors;
  EXPECT_FALSE(bank.loadText(text, "big.json", 8000, errors));
  EXPECT_EQ(bank.names().size(), size_t(fit));
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("'e" + std::to_string(fit) + "'"), std::string::npos) << errors[0];
  EXPECT_NE(errors[1].find("'short'"), std::string::npos) << errors[1];
  for (const std::string& e : errors) EXPECT_NE(e.find("240 s in all"), std::string::npos) << e;
}

TEST(AudioBank, CurvesAndBlendShapeGainPitchAndLayers) {
  SoundEventDef ev;
  std::string err;
  ASSERT_TRUE(SoundBank::parseEvent("e", Json::parse(R"({
      "layers": [{"recipe": "click"}, {"recipe": "pop"}, {"recipe": "click"}],
      "gain": 0.5,
      "parameters": {"Mix": {"min": 0, "max": 2, "seek": 1, "blend": true},
                     "Tone": {"min": 0, "max": 1, "seek": 1, "pitch": [[0, 1], [1, 2]]}}})"),
                                    44100, ev, err))
      << err;
  float gain, pitch, layers[SoundEventDef::kMaxLayers];
  ev.evaluate({0.5f, 0.25f}, gain, pitch, layers);
  EXPECT_FLOAT_EQ(gain, 0.5f);
  EXPECT_FLOAT_EQ(pitch, 1.25f);
  EXPECT_FLOAT_EQ(layers[0], 0.5f);
  EXPECT_FLOAT_EQ(layers[1], 0.5f);
  EXPECT_FLOAT_EQ(layers[2], 0.0f);
  ev.evaluate({2.0f, 1.0f}, gain, pitch, layers);
  EXPECT_FLOAT_EQ(layers[2], 1.0f);
  EXPECT_FLOAT_EQ(layers[0], 0.0f);
  EXPECT_FLOAT_EQ(pitch, 2.0f);
}

TEST(AudioBank, TheGameBankLoadsWholeAndEverySoundIsHeardAndUnclipped) {
  SoundBank bank;
  std::vector<std::string> errors;
  EXPECT_TRUE(bank.loadFile(std::string(MW_SOURCE_DIR) + "/assets/sounds/bank.json", 44100, errors));
  EXPECT_TRUE(errors.empty()) << errors.front();
  for (const std::string& n : bank.names()) {
    SCOPED_TRACE(n);
    auto ev = bank.find(n);
    for (const SoundLayer& l : ev->layers) {
      Stats s = measure(l.samples, SoundLayer::kFullScale);
      EXPECT_GT(s.rms, 0.01);
      EXPECT_LT(s.peak, 0.71f);
    }
    double secs = ev->seconds(44100);
    EXPECT_GT(secs, 0.02);
    EXPECT_LT(secs, ev->loop ? 10.0 : 2.0);  // one-shots are short
  }
}

TEST(AudioSynth, LoopingRecipesJoinWithoutAJump) {
  for (const char* r : {"hum", "pad", "wobble", "squish", "hiss", "music"}) {
    SCOPED_TRACE(r);
    std::vector<float> s;
    std::string err;
    ASSERT_TRUE(Synth::render(r, Json::object(), 44100, s, err)) << err;
    // The step across the seam is no larger than the largest step inside the buffer.
    float inside = 0;
    for (size_t i = 1; i < s.size(); ++i) inside = std::max(inside, std::fabs(s[i] - s[i - 1]));
    EXPECT_LE(std::fabs(s.front() - s.back()), inside * 1.05f);
  }
  std::vector<float> s;
  std::string err;
  EXPECT_FALSE(Synth::render("pop", Json::array(), 44100, s, err));
  EXPECT_TRUE(s.empty());
}

TEST_F(AudioFixture, MixingManyVoicesIsHeardAndStaysBounded) {
  audio->loadBank(std::string(MW_SOURCE_DIR) + "/assets/sounds/bank.json");
  std::vector<std::string> names = audio->bank().names();
  int n = 0;
  for (const std::string& name : names) {
    if (n == 16) break;
    SoundEmitter* e = emitter("V" + std::to_string(n++), name);
    e->SetParameter("StateSponge", 1);  // the sponge is silent at 0
    e->Play();
  }
  audio->update(0);
  audio->mixer().masterGain = 4.0f;  // far too hot on purpose: the limiter must hold
  std::vector<float> buf(2 * 44100 / 4);
  audio->mix(buf.data(), 44100 / 4);
  Stats s = measure(buf);
  EXPECT_GT(s.rms, 0.05);
  EXPECT_LT(s.peak, 1.0f);
  for (float v : buf) ASSERT_TRUE(std::isfinite(v));
}

// The bank keeps its layers as 16-bit samples; what the mixer plays of them is what the
// recipe made, to the nearest step, at every sample and on both sides.
TEST(AudioMixer, PlaysWhatTheRecipesMadeToTheNearestStep) {
  const int rate = 44100;
  for (const char* recipe : {"chime", "pop", "hum"}) {
    SCOPED_TRACE(recipe);
    Json args = Json::parse(R"({"dur": 0.25})");
    std::vector<float> made;
    std::string error;
    ASSERT_TRUE(Synth::render(recipe, args, rate, made, error)) << error;
    SoundBank bank;
    std::vector<std::string> errors;
    ASSERT_TRUE(bank.load(Json{{"events", {{"e", {{"recipe", recipe}, {"args", args}}}}}}, rate, errors));
    auto ev = bank.find("e");
    ASSERT_TRUE(ev);
    ASSERT_EQ(ev->layers[0].samples.size(), made.size());

    Mixer mixer;
    mixer.setRates(rate, rate);
    mixer.masterGain = 1.0f;
    std::array<VoiceControl, Mixer::kVoices> controls{};
    controls[0].event = ev;
    controls[0].serial = 1;
    controls[0].gain = 1;
    controls[0].layerGain[0] = 1;
    mixer.publish(controls);
    const int frames = int(made.size()) - 1;
    std::vector<float> out(size_t(2 * frames));
    mixer.mix(out.data(), frames);
    float worst = 0;
    for (int i = 0; i < frames; ++i) {
      worst = std::max(worst, std::fabs(out[size_t(2 * i)] - made[size_t(i)]));
      ASSERT_FLOAT_EQ(out[size_t(2 * i)], out[size_t(2 * i + 1)]);
    }
    EXPECT_LE(worst, 0.5f / SoundLayer::kFullScale + 1e-6f);
  }
}

TEST(AudioMixer, LimiterIsIdentityBelowTheKneeAndNeverReachesOne) {
  EXPECT_EQ(Mixer::limit(0.5f), 0.5f);
  EXPECT_EQ(Mixer::limit(-0.7f), -0.7f);
  float last = 0;
  for (float x : {0.8f, 1.0f, 2.0f, 10.0f, 1e6f}) {
    float y = Mixer::limit(x);
    EXPECT_LT(y, 1.0f);
    EXPECT_GE(y, last);  // monotonic
    EXPECT_EQ(Mixer::limit(-x), -y);
    last = y;
  }
}

namespace {
// A device that opens and lets the test pull as the device thread would.
class PullDevice : public AudioDevice {
 public:
  bool open(std::function<void(float*, int)> mix) override {
    mix_ = std::move(mix);
    return true;
  }
  void close() override { mix_ = nullptr; }
  int sampleRate() const override { return 48000; }
  bool isOpen() const override { return bool(mix_); }
  std::function<void(float*, int)> mix_;
};
}  // namespace

TEST(AudioDevice, OpensOnFirstUseAndTheDevicePullsTheMix) {
  Log::setEcho(nullptr);
  PullDevice dev;
  {
    World world{nullptr};
    AudioSystem& a = world.sys<AudioSystem>();
    a.setDevice(&dev);
    EXPECT_FALSE(dev.isOpen());
    auto* e = world.createObject("E")->addComponent<SoundEmitter>();
    e->Event = "home/music";
    e->Play();
    ASSERT_TRUE(dev.isOpen());
    EXPECT_EQ(a.sampleRate(), 48000);  // the bank is made at the device's rate
    a.update(1.0f / 60);
    std::vector<float> buf(2 * 4800);
    dev.mix_(buf.data(), 4800);
    EXPECT_GT(measure(buf).rms, 0.01);
  }
  EXPECT_FALSE(dev.isOpen());  // closed before the system went
}
