/*
 * Resamples, pans and adds up the voices' layers into one stereo block. publish() leaves a full
 * set of controls under the lock, and mix() copies it into its own current_ before working, so the
 * rest of the block runs without the lock. Playback position and last gains live in state_, which
 * carries a voice from one block to the next.
 */
#include "engine/audio/mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace mw {

Mixer::Mixer() = default;

void Mixer::setRates(int bankRate, int outputRate) {
  // Zero or less means that rate stays as it is.
  if (bankRate > 0) bankRate_.store(bankRate);
  if (outputRate > 0) outRate_.store(outputRate);
}

void Mixer::publish(const std::array<VoiceControl, kVoices>& controls) {
  std::lock_guard<std::mutex> g(lock_);
  pending_ = controls;
  fresh_ = true;
}

float Mixer::limit(float x) {
  constexpr float knee = 0.75f, room = 1.0f - knee;
  float a = std::fabs(x);
  if (a <= knee) return x;
  float y = knee + room * std::tanh((a - knee) / room);
  // For large input tanh rounds to 1, so the cap keeps the result below 1. An input of 1.0 gives
  // about 0.94.
  y = std::min(y, 0.9999f);
  return x < 0 ? -y : y;
}

void Mixer::mix(float* out, int frames) {
  if (frames <= 0) return;
  std::memset(out, 0, sizeof(float) * size_t(frames) * 2);
  {
    std::unique_lock<std::mutex> g(lock_, std::try_to_lock);
    if (g.owns_lock() && fresh_) {
      current_ = pending_;
      fresh_ = false;
    }
  }
  // Bank samples per output frame: 44100 against 48000 gives about 0.919.
  const double ratio = double(bankRate_.load()) / double(std::max(1, outRate_.load()));
  const float master = masterGain.load();
  const float invFrames = 1.0f / float(frames);

  for (int v = 0; v < kVoices; ++v) {
    const VoiceControl& c = current_[size_t(v)];
    VoiceState& s = state_[size_t(v)];
    // Clearing started makes the next event on this voice begin at position 0.
    if (!c.event) {
      s.started = false;
      continue;
    }
    bool fresh = false;
    if (!s.started || s.serial != c.serial) {
      s.started = true;
      s.done = false;
      s.serial = c.serial;
      s.pos = 0;
      fresh = true;  // starts at its gain: the sounds' own attacks keep their transients
    }
    if (s.done) continue;
    const SoundEventDef& ev = *c.event;
    const double step = ratio * double(c.pitch);
    // Equal-power pan, unity on both sides at the centre.
    const float ang = (ev.pan + 1) * 0.25f * 3.14159265f;
    // At pan 0 both factors are 1; at -1 the left is about 1.41 and the right 0.
    const float panL = std::cos(ang) * 1.41421356f, panR = std::sin(ang) * 1.41421356f;
    bool ended = false;
    for (size_t l = 0; l < ev.layers.size(); ++l) {
      const std::vector<int16_t>& smp = ev.layers[l].samples;
      const float target = c.gain * c.layerGain[l];
      const float from = fresh ? target : s.lastGain[l];
      s.lastGain[l] = target;
      const size_t n = smp.size();
      if (n < 2) continue;
      if (target < 1e-5f && from < 1e-5f) {
        // Silent layer: only the position moves (computed once below).
        continue;
      }
      // Each layer starts from the shared position, which moves on once, after the last layer.
      double p = s.pos;
      // The samples' scale is folded into the gain.
      constexpr float k = 1.f / SoundLayer::kFullScale;
      const float dg = (target - from) * invFrames * k;
      float g = from * k;
      for (int i = 0; i < frames; ++i) {
        if (p >= double(n - 1)) {
          if (ev.loop) p = std::fmod(p, double(n));
          else break;
        }
        size_t i0 = size_t(p);
        size_t i1 = i0 + 1 < n ? i0 + 1 : (ev.loop ? 0 : i0);
        float u = float(p - double(i0));
        const float a = smp[i0], b = smp[i1];
        float x = (a + (b - a) * u) * g;
        out[2 * i] += x * panL;
        out[2 * i + 1] += x * panR;
        g += dg;
        p += step;
      }
    }
    // Layers of a looping event share one clock; they should be of one length.
    double endPos = s.pos + step * frames;
    // The longest layer decides when the event ends or wraps; shorter ones fall silent earlier in
    // a one-shot.
    size_t longest = 0;
    for (auto& l : ev.layers) longest = std::max(longest, l.samples.size());
    if (ev.loop && longest > 0) {
      endPos = std::fmod(endPos, double(longest));
    } else if (endPos >= double(longest)) {
      ended = true;
    }
    s.pos = endPos;
    if (ended) s.done = true;
  }
  for (int i = 0; i < frames * 2; ++i) out[i] = limit(out[i] * master);
}

}  // namespace mw
