// Mixes the playing voices into interleaved stereo floats on the audio device's thread.
// The main thread publishes what each voice should do (event, gains, pitch) once per
// frame; the audio thread only *tries* the short lock that guards that hand-off and keeps
// the previous controls when the main thread holds it, so it never waits. Gains glide
// across each block (no clicks) and a soft limiter keeps the output inside [-1, 1].
#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/audio/sound_bank.h"

namespace mw {

struct VoiceControl {
  std::shared_ptr<const SoundEventDef> event;  // null: the voice is silent
  uint32_t serial = 0;   // changes when the voice (re)starts: playback goes back to 0
  float gain = 0;        // event gain × fade
  float pitch = 1;
  std::array<float, SoundEventDef::kMaxLayers> layerGain{};
};

class Mixer {
 public:
  static constexpr int kVoices = 32;

  Mixer();
  // Rates: the bank's samples and the device's output (both may change before a device
  // opens; the output rate may be changed from any thread).
  void setRates(int bankRate, int outputRate);
  int outputRate() const { return outRate_.load(); }
  std::atomic<float> masterGain{0.8f};  // set from the main thread, read by the mix

  // Main thread: the controls of every voice (index = voice).
  void publish(const std::array<VoiceControl, kVoices>& controls);
  // Audio thread (or a test or benchmark): fills `frames` stereo frames.
  void mix(float* out, int frames);

  // The limiter: identity up to 0.75 in magnitude, then a smooth knee that never reaches 1.
  static float limit(float x);

 private:
  struct VoiceState {
    uint32_t serial = 0;
    bool started = false;
    bool done = false;
    double pos = 0;
    std::array<float, SoundEventDef::kMaxLayers> lastGain{};  // per layer, incl. voice gain
  };
  std::mutex lock_;
  std::array<VoiceControl, kVoices> pending_;
  bool fresh_ = false;
  // Audio-thread only.
  std::array<VoiceControl, kVoices> current_;
  std::array<VoiceState, kVoices> state_;
  std::atomic<int> bankRate_{44100};
  std::atomic<int> outRate_{44100};
};

}  // namespace mw
