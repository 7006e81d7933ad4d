/*
 * Turns a recipe name and a JSON object of numbers into mono float samples. Synth::render finds
 * the recipe in one table; the recipe reads its arguments through num() and list(), sizes the
 * buffer and fills it, and render then scales the result to the wanted peak. A bad argument is
 * thrown as BadArg and becomes a false return with a message in render, so recipes carry no error
 * path of their own. Filter, phase and noise state lives in locals seeded afresh on each call, so
 * equal arguments at an equal rate give equal sound.
 */
#include "engine/audio/synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <stdexcept>

namespace mw {

namespace {

using nlohmann::json;
constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 2 * kPi;
constexpr double kMaxSeconds = 20.0;  // keeps one bad number from eating the memory

struct BadArg : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Reads one number argument with its default and its allowed range.
double num(const json& a, const char* key, double def, double lo, double hi) {
  // Only an absent key takes the default; a key present with null goes on and is refused as not a
  // number.
  if (!a.contains(key)) return def;
  const json& v = a[key];
  if (!v.is_number()) throw BadArg(std::string("argument '") + key + "' is not a number");
  double d = v.get<double>();
  // NaN compares false with both bounds, so it needs the finite test of its own. Both ends of the
  // range are allowed.
  if (!std::isfinite(d) || d < lo || d > hi)
    throw BadArg(std::string("argument '") + key + "' = " + std::to_string(d) + " is outside [" +
                 std::to_string(lo) + ", " + std::to_string(hi) + "]");
  return d;
}

// Reads a list of numbers of at most `most` entries (each one costs a pass over the buffer).
std::vector<double> list(const json& a, const char* key, std::vector<double> def, double lo,
                         double hi, size_t most) {
  if (!a.contains(key)) return def;
  const json& v = a[key];
  // An empty list is refused because music() divides the loop's length by the number of bass
  // notes.
  if (!v.is_array() || v.empty())
    throw BadArg(std::string("argument '") + key + "' is not a non-empty list of numbers");
  if (v.size() > most)
    throw BadArg(std::string("argument '") + key + "' holds more than " + std::to_string(most) + " numbers");
  std::vector<double> out;
  for (const json& e : v) {
    if (!e.is_number()) throw BadArg(std::string("argument '") + key + "' holds a non-number");
    double d = e.get<double>();
    if (!std::isfinite(d) || d < lo || d > hi)
      throw BadArg(std::string("argument '") + key + "' holds " + std::to_string(d) +
                   ", outside [" + std::to_string(lo) + ", " + std::to_string(hi) + "]");
    out.push_back(d);
  }
  return out;
}

// Small deterministic noise source (xorshift).
struct Noise {
  uint64_t s;
  // The added constant keeps seed 0 from giving a state of 0, which xorshift could never leave.
  explicit Noise(uint64_t seed) : s(seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull) {}
  double next() {  // [-1, 1]
    s ^= s << 13;
    s ^= s >> 7;
    s ^= s << 17;
    // The top 53 bits over 2^52 give 0 up to just below 2, hence -1 up to just below 1.
    return double(s >> 11) / double(1ull << 52) - 1.0;
  }
};

// One-pole low-pass coefficient for a cut-off in Hz.
double onePole(double hz, int rate) { return 1.0 - std::exp(-kTwoPi * hz / rate); }

// Eases from 0 to 1 with no slope at either end: 0.25 gives 0.0625 · 2.5 = 0.156.
double smooth01(double x) {
  x = std::clamp(x, 0.0, 1.0);
  return x * x * (3 - 2 * x);
}

// Attack then a release over the last `rel` fraction of the length.
double envAR(double t, double dur, double att, double rel) {
  double a = att > 0 ? std::min(1.0, t / att) : 1.0;
  double r = 1.0;
  double rs = dur * (1 - rel);
  // With dur 1 and rel 0.2 the release starts at 0.8 s and has halved the level at 0.9 s. The test
  // on rel avoids dividing by zero.
  if (t > rs && rel > 0) r = 1.0 - smooth01((t - rs) / (dur - rs));
  return a * r;
}

// Frequencies of looping recipes are rounded to whole cycles per loop.
double loopFreq(double f, double dur) { return std::max(1.0, std::round(f * dur)) / dur; }

// Never 0, which music() relies on when it wraps positions with a modulo.
size_t samplesFor(double dur, int rate) { return size_t(std::max(1.0, std::round(dur * rate))); }

// Renders noise of n + fade samples through `filter` and folds the extra tail over the
// head with a crossfade, so the buffer loops without a click.
void loopedNoise(std::vector<float>& out, size_t n, int rate, uint64_t seed,
                 const std::function<double(double)>& filter, double gain) {
  // A tenth of a second, or half the buffer if that is shorter: 2 s at 44100 Hz gives 4410
  // samples.
  size_t fade = std::min(n / 2, size_t(rate / 10));
  std::vector<double> tmp(n + fade);
  Noise nz(seed);
  // The filters keep state between calls, so head and tail must be rendered in one run, in time
  // order.
  for (double& v : tmp) v = filter(nz.next());
  for (size_t i = 0; i < n; ++i) {
    double v = tmp[i];
    if (i < fade) {
      double w = double(i) / double(fade);
      // At i = 0 the output is all tmp[n], the sample that follows tmp[n - 1], so the buffer's end
      // runs on into its start. The weight then moves to the head itself.
      v = v * w + tmp[n + i] * (1 - w);
    }
    // Added, not assigned, so that pad() can lay its air over the tones; the caller must have
    // sized `out` to n and filled it.
    out[i] += float(v * gain);
  }
}

using Recipe = std::function<void(const json&, int, std::vector<float>&)>;

void click(const json& a, int rate, std::vector<float>& out) {
  double f = num(a, "freq", 2000, 50, 16000), dur = num(a, "dur", 0.04, 0.005, 1);
  double decay = num(a, "decay", 80, 1, 2000), noise = num(a, "noise", 0.3, 0, 1);
  // The lower bound of 0 matters for the cast, since a negative double has no defined conversion
  // to unsigned. Fractions are dropped: 1.9 seeds like 1.
  Noise nz(uint64_t(num(a, "seed", 1, 0, 1e9)));
  out.assign(samplesFor(dur, rate), 0);
  for (size_t i = 0; i < out.size(); ++i) {
    double t = double(i) / rate;
    // The 1 ms ramp avoids a jump at the start. The release closes the end when decay alone would
    // not: at decay 1 the level after 0.04 s is still 0.96.
    double env = std::min(1.0, t / 0.001) * std::exp(-decay * t) * envAR(t, dur, 0, 0.2);
    out[i] = float(env * ((1 - noise) * std::sin(kTwoPi * f * t) + noise * nz.next()));
  }
}

void pop(const json& a, int rate, std::vector<float>& out) {
  double from = num(a, "from", 900, 20, 16000), to = num(a, "to", 250, 20, 16000);
  double dur = num(a, "dur", 0.09, 0.01, 2);
  out.assign(samplesFor(dur, rate), 0);
  double ph = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    double t = double(i) / rate, u = t / dur;
    // Equal times move the pitch by equal ratios: from 900 to 250 Hz it passes 474 Hz half way,
    // not 575.
    double f = from * std::pow(to / from, u);
    // The phase is summed sample by sample because sin(2π f t) with a moving f would sweep further
    // than f says.
    ph += kTwoPi * f / rate;
    double env = std::min(1.0, t / 0.003) * (1 - u) * (1 - u);
    out[i] = float(env * (std::sin(ph) + 0.2 * std::sin(2 * ph)));
  }
}

void squeak(const json& a, int rate, std::vector<float>& out) {
  double from = num(a, "from", 700, 20, 16000), to = num(a, "to", 1400, 20, 16000);
  double dur = num(a, "dur", 0.18, 0.02, 3), vib = num(a, "vibrato", 18, 0, 100);
  double depth = num(a, "depth", 0.04, 0, 0.5);
  out.assign(samplesFor(dur, rate), 0);
  double ph = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    double t = double(i) / rate, u = t / dur;
    // The vibrato multiplies the sweep, so depth 0.04 swings the pitch 4 percent either way at any
    // frequency.
    double f = from * std::pow(to / from, u) * (1 + depth * std::sin(kTwoPi * vib * t));
    ph += kTwoPi * f / rate;
    out[i] = float(envAR(t, dur, 0.015, 0.3) * (std::sin(ph) + 0.25 * std::sin(2 * ph)));
  }
}

void boing(const json& a, int rate, std::vector<float>& out) {
  double f0 = num(a, "freq", 220, 20, 8000), dur = num(a, "dur", 0.4, 0.05, 3);
  double wob = num(a, "wobble", 10, 0, 60), depth = num(a, "depth", 0.3, 0, 0.9);
  out.assign(samplesFor(dur, rate), 0);
  double ph = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    double t = double(i) / rate;
    // The swing dies away while the tone rings: at depth 0.3 its limit around 220 Hz shrinks from
    // 66 Hz to about 24 Hz after 0.25 s.
    double f = f0 * (1 + depth * std::exp(-4 * t) * std::sin(kTwoPi * wob * t));
    ph += kTwoPi * f / rate;
    double env = std::min(1.0, t / 0.005) * std::exp(-5 * t) * envAR(t, dur, 0, 0.15);
    out[i] = float(env * (std::sin(ph) + 0.3 * std::sin(2 * ph) + 0.1 * std::sin(3 * ph)));
  }
}

void hiss(const json& a, int rate, std::vector<float>& out) {
  double dur = num(a, "dur", 2, 0.2, kMaxSeconds);
  double lo = num(a, "low", 700, 10, 20000), hi = num(a, "high", 5000, 10, 20000);
  uint64_t seed = uint64_t(num(a, "seed", 7, 0, 1e9));
  out.assign(samplesFor(dur, rate), 0);
  // Each coefficient is the share of the gap to the input closed per sample: at 44100 Hz, 700 Hz
  // gives about 0.095 and 5000 Hz about 0.51.
  double kl = onePole(lo, rate), kh = onePole(hi, rate);
  double l = 0, h1 = 0, h2 = 0;
  loopedNoise(out, out.size(), rate, seed, [&](double x) {
    l += kl * (x - l);      // the low part, taken away: a high-pass at `low`
    double hp = x - l;
    h1 += kh * (hp - h1);   // two poles of low-pass at `high`
    h2 += kh * (h1 - h2);
    return h2;
  }, 1.0);
}

void ratchet(const json& a, int rate, std::vector<float>& out) {
  int clicks = int(num(a, "clicks", 4, 1, 64));
  double per = num(a, "rate", 16, 1, 100), f = num(a, "freq", 1500, 50, 16000);
  // The default leaves room for the clicks and their ring: 4 clicks at 16 per second give 0.25 +
  // 0.06 = 0.31 s.
  double dur = num(a, "dur", clicks / per + 0.06, 0.02, kMaxSeconds);
  Noise nz(uint64_t(num(a, "seed", 3, 0, 1e9)));
  out.assign(samplesFor(dur, rate), 0);
  // A click lasts 25 ms, so above 40 clicks per second neighbours overlap and are summed.
  size_t len = size_t(0.025 * rate);
  for (int k = 0; k < clicks; ++k) {
    size_t at = size_t(k / per * rate);
    // Loudness falls evenly from 1 to 0.88 at the last click; the max keeps a single click from
    // dividing by zero.
    double g = 1.0 - 0.12 * k / std::max(1, clicks - 1);
    // Pitch and noise draw from the same generator, so adding or moving a draw changes every sound
    // after it.
    double fk = f * (1 + 0.05 * nz.next());
    for (size_t i = 0; i < len && at + i < out.size(); ++i) {
      double t = double(i) / rate;
      double env = std::min(1.0, t / 0.0008) * std::exp(-260 * t);
      double thunk = std::exp(-120 * t) * std::sin(kTwoPi * 320 * t);
      out[at + i] += float(g * (env * (0.6 * std::sin(kTwoPi * fk * t) + 0.4 * nz.next()) +
                                0.5 * thunk * std::min(1.0, t / 0.002)));
    }
  }
}

void chime(const json& a, int rate, std::vector<float>& out) {
  auto notes = list(a, "notes", {880, 1320, 1760}, 20, 16000, 16);
  double spacing = num(a, "spacing", 0.07, 0, 2), decay = num(a, "decay", 4, 0.1, 100);
  double dur = num(a, "dur", 0.9, 0.05, kMaxSeconds);
  out.assign(samplesFor(dur, rate), 0);
  const double ratio[3] = {1, 2, 3}, amp[3] = {1, 0.35, 0.12};
  for (size_t n = 0; n < notes.size(); ++n) {
    // Notes ring on over one another to the buffer's end. One that would start past the end is
    // simply not heard.
    size_t at = size_t(n * spacing * rate);
    for (size_t i = at; i < out.size(); ++i) {
      double t = double(i - at) / rate, v = 0;
      // Higher partials die faster: the third decays 1.73 times as fast as the first.
      for (int p = 0; p < 3; ++p)
        v += amp[p] * std::exp(-decay * std::sqrt(ratio[p]) * t) *
             std::sin(kTwoPi * notes[n] * ratio[p] * t);
      // The attack runs on the note's own time but the release on the buffer's, so all notes fade
      // together over the last tenth.
      out[i] += float(v * std::min(1.0, t / 0.002) * envAR(double(i) / rate, dur, 0, 0.1));
    }
  }
}

void swoosh(const json& a, int rate, std::vector<float>& out) {
  double from = num(a, "from", 400, 20, 20000), to = num(a, "to", 3000, 20, 20000);
  double dur = num(a, "dur", 0.35, 0.02, 5), q = num(a, "q", 0.35, 0.05, 2);
  Noise nz(uint64_t(num(a, "seed", 5, 0, 1e9)));
  out.assign(samplesFor(dur, rate), 0);
  double low = 0, band = 0;  // state-variable filter
  for (size_t i = 0; i < out.size(); ++i) {
    double t = double(i) / rate, u = t / dur;
    double fc = from * std::pow(to / from, u);
    // The sweep is capped at a fifth of the rate, 8820 Hz at 44100, and stays flat beyond it.
    double k = 2 * std::sin(kPi * std::min(fc, rate * 0.2) / rate);
    double x = nz.next();
    low += k * band;
    double high = x - low - q * band;
    band += k * high;
    // Zero at both ends and full in the middle, so no separate attack or release is needed.
    double env = std::pow(std::sin(kPi * u), 2);
    out[i] = float(env * band);
  }
}

void splash(const json& a, int rate, std::vector<float>& out) {
  double dur = num(a, "dur", 0.5, 0.05, 5);
  int drops = int(num(a, "drops", 6, 0, 64));
  Noise nz(uint64_t(num(a, "seed", 11, 0, 1e9)));
  out.assign(samplesFor(dur, rate), 0);
  double l1 = 0, l2 = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    double t = double(i) / rate;
    // The splash darkens as it fades: the cut-off starts at 6000 Hz and is near 2523 Hz after
    // 0.125 s.
    double k = onePole(500 + 5500 * std::exp(-8 * t), rate);
    l1 += k * (nz.next() - l1);
    l2 += k * (l1 - l2);
    out[i] = float(std::min(1.0, t / 0.004) * std::exp(-6 * t) * l2 * 2.5);
  }
  // Little bubbles: short upward blips scattered over the tail.
  for (int d = 0; d < drops; ++d) {
    // The draw is moved to 0 … 1 first, so with dur 0.5 a bubble starts between 0.05 and 0.45 s.
    // The inner loop cuts any that run past the end.
    size_t at = size_t((0.05 + 0.5 * (nz.next() + 1) * 0.8 * dur) * rate);
    double f0 = 500 + 300 * nz.next();
    size_t len = size_t(0.035 * rate);
    double ph = 0;
    for (size_t i = 0; i < len && at + i < out.size(); ++i) {
      double u = double(i) / len;
      // Each bubble climbs to 2.5 times its starting pitch, 500 to 1250 Hz for example.
      ph += kTwoPi * f0 * (1 + 1.5 * u) / rate;
      out[at + i] += float(0.35 * std::sin(kPi * u) * std::sin(ph));
    }
  }
}

void squish(const json& a, int rate, std::vector<float>& out) {
  double dur = num(a, "dur", 0.8, 0.1, kMaxSeconds);
  // A rate of 5.5 over 0.8 s is 4.4 cycles, which becomes 4 cycles, or 5 Hz, so the pulse meets
  // itself at the seam.
  double wob = loopFreq(num(a, "rate", 5, 0.5, 40), dur);
  double cut = num(a, "cutoff", 1200, 50, 12000);
  out.assign(samplesFor(dur, rate), 0);
  double k = onePole(cut, rate), l1 = 0, l2 = 0;
  loopedNoise(out, out.size(), rate, uint64_t(num(a, "seed", 13, 0, 1e9)), [&](double x) {
    l1 += k * (x - l1);
    l2 += k * (l1 - l2);
    return l2;
  }, 3.0);
  double tone = loopFreq(90, dur);
  for (size_t i = 0; i < out.size(); ++i) {
    double t = double(i) / rate;
    double m = 0.5 + 0.5 * std::sin(kTwoPi * wob * t);
    // Squaring m narrows the pulses: half way up, 0.5 becomes 0.25. It shapes noise and tone
    // alike.
    out[i] = float((out[i] + 0.25 * std::sin(kTwoPi * tone * t)) * m * m);
  }
}

void hum(const json& a, int rate, std::vector<float>& out) {
  double dur = num(a, "dur", 2, 0.1, kMaxSeconds);
  double f = loopFreq(num(a, "freq", 110, 20, 4000), dur);
  double trem = loopFreq(num(a, "tremolo", 3, 0.1, 40), dur);
  double bright = num(a, "bright", 0.3, 0, 1);
  out.assign(samplesFor(dur, rate), 0);
  for (size_t i = 0; i < out.size(); ++i) {
    double t = double(i) / rate, p = kTwoPi * f * t;
    // Harmonics of a frequency with whole cycles per loop have whole cycles too, so they close at
    // the seam as well.
    double v = std::sin(p) + 0.5 * bright * std::sin(2 * p) + 0.3 * bright * bright * std::sin(3 * p);
    // The tremolo only lowers the level, between 0.8 and 1.
    out[i] = float(v * (1 - 0.2 * (0.5 + 0.5 * std::sin(kTwoPi * trem * t))));
  }
}

// Adds amp·sin(2π f t + phase) over the buffer with a rotating phasor (no sin per sample).
void addSine(std::vector<double>& buf, double f, double amp, double phase, int rate) {
  double w = kTwoPi * f / rate, c = std::cos(w), sn = std::sin(w);
  double re = std::cos(phase), im = std::sin(phase);
  for (size_t i = 0; i < buf.size(); ++i) {
    buf[i] += amp * im;
    // Turns the phasor by the angle w; r2 holds the new real part because the next line still
    // needs the old one.
    double r2 = re * c - im * sn;
    im = re * sn + im * c;
    re = r2;
    // Rounding slowly changes the phasor's length and with it the loudness; rescaling restores the
    // length and leaves the phase alone.
    if ((i & 4095) == 4095) {  // keep the phasor on the unit circle
      double m = 1.0 / std::sqrt(re * re + im * im);
      re *= m;
      im *= m;
    }
  }
}

void pad(const json& a, int rate, std::vector<float>& out) {
  double dur = num(a, "dur", 4, 0.5, kMaxSeconds);
  double root = num(a, "root", 220, 20, 4000), bright = num(a, "bright", 0.3, 0, 0.95);
  double shimmer = num(a, "shimmer", 0.25, 0, 1), air = num(a, "air", 0, 0, 1);
  auto chord = list(a, "chord", {0, 4, 7}, -48, 48, 8);
  out.assign(samplesFor(dur, rate), 0);
  std::vector<double> note(out.size()), lfo(out.size());
  for (size_t n = 0; n < chord.size(); ++n) {
    // Chord entries are semitones above the root: 7 over 220 Hz is 329.63 Hz, which a 4 s loop
    // rounds from 1318.5 to 1319 cycles, 329.75 Hz.
    double f = loopFreq(root * std::pow(2.0, chord[n] / 12.0), dur);
    double detune = f + 1.0 / dur;  // one extra cycle per loop: a slow, seamless beat
    std::fill(note.begin(), note.end(), 0.0);
    for (int h = 1; h <= 5; ++h) {
      double g = std::pow(bright, h - 1) / h;
      // Partials near or above half the rate would fold back as false tones. Later ones are higher
      // still, so the loop can end.
      if (f * h > rate * 0.45) break;
      addSine(note, f * h, g, 0, rate);
      addSine(note, detune * h, g, 0.5 * h, rate);
    }
    std::fill(lfo.begin(), lfo.end(), 0.0);
    // Each note swells n + 1 whole cycles per loop from a phase of its own. The values stay within
    // ±0.5, so the gain below runs from 1 - shimmer to 1.
    addSine(lfo, (n + 1) / dur, 0.5, double(n), rate);
    for (size_t i = 0; i < out.size(); ++i)
      out[i] += float(note[i] * (1 - shimmer * (0.5 + lfo[i])));
  }
  if (air > 0) {
    double k = onePole(2500, rate), l = 0;
    loopedNoise(out, out.size(), rate, 17, [&](double x) {
      l += k * (x - l);
      return l;
    }, air * 4.0);
  }
}

// A rubbery tone that wobbles in pitch and pulses in loudness; loops without a seam.
void wobble(const json& a, int rate, std::vector<float>& out) {
  double dur = num(a, "dur", 1, 0.1, kMaxSeconds);
  double f = loopFreq(num(a, "freq", 440, 20, 8000), dur);
  // The phase below divides by vib, which loopFreq keeps above zero by giving at least one cycle
  // per loop.
  double vib = loopFreq(num(a, "vibrato", 6, 0.1, 60), dur);
  double depth = num(a, "depth", 0.08, 0, 0.5), bright = num(a, "bright", 0.3, 0, 1);
  double pulse = loopFreq(num(a, "pulse", 4, 0.1, 40), dur);
  out.assign(samplesFor(dur, rate), 0);
  for (size_t i = 0; i < out.size(); ++i) {
    double t = double(i) / rate;
    // Integrated phase of f·(1 + depth·sin(2π vib t)): periodic over the loop.
    double ph = kTwoPi * f * t - f * depth / vib * (std::cos(kTwoPi * vib * t) - 1);
    double v = std::sin(ph) + 0.4 * bright * std::sin(2 * ph) + 0.2 * bright * std::sin(3 * ph);
    double m = 0.65 + 0.35 * std::sin(kTwoPi * pulse * t);
    out[i] = float(v * m);
  }
}

void music(const json& a, int rate, std::vector<float>& out) {
  double tempo = num(a, "tempo", 104, 30, 240);
  auto melody = list(a, "melody", {72, 76, 79, 76, 74, 77, 81, 77}, 0, 120, 256);
  auto bass = list(a, "bass", {48, 53}, 0, 120, 64);
  double tick = num(a, "tick", 0.15, 0, 1);
  double step = 30.0 / tempo;  // an eighth note
  double dur = step * melody.size();
  // Note count and tempo set the length together, so their own limits are not enough: 256 notes at
  // tempo 30 would last 256 s. The check comes before the buffer is made.
  if (dur > kMaxSeconds) throw BadArg("the melody lasts longer than 20 seconds");
  size_t n = samplesFor(dur, rate);
  out.assign(n, 0);
  // Note 69 is 440 Hz and 12 steps double it, so 72 is about 523 Hz.
  auto hz = [](double midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); };
  // Notes may ring past the loop's end; their tails wrap into its head.
  auto addNote = [&](double start, double len, double f, double g, double decay, bool soft) {
    size_t at = size_t(start * rate), m = size_t(len * rate);
    for (size_t i = 0; i < m; ++i) {
      double t = double(i) / rate;
      double env = std::min(1.0, t / (soft ? 0.02 : 0.005)) * std::exp(-decay * t) *
                   (1 - smooth01((t - len * 0.8) / (len * 0.2)));
      double p = kTwoPi * f * t;
      double v = soft ? std::sin(p) + 0.2 * std::sin(2 * p)
                      : std::sin(p) + 0.3 * std::sin(2 * p) + 0.1 * std::sin(3 * p);
      // The last melody note starts one step before the end and lasts two, so its second half
      // lands on the loop's first step.
      out[(at + i) % n] += float(g * env * v);
    }
  };
  // A melody note lasts two steps and so overlaps the next one. A 0 is a rest.
  for (size_t i = 0; i < melody.size(); ++i)
    if (melody[i] > 0) addNote(i * step, 2 * step, hz(melody[i]), 0.5, 5, false);
  // The bass notes share the loop equally, whatever their number: two over 2.31 s last 1.15 s
  // each.
  double bassLen = dur / bass.size();
  for (size_t i = 0; i < bass.size(); ++i)
    if (bass[i] > 0) addNote(i * bassLen, bassLen, hz(bass[i]), 0.45, 1.5, true);
  if (tick > 0) {
    Noise nz(23);
    // A tick falls on every second eighth, that is on each quarter note.
    for (size_t b = 0; b < melody.size(); b += 2) {
      size_t at = size_t(b * step * rate), len = size_t(0.02 * rate);
      double hpState = 0;
      for (size_t i = 0; i < len; ++i) {
        double x = nz.next();
        // hpState follows the low part of the noise; taking it away from x leaves the bright part.
        hpState += 0.3 * (x - hpState);
        out[(at + i) % n] += float(tick * (x - hpState) * (1 - double(i) / len));
      }
    }
  }
}

const std::map<std::string, Recipe>& table() {
  static const std::map<std::string, Recipe> t = {
      {"click", click}, {"pop", pop},       {"squeak", squeak}, {"boing", boing},
      {"hiss", hiss},   {"ratchet", ratchet}, {"chime", chime}, {"swoosh", swoosh},
      {"splash", splash}, {"squish", squish}, {"hum", hum},     {"pad", pad},
      {"music", music}, {"wobble", wobble}};
  return t;
}

}  // namespace

// The table is a sorted map, so the names come out in alphabetical order, not in the order written
// there.
const std::vector<std::string>& Synth::recipes() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> v;
    for (auto& [k, f] : table()) v.push_back(k);
    return v;
  }();
  return names;
}

bool Synth::render(const std::string& recipe, const json& args, int rate, std::vector<float>& out,
                   std::string& error) {
  out.clear();
  auto it = table().find(recipe);
  if (it == table().end()) {
    error = "unknown recipe '" + recipe + "'";
    return false;
  }
  if (rate < 8000 || rate > 192000) {
    error = "sample rate " + std::to_string(rate) + " is out of range";
    return false;
  }
  // Null args mean all defaults; any other non-object is refused.
  const json empty = json::object();
  const json& a = args.is_null() ? empty : args;
  if (!a.is_object()) {
    error = "recipe '" + recipe + "': args is not an object";
    return false;
  }
  try {
    // Read before the recipe runs, so a bad peak costs no synthesis.
    double peak = num(a, "peak", 0.7, 0, 1);
    it->second(a, rate, out);
    float m = 0;
    for (float v : out) m = std::max(m, std::fabs(v));
    // A silent buffer is left as it is, since scaling would divide by zero. Quiet sounds are
    // raised as well as loud ones lowered: a peak of 1.4 with 0.7 wanted halves each sample.
    if (m > 0)
      for (float& v : out) v = float(v * (peak / m));
  } catch (const std::exception& e) {
    // A recipe can fail after sizing the buffer, so it is emptied again; callers never get half a
    // sound.
    out.clear();
    error = "recipe '" + recipe + "': " + e.what();
    return false;
  }
  return true;
}

}  // namespace mw
