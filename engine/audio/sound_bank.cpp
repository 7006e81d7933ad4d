/*
 * Reads a bank's JSON into event definitions and works out their gains and pitch from parameter
 * values. loadFile() hands its text to loadText(), which hands the parsed document to load(), and
 * that runs parseEvent() on each entry. An entry ends up either in events_ with its samples made
 * or in broken_ with a reason, so one bad sound doesn't cost the others. A tape lets the samples
 * be recorded or replayed instead of synthesised, while the checks stay the same.
 */
#include "engine/audio/sound_bank.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/synth.h"
#include "engine/core/json_text.h"
#include "engine/core/startup_profile.h"
#include "platform/files.h"

namespace mw {

using nlohmann::json;

// Straight lines between points, held flat beyond both ends; a curve without points gives the
// neutral factor 1. With points (0, 1) and (10, 3), x = 5 gives u = 0.5 and the result 2.
float SoundCurve::at(float x) const {
  if (points.empty()) return 1;
  if (x <= points.front().first) return points.front().second;
  if (x >= points.back().first) return points.back().second;
  for (size_t i = 1; i < points.size(); ++i) {
    auto [x1, y1] = points[i];
    if (x <= x1) {
      auto [x0, y0] = points[i - 1];
      float u = x1 > x0 ? (x - x0) / (x1 - x0) : 1.0f;
      return y0 + (y1 - y0) * u;
    }
  }
  return points.back().second;
}

std::vector<int16_t> SoundLayer::fromFloats(const std::vector<float>& x) {
  // Samples are clamped to [-1, 1] before scaling, so loud synthesis clips instead of overflowing
  // 16 bits. The mixer divides by the same kFullScale.
  std::vector<int16_t> out(x.size());
  for (size_t i = 0; i < x.size(); ++i)
    out[i] = int16_t(std::lround(std::clamp(x[i], -1.f, 1.f) * kFullScale));
  return out;
}

// The index is the one modulations store in param; -1 means the event has no such parameter.
int SoundEventDef::paramIndex(const std::string& n) const {
  for (size_t i = 0; i < params.size(); ++i)
    if (params[i].name == n) return int(i);
  return -1;
}

double SoundEventDef::seconds(int sampleRate) const {
  // The longest layer sets the length, at pitch 1.
  size_t n = 0;
  for (auto& l : layers) n = std::max(n, l.samples.size());
  return sampleRate > 0 ? double(n) / sampleRate : 0.0;
}

void SoundEventDef::evaluate(const std::vector<float>& values, float& gainOut, float& pitchOut,
                             float* layerGains) const {
  // Modulations multiply, so several may act on one target: a gain of 0.5 with curve values 0.5
  // and 2 stays at 0.5. The caller's layerGains needs room for as many entries as the event has
  // layers.
  gainOut = gain;
  pitchOut = 1;
  for (size_t i = 0; i < layers.size(); ++i) layerGains[i] = layers[i].gain;
  for (const SoundModulation& m : mods) {
    // A list shorter than the parameters is allowed; the missing ones take their initial value.
    float v = m.param < int(values.size()) ? values[size_t(m.param)] : params[size_t(m.param)].initial;
    float y = m.curve.at(v);
    switch (m.kind) {
      case SoundModulation::Gain: gainOut *= y; break;
      case SoundModulation::Pitch: pitchOut *= y; break;
      case SoundModulation::Layer: layerGains[m.layer] *= y; break;
    }
  }
  gainOut = std::max(0.0f, gainOut);
  // The lower bound keeps playback moving forward, since a pitch of 0 or less would never reach
  // the end of the sound.
  pitchOut = std::clamp(pitchOut, 0.05f, 8.0f);
  for (size_t i = 0; i < layers.size(); ++i) layerGains[i] = std::max(0.0f, layerGains[i]);
}

namespace {

// A missing key is fine and gives the default; a key that is present but no finite number is an
// error.
bool number(const json& e, const char* key, float def, float& out, std::string& error) {
  if (!e.contains(key)) {
    out = def;
    return true;
  }
  if (!e[key].is_number() || !std::isfinite(e[key].get<double>())) {
    error = std::string("'") + key + "' is not a number";
    return false;
  }
  out = e[key].get<float>();
  return true;
}

std::string budgetSpent() {
  return "the bank's sounds would last more than " + std::to_string(int(SoundBank::kMaxSeconds)) +
         " s in all";
}

bool parseCurve(const json& j, SoundCurve& c, std::string& error) {
  if (!j.is_array() || j.empty()) {
    error = "a curve is not a non-empty list of [x, y] points";
    return false;
  }
  for (const json& p : j) {
    if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number()) {
      error = "a curve point is not [x, y]";
      return false;
    }
    float x = p[0].get<float>(), y = p[1].get<float>();
    if (!std::isfinite(x) || !std::isfinite(y)) {
      error = "a curve point is not finite";
      return false;
    }
    // Checked after narrowing to float, so two x values that become equal are refused. Strictly
    // rising x is what lets at() stop at the first point not below its input.
    if (!c.points.empty() && x <= c.points.back().first) {
      error = "curve points are not in increasing x";
      return false;
    }
    c.points.emplace_back(x, y);
  }
  return true;
}

}  // namespace

bool SoundBank::parseEvent(const std::string& name, const json& e, int rate, SoundEventDef& ev,
                           std::string& error, double* secondsLeft, SoundLayerTape* tape) {
  // Starts from a blank definition. After a false return it may be partly filled and must not be
  // used; load() drops it.
  ev = SoundEventDef{};
  ev.name = name;
  if (!e.is_object()) {
    error = "the entry is not an object";
    return false;
  }
  if (e.contains("loop")) {
    if (!e["loop"].is_boolean()) {
      error = "'loop' is not true or false";
      return false;
    }
    ev.loop = e["loop"].get<bool>();
  }
  if (!number(e, "gain", 1, ev.gain, error) || !number(e, "pan", 0, ev.pan, error) ||
      !number(e, "fadeOut", 0.25f, ev.fadeOut, error))
    return false;
  if (ev.gain < 0 || ev.gain > 4) return error = "'gain' is outside [0, 4]", false;
  if (ev.pan < -1 || ev.pan > 1) return error = "'pan' is outside [-1, 1]", false;
  if (ev.fadeOut < 0 || ev.fadeOut > 10) return error = "'fadeOut' is outside [0, 10]", false;

  // Layers: a list, or one recipe given at the top of the entry.
  json layers;
  // The short form becomes a list of one layer with gain 1, so the code below handles a single
  // shape. The entry's own "gain" still applies to the whole event.
  if (e.contains("layers")) layers = e["layers"];
  else if (e.contains("recipe")) layers = json::array({json{{"recipe", e["recipe"]}, {"args", e.value("args", json::object())}}});
  else return error = "it names no recipe and no layers", false;
  if (!layers.is_array() || layers.empty()) return error = "'layers' is not a non-empty list", false;
  if (layers.size() > size_t(SoundEventDef::kMaxLayers))
    return error = "more than " + std::to_string(SoundEventDef::kMaxLayers) + " layers", false;
  for (const json& l : layers) {
    if (!l.is_object() || !l.contains("recipe") || !l["recipe"].is_string())
      return error = "a layer names no recipe", false;
    SoundLayer layer;
    layer.recipe = l["recipe"].get<std::string>();
    if (!number(l, "gain", 1, layer.gain, error)) return false;
    // Checked before synthesis, so once the budget is used up no more rendering is done. The check
    // after the layer catches the one that crosses the limit.
    if (secondsLeft && *secondsLeft <= 0) return error = budgetSpent(), false;
    if (tape && tape->mode == SoundLayerTape::Replay) {
      // The same document at the same rate: the recorded layers come in the same order.
      if (tape->next >= tape->layers.size()) return error = "the recorded layers ran out", false;
      // Moved out, since a recorded layer is used once. The number taken is what makeBank()
      // compares with the tape's length.
      layer.samples = std::move(tape->layers[tape->next++]);
    } else {
      std::vector<float> made;
      if (!Synth::render(layer.recipe, l.value("args", json::object()), rate, made, error)) return false;
      layer.samples = SoundLayer::fromFloats(made);
      // Recorded as soon as it is made, so the tape follows the order in which a replay will ask
      // for layers.
      if (tape) tape->layers.push_back(layer.samples);
    }
    if (secondsLeft) {
      *secondsLeft -= double(layer.samples.size()) / rate;
      if (*secondsLeft < 0) return error = budgetSpent(), false;
    }
    ev.layers.push_back(std::move(layer));
  }

  // Parameters come after the layers, because blends and layer curves need to know how many there
  // are.
  if (e.contains("parameters")) {
    const json& ps = e["parameters"];
    if (!ps.is_object()) return error = "'parameters' is not an object", false;
    for (auto it = ps.begin(); it != ps.end(); ++it) {
      const json& p = it.value();
      std::string where = "parameter '" + it.key() + "': ";
      if (!p.is_object()) return error = where + "not an object", false;
      SoundParameterDef d;
      d.name = it.key();
      // These run left to right, so "initial" can default to the "min" just read.
      if (!number(p, "min", 0, d.min, error) || !number(p, "max", 1, d.max, error) ||
          !number(p, "initial", d.min, d.initial, error) || !number(p, "seek", 0, d.seek, error))
        return error = where + error, false;
      // number() would turn a missing speed into 0; this check gives it a message of its own.
      if (!p.contains("seek")) return error = where + "it has no 'seek' speed", false;
      if (d.max <= d.min) return error = where + "'max' is not above 'min'", false;
      if (d.seek <= 0) return error = where + "'seek' is not above 0", false;
      d.initial = std::clamp(d.initial, d.min, d.max);
      // Taken before the push, so it is the index this parameter will have.
      int idx = int(ev.params.size());
      ev.params.push_back(d);
      for (const char* k : {"gain", "pitch"}) {
        if (!p.contains(k)) continue;
        SoundModulation m;
        m.kind = std::string(k) == "gain" ? SoundModulation::Gain : SoundModulation::Pitch;
        m.param = idx;
        if (!parseCurve(p[k], m.curve, error)) return error = where + error, false;
        ev.mods.push_back(std::move(m));
      }
      // The type is checked first because value() throws when the key holds something other than a
      // boolean.
      if (p.contains("blend") && !p["blend"].is_boolean())
        return error = where + "'blend' is not true or false", false;
      if (p.value("blend", false)) {
        // The layers take turns across the range: layer i is loudest at its own point.
        int n = int(ev.layers.size());
        for (int i = 0; i < n && n > 1; ++i) {
          // Three layers over 0 to 100 peak at 0, 50 and 100. At 25 the first two are at 0.5 and
          // the third at 0, so neighbours always add up to 1 within the range. A single layer
          // skips the loop, which also avoids dividing by 0.
          float step = (d.max - d.min) / float(n - 1), at = d.min + step * float(i);
          SoundModulation m;
          m.kind = SoundModulation::Layer;
          m.param = idx;
          m.layer = i;
          // The first and last layers get no outer point, so they hold full level at the ends of
          // the range.
          if (i > 0) m.curve.points.emplace_back(at - step, 0.0f);
          m.curve.points.emplace_back(at, 1.0f);
          if (i < n - 1) m.curve.points.emplace_back(at + step, 0.0f);
          ev.mods.push_back(std::move(m));
        }
      }
      if (p.contains("layers")) {
        const json& ls = p["layers"];
        if (!ls.is_object()) return error = where + "'layers' is not an object of curves", false;
        // Keys are layer indexes written as text. These curves multiply with a blend on the same
        // layer.
        for (auto li = ls.begin(); li != ls.end(); ++li) {
          int layer = -1;
          // stoi throws on text without a number and on one too large, and it stops quietly at the
          // first other character; comparing used with the key's length refuses "1x".
          try {
            size_t used = 0;
            layer = std::stoi(li.key(), &used);
            if (used != li.key().size()) layer = -1;
          } catch (const std::exception&) {
            layer = -1;
          }
          if (layer < 0 || layer >= int(ev.layers.size()))
            return error = where + "no layer '" + li.key() + "'", false;
          SoundModulation m;
          m.kind = SoundModulation::Layer;
          m.param = idx;
          m.layer = layer;
          if (!parseCurve(li.value(), m.curve, error)) return error = where + error, false;
          ev.mods.push_back(std::move(m));
        }
      }
    }
  }
  return true;
}

bool SoundBank::load(const json& doc, int sampleRate, std::vector<std::string>& errors, SoundLayerTape* tape) {
  StartupStep step(StartupProfile::kSound);
  // Events already handed out live on through their shared pointers, so a sound can finish after
  // its bank was replaced.
  events_.clear();
  broken_.clear();
  rate_ = sampleRate;
  // Set before the checks, so a failed load counts as done and isn't tried again at each sound.
  loaded_ = true;
  if (!doc.is_object() || !doc.contains("events") || !doc["events"].is_object()) {
    errors.push_back("the sound bank has no 'events' object");
    return false;
  }
  bool ok = true;
  // What the layers made so far have left, kept or not: the work of a load is bounded too.
  double left = kMaxSeconds;
  const json& evs = doc["events"];
  // The same text gives the same order of entries, which a replayed tape depends on.
  for (auto it = evs.begin(); it != evs.end(); ++it) {
    auto ev = std::make_shared<SoundEventDef>();
    std::string err;
    // The budget is shared across events, so a long early event can leave too little for a later
    // one, which then counts as malformed.
    if (parseEvent(it.key(), it.value(), sampleRate, *ev, err, &left, tape)) {
      events_[it.key()] = std::move(ev);
    } else {
      broken_[it.key()] = err;
      errors.push_back("sound event '" + it.key() + "' is malformed: " + err);
      ok = false;
    }
  }
  return ok;
}

bool SoundBank::loadText(const std::string& text, const std::string& source, int sampleRate,
                         std::vector<std::string>& errors) {
  json doc;
  std::string why;
  if (!parseJsonText(text, doc, why)) {
    // Invalid text still empties the bank: no event of an earlier one remains.
    events_.clear();
    broken_.clear();
    loaded_ = true;
    errors.push_back("the sound bank '" + source + "' is not valid JSON: " + why);
    return false;
  }
  return load(doc, sampleRate, errors);
}

bool SoundBank::loadFile(const std::string& path, int sampleRate, std::vector<std::string>& errors) {
  std::string text, error;
  if (!files::readWhole(path, kMaxFileBytes, text, &error)) {
    events_.clear();
    broken_.clear();
    loaded_ = true;
    errors.push_back("the sound bank cannot be read: " + error);
    return false;
  }
  return loadText(text, path, sampleRate, errors);
}

// Null for a malformed event as well as an unknown one; brokenReason() tells them apart.
std::shared_ptr<const SoundEventDef> SoundBank::find(const std::string& name) const {
  auto it = events_.find(name);
  return it == events_.end() ? nullptr : it->second;
}

// The pointer leads into broken_, so it holds until the next load.
const std::string* SoundBank::brokenReason(const std::string& name) const {
  auto it = broken_.find(name);
  return it == broken_.end() ? nullptr : &it->second;
}

// Malformed events are left out.
std::vector<std::string> SoundBank::names() const {
  std::vector<std::string> v;
  for (auto& [k, e] : events_) v.push_back(k);
  return v;
}

}  // namespace mw
