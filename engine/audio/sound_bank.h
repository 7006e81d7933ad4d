// The sound bank: named sound events read from JSON (assets/sounds/bank.json), each made
// of layers synthesised at load from recipes, with named float parameters that steer the
// event's gain, pitch and layer mix through piecewise-linear curves.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

namespace mw {

// y as a function of x through points sorted by x; flat beyond the ends.
struct SoundCurve {
  std::vector<std::pair<float, float>> points;
  float at(float x) const;
};

struct SoundParameterDef {
  std::string name;
  float min = 0, max = 1, initial = 0;
  float seek = 1;  // units per second a value moves toward what was set
};

struct SoundModulation {
  enum Kind { Gain, Pitch, Layer } kind = Gain;
  int param = 0;   // index into the event's parameters
  int layer = -1;  // for Layer
  SoundCurve curve;
};

struct SoundLayer {
  // Samples are kept as 16 bits, full scale 32767: half the memory of floats, and as
  // fine as the device's output.
  static constexpr float kFullScale = 32767.f;
  std::string recipe;
  std::vector<int16_t> samples;  // mono, at the bank's sample rate
  float gain = 1;
  // Synthesised floats (-1 … 1, clipped beyond) to samples, rounded to the nearest step.
  static std::vector<int16_t> fromFloats(const std::vector<float>& x);
  float at(size_t i) const { return float(samples[i]) / kFullScale; }
};

struct SoundEventDef {
  static constexpr int kMaxLayers = 8;
  std::string name;
  bool loop = false;
  float gain = 1;
  float pan = 0;        // -1 left … 1 right
  float fadeOut = 0.25f;  // seconds a fading stop takes
  std::vector<SoundLayer> layers;
  std::vector<SoundParameterDef> params;
  std::vector<SoundModulation> mods;

  int paramIndex(const std::string& n) const;
  double seconds(int sampleRate) const;  // the longest layer
  // Gain, pitch and per-layer gains for the given parameter values (one per param).
  void evaluate(const std::vector<float>& values, float& gainOut, float& pitchOut,
                float* layerGains) const;
};

// Every layer a load synthesised, in the order it made them: recorded by one load and
// replayed by a later load of the same document at the same rate instead of synthesising
// (the disk cache keeps them between runs).
struct SoundLayerTape {
  enum Mode { Record, Replay } mode = Record;
  std::vector<std::vector<int16_t>> layers;
  size_t next = 0;  // Replay: the next layer handed out
};

class SoundBank {
 public:
  // All the layers a load makes together last at most this long (the game's bank: under
  // a minute); an event that would go past it is left out, so a bad bank can neither fill
  // the memory with sound nor hold up the start for long making it.
  static constexpr double kMaxSeconds = 240;

  // Replaces the bank. Every bad event is left out and gets one line in `errors` naming
  // it; a bad document as a whole gives one line and an empty bank. False if anything
  // was wrong.
  bool load(const nlohmann::json& doc, int sampleRate, std::vector<std::string>& errors,
            SoundLayerTape* tape = nullptr);
  // The bank's JSON text (`source` names it in messages), then load().
  bool loadText(const std::string& text, const std::string& source, int sampleRate,
                std::vector<std::string>& errors);
  // A file of at most kMaxFileBytes, then loadText().
  bool loadFile(const std::string& path, int sampleRate, std::vector<std::string>& errors);
  static constexpr size_t kMaxFileBytes = 4 << 20;

  std::shared_ptr<const SoundEventDef> find(const std::string& name) const;
  // Why an event was left out at load, or nullptr when it was not.
  const std::string* brokenReason(const std::string& name) const;
  std::vector<std::string> names() const;
  int sampleRate() const { return rate_; }
  bool loaded() const { return loaded_; }

  // Parses one event entry; false with the reason when it is malformed. With
  // `secondsLeft`, its layers take their length from it, and it fails as soon as they
  // would need more than is left (no layer is made once it is spent).
  static bool parseEvent(const std::string& name, const nlohmann::json& e, int sampleRate,
                         SoundEventDef& out, std::string& error, double* secondsLeft = nullptr,
                         SoundLayerTape* tape = nullptr);

 private:
  std::map<std::string, std::shared_ptr<const SoundEventDef>> events_;
  std::map<std::string, std::string> broken_;
  int rate_ = 44100;
  bool loaded_ = false;
};

}  // namespace mw
