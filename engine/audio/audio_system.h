// The audio system: owns the sound bank, the voices and the mixer, and serves the sound
// emitters. Parameters seek and fades advance in update() once per frame on the main
// thread, which then hands the voices to the mixer; the platform's audio device pulls
// the mix on its own thread. With no device the game runs silent (one log line) and
// every emitter call is still recorded, and playback still keeps time, for the dump.
#pragma once
#include <array>
#include <deque>
#include <future>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>

#include "engine/audio/mixer.h"
#include "engine/audio/sound_bank.h"
#include "engine/core/describe.h"
#include "engine/core/world.h"

namespace mw {

class AudioDevice;
class SoundEmitter;

// One emitter call, as the dump's "sounds" shows it.
struct SoundCall {
  long frame = 0;
  std::string emitter;    // the emitter's object path
  std::string op;         // "play", "stop", "setParameter"
  std::string parameter;  // setParameter only
  float value = 0;        // setParameter only
  std::string event;      // play: the event started
  bool fadeout = false;   // stop: whether it may fade out
};

class AudioSystem : public System {
 public:
  static constexpr size_t kMaxCalls = 100000;  // oldest calls go first beyond this
  static constexpr int kDefaultRate = 44100;

  explicit AudioSystem(World& w);
  ~AudioSystem() override;

  // Parameter seek, fades and playback time; then the voices go to the mixer.
  void update(float dt);

  // ---- what SoundEmitter calls
  void play(SoundEmitter& e);
  void stop(SoundEmitter& e, bool allowFadeout);
  bool isPlaying(const SoundEmitter& e) const;
  void setParameter(SoundEmitter& e, const std::string& name, float value);
  float parameter(const SoundEmitter& e, const std::string& name) const;

  // ---- recorded calls
  Json soundsJson() const;
  const std::deque<SoundCall>& calls() const { return calls_; }
  void clearCalls() { calls_.clear(); }

  // ---- bank (the default one, from the resource folder, loads on first use)
  bool loadBank(const std::string& path);
  // Starts making the default bank on another thread (the first sound, or bank(), waits
  // for it); the scene builds meanwhile.
  void preloadBank();
  // For a scene's load, each frame until true: the default bank is in (taken from its
  // thread once made, its making started when nothing had started it). Never waits.
  bool bankIn();
  bool loadBank(const Json& doc);
  const SoundBank& bank();
  std::string defaultBankPath() const;

  // ---- output
  // Use this device instead of the platform's (tests); before the first sound.
  void setDevice(AudioDevice* d) { deviceOverride_ = d; }
  bool deviceOpen() const { return deviceOpen_; }
  int sampleRate() const { return bankRate_; }
  int playingVoices() const;
  // What the device pulls; tests and benchmarks call it directly.
  void mix(float* out, int frames) { mixer_.mix(out, frames); }
  Mixer& mixer() { return mixer_; }

  void onComponentDestroyed(Component* c) override;

 private:
  struct ParamState {
    float current = 0, target = 0, seek = 0;  // seek 0: no definition, moves at once
  };
  struct Instance {
    std::shared_ptr<const SoundEventDef> ev;
    bool playing = false, fading = false;
    float fadeLeft = 0, fadeTotal = 0;
    double pos = 0;  // seconds into the event
    int voice = -1;
    uint32_t serial = 0;
    std::map<std::string, ParamState> params;
  };
  void ensureReady();
  void openDevice();
  void record(const SoundEmitter& e, SoundCall c);
  void logOnce(const std::string& line);
  std::shared_ptr<const SoundEventDef> resolve(const SoundEmitter& e);
  void releaseVoice(Instance& in);
  int takeVoice();
  void publish();
  void controlsFor(Instance& in, VoiceControl& c) const;

  World& world_;
  Mixer mixer_;
  SoundBank bank_;
  struct MadeBank {
    SoundBank bank;
    bool ok = false;
    std::vector<std::string> errors;
  };
  std::future<MadeBank> pendingBank_;
  void takePendingBank();
  int bankRate_ = kDefaultRate;
  AudioDevice* deviceOverride_ = nullptr;
  AudioDevice* device_ = nullptr;
  bool deviceTried_ = false, deviceOpen_ = false;
  std::unordered_map<const SoundEmitter*, Instance> inst_;
  std::array<const SoundEmitter*, Mixer::kVoices> voiceOwner_{};
  uint32_t nextSerial_ = 1;
  std::deque<SoundCall> calls_;
  std::set<std::string> logged_;
};

}  // namespace mw
