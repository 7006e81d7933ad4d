// libFuzzer target for the sound bank reader: any text must end in a bank whose events
// hold finite samples and give finite, bounded gains and pitch for any parameter values,
// with every event left out named in one error line, never a crash, a hang or unbounded
// memory. The lowest sample rate keeps each synthesis short.
// fuzz-sources: engine/audio/sound_bank.cpp engine/audio/synth.cpp engine/core/json_text.cpp engine/core/startup_profile.cpp platform/files.cpp
// fuzz-max-len: 8192
// fuzz-dict: json.dict
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/sound_bank.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  constexpr int kRate = 8000;  // the lowest rate the synthesiser takes
  mw::SoundBank bank;
  std::vector<std::string> errors;
  bool ok = bank.loadText(text, "fuzz.json", kRate, errors);
  if (ok != errors.empty()) __builtin_trap();  // false exactly when something was said
  for (const std::string& name : bank.names()) {
    auto ev = bank.find(name);
    if (!ev || bank.brokenReason(name)) __builtin_trap();
    if (ev->layers.empty() || ev->layers.size() > size_t(mw::SoundEventDef::kMaxLayers)) __builtin_trap();
    for (const mw::SoundLayer& l : ev->layers) {
      if (l.samples.empty()) __builtin_trap();
      for (float s : l.samples)
        if (!std::isfinite(s)) __builtin_trap();
    }
    // Every parameter at its ends, its start and outside its range.
    for (int pick = 0; pick < 4; ++pick) {
      std::vector<float> values;
      for (const mw::SoundParameterDef& p : ev->params)
        values.push_back(pick == 0 ? p.min : pick == 1 ? p.max : pick == 2 ? p.initial : p.max + 1e6f);
      float gain = 0, pitch = 0, layers[mw::SoundEventDef::kMaxLayers] = {};
      ev->evaluate(values, gain, pitch, layers);
      if (!std::isfinite(gain) || gain < 0 || !(pitch >= 0.05f && pitch <= 8.0f)) __builtin_trap();
      for (size_t i = 0; i < ev->layers.size(); ++i)
        if (!std::isfinite(layers[i]) || layers[i] < 0) __builtin_trap();
    }
  }
  return 0;
}
