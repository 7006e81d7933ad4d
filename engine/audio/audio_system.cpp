/*
 * Turns the calls made on sound emitters into per-voice settings for the mixer, which the output
 * device's callback reads. The bank is made at the mixer's output rate, so the device is opened
 * before a bank is made, either on a worker thread or at the first call that needs it. Play, stop
 * and parameter calls are recorded and change only the emitter's instance; nothing reaches the
 * mixer until update moves all instances on and publishes the voices together. An instance and its
 * voice slot point at each other, and both sides must change together.
 */
#include "engine/audio/audio_system.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/audio/sound_emitter.h"
#include "engine/core/disk_cache.h"
#include "engine/core/json_text.h"
#include "engine/core/log.h"
#include "engine/core/startup_profile.h"
#include "platform/files.h"
#include "platform/platform.h"

namespace mw {

AudioSystem::AudioSystem(World& w) : world_(w) {}

namespace {

// A bank file read and made at `rate`: its layers from the disk cache when an earlier
// run made them from the same text at the same rate, else synthesised (and kept there
// when the whole bank was good).
bool makeBank(const std::string& path, int rate, SoundBank& bank, std::vector<std::string>& errors) {
  std::string text, error;
  // An unreadable file still goes through loadFile, so that the bank itself reports the failure in
  // errors.
  if (!files::readWhole(path, SoundBank::kMaxFileBytes, text, &error)) return bank.loadFile(path, rate, errors);
  const std::string name = "sound/bank";
  // The rate is part of the key because the cached layers are samples made for one rate; the same
  // text at 44100 and at 48000 gives two entries.
  const uint64_t key = contentHash(text, uint64_t(rate));
  std::vector<uint8_t> bytes;
  if (DiskCache::load(name, key, bytes)) {
    SoundLayerTape tape;
    tape.mode = SoundLayerTape::Replay;
    ByteReader r(bytes);
    uint32_t n = r.u32();
    for (uint32_t i = 0; r.ok && i < n; ++i) {
      uint32_t count = r.u32();
      // The count comes from the file, so it is checked against the bytes left before the vector
      // is sized: with 100 bytes left, a count of 51 would need 102 and ends the replay.
      if (!r.ok || size_t(count) * 2 > bytes.size() - r.at) {
        r.ok = false;
        break;
      }
      std::vector<int16_t> layer(count);
      r.raw(layer.data(), size_t(count) * 2);
      tape.layers.push_back(std::move(layer));
    }
    Json doc;
    std::vector<std::string> replayErrors;
    // The replay counts only if the bytes were read to the end and the bank took exactly as many
    // layers as the tape holds. Its errors are kept apart, so a failed replay adds nothing to the
    // caller's list.
    if (r.done() && parseJsonText(text, doc, error) && bank.load(doc, rate, replayErrors, &tape) &&
        tape.next == tape.layers.size())
      return true;
    // Not what this text makes after all: made again below.
  }
  SoundLayerTape tape;
  Json doc;
  if (!parseJsonText(text, doc, error)) return bank.loadText(text, path, rate, errors);
  bool ok = bank.load(doc, rate, errors, &tape);
  // A bank that loaded with complaints is not stored, so the next run makes it again and reports
  // the same errors.
  if (ok && errors.empty()) {
    ByteWriter w;
    w.u32(uint32_t(tape.layers.size()));
    for (const auto& layer : tape.layers) {
      w.u32(uint32_t(layer.size()));
      w.raw(layer.data(), layer.size() * 2);
    }
    DiskCache::store(name, key, std::move(w.bytes));
  }
  return ok;
}

}  // namespace

AudioSystem::~AudioSystem() {
  // The worker is waited for first, so no bank is still being made while the members go.
  if (pendingBank_.valid()) pendingBank_.wait();
  // The device's thread reads the mixer: stop it before anything here goes.
  if (deviceOpen_ && device_) device_->close();
}

// ---------------------------------------------------------------- set-up

std::string AudioSystem::defaultBankPath() const {
  return world_.resourceFolder() + "/sounds/bank.json";
}

void AudioSystem::logOnce(const std::string& line) {
  if (logged_.insert(line).second) Log::write(line);
}

void AudioSystem::openDevice() {
  if (deviceTried_) return;
  // Set before the attempt, so a missing or failing device is tried only once however many calls
  // come through here.
  deviceTried_ = true;
  device_ = deviceOverride_;
  if (!device_ && world_.platform()) device_ = &world_.platform()->audio();
  if (device_) {
    int r = device_->sampleRate();
    // The rate is set before opening because the callback may ask for sound at once, and again
    // afterwards in case the opened device reports a different one.
    mixer_.setRates(0, r > 0 ? r : kDefaultRate);
    deviceOpen_ = device_->open([this](float* out, int frames) { mixer_.mix(out, frames); });
    if (deviceOpen_ && device_->sampleRate() > 0) mixer_.setRates(0, device_->sampleRate());
  }
  if (!deviceOpen_) logOnce("Audio: no output device; sounds are silent");
}

void AudioSystem::ensureReady() {
  openDevice();
  takePendingBank();
  if (!bank_.loaded()) loadBank(defaultBankPath());
}

void AudioSystem::preloadBank() {
  if (bank_.loaded() || pendingBank_.valid()) return;
  openDevice();
  bankRate_ = deviceOpen_ && mixer_.outputRate() > 0 ? mixer_.outputRate() : kDefaultRate;
  // Path and rate are captured by value and the result comes back through the future, so the
  // worker touches no member of this object.
  pendingBank_ = std::async(std::launch::async, [path = defaultBankPath(), rate = bankRate_] {
    MadeBank m;
    m.ok = makeBank(path, rate, m.bank, m.errors);
    return m;
  });
}

bool AudioSystem::bankIn() {
  if (bank_.loaded()) return true;
  if (!pendingBank_.valid()) preloadBank();
  // A zero wait only polls, so a caller can ask every frame without stalling.
  if (pendingBank_.valid() && pendingBank_.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
    return false;
  takePendingBank();  // a bank that would not load is logged, and not waited for again
  return true;
}

void AudioSystem::takePendingBank() {
  if (!pendingBank_.valid()) return;
  MadeBank m;
  {
    StartupStep wait(StartupProfile::kSound);
    // Blocks until the worker is done. get() also leaves the future invalid, which is how later
    // calls know there is nothing left to take.
    m = pendingBank_.get();
  }
  bank_ = std::move(m.bank);
  for (auto& e : m.errors) logOnce("Audio: " + e);
  mixer_.setRates(bankRate_, 0);
}

bool AudioSystem::loadBank(const std::string& path) {
  openDevice();
  // The worker's result is dropped unread; otherwise a later takePendingBank would overwrite the
  // bank loaded here.
  if (pendingBank_.valid()) pendingBank_.wait();  // replaced by this one
  pendingBank_ = {};
  bankRate_ = deviceOpen_ && mixer_.outputRate() > 0 ? mixer_.outputRate() : kDefaultRate;
  std::vector<std::string> errors;
  bool ok = makeBank(path, bankRate_, bank_, errors);
  for (auto& e : errors) logOnce("Audio: " + e);
  mixer_.setRates(bankRate_, 0);
  return ok;
}

bool AudioSystem::loadBank(const Json& doc) {
  openDevice();
  if (pendingBank_.valid()) pendingBank_.wait();
  pendingBank_ = {};
  bankRate_ = deviceOpen_ && mixer_.outputRate() > 0 ? mixer_.outputRate() : kDefaultRate;
  std::vector<std::string> errors;
  bool ok = bank_.load(doc, bankRate_, errors);
  for (auto& e : errors) logOnce("Audio: " + e);
  mixer_.setRates(bankRate_, 0);
  return ok;
}

const SoundBank& AudioSystem::bank() {
  ensureReady();
  return bank_;
}

// ---------------------------------------------------------------- recording

void AudioSystem::record(const SoundEmitter& e, SoundCall c) {
  c.frame = world_.time().frameCount;
  c.emitter = e.gameObject() ? e.gameObject()->transform().path() : std::string("?");
  if (calls_.size() >= kMaxCalls) {
    logOnce("Audio: more than " + std::to_string(kMaxCalls) +
            " sound calls; the oldest are no longer kept");
    calls_.pop_front();
  }
  calls_.push_back(std::move(c));
}

Json AudioSystem::soundsJson() const {
  Json a = Json::array();
  for (const SoundCall& c : calls_) {
    Json j{{"frame", c.frame}, {"emitter", c.emitter}, {"op", c.op}};
    if (c.op == "setParameter") {
      j["parameter"] = c.parameter;
      j["value"] = c.value;
    } else {
      j["parameter"] = nullptr;
      j["value"] = nullptr;
    }
    if (c.op == "play") j["event"] = c.event;
    if (c.op == "stop") j["fadeout"] = c.fadeout;
    a.push_back(std::move(j));
  }
  return a;
}

// ---------------------------------------------------------------- emitters

std::shared_ptr<const SoundEventDef> AudioSystem::resolve(const SoundEmitter& e) {
  ensureReady();
  auto ev = bank_.find(e.Event);
  if (!ev && !bank_.brokenReason(e.Event))  // a malformed one was named at load already
    logOnce("Audio: sound event '" + e.Event + "' is missing from the bank");
  return ev;
}

int AudioSystem::takeVoice() {
  for (int v = 0; v < Mixer::kVoices; ++v)
    if (!voiceOwner_[size_t(v)]) return v;
  // All busy: the voice started longest ago gives way.
  int oldest = 0;
  // Serials grow with each play, so the smallest marks the oldest start: among 7, 3 and 9 the
  // voice with 3 is taken. A replayed sound gets a new serial and counts as young again. The loser
  // keeps its instance and parameter values, and only its voice is gone.
  uint32_t best = UINT32_MAX;
  for (int v = 0; v < Mixer::kVoices; ++v) {
    auto it = inst_.find(voiceOwner_[size_t(v)]);
    if (it != inst_.end() && it->second.serial < best) {
      best = it->second.serial;
      oldest = v;
    }
  }
  auto it = inst_.find(voiceOwner_[size_t(oldest)]);
  if (it != inst_.end()) {
    it->second.playing = false;
    it->second.voice = -1;
  }
  voiceOwner_[size_t(oldest)] = nullptr;
  return oldest;
}

void AudioSystem::releaseVoice(Instance& in) {
  if (in.voice >= 0) voiceOwner_[size_t(in.voice)] = nullptr;
  in.voice = -1;
  in.playing = false;
  in.fading = false;
}

void AudioSystem::play(SoundEmitter& e) {
  SoundCall c;
  c.op = "play";
  c.event = e.Event;
  record(e, c);
  auto ev = resolve(e);
  Instance& in = inst_[&e];
  if (!ev) {
    releaseVoice(in);
    return;
  }
  // Noted before a switched event releases the voice, since that clears playing. A restart or
  // switch while sounding therefore lets parameters go on seeking from where they are.
  bool fresh = !in.playing;
  if (in.playing && in.ev != ev) releaseVoice(in);  // the event was switched meanwhile
  if (in.voice < 0) {
    in.voice = takeVoice();
    voiceOwner_[size_t(in.voice)] = &e;
  }
  in.ev = ev;
  in.playing = true;
  in.fading = false;
  in.pos = 0;
  // The voice may be the same as before; the new serial is what tells this start from the last
  // one.
  in.serial = nextSerial_++;
  // Values set while silent are where the sound starts; nothing to seek from.
  if (fresh)
    for (auto& [n, p] : in.params) p.current = p.target;
}

void AudioSystem::stop(SoundEmitter& e, bool allowFadeout) {
  SoundCall c;
  c.op = "stop";
  c.fadeout = allowFadeout;
  record(e, c);
  auto it = inst_.find(&e);
  if (it == inst_.end() || !it->second.playing) return;
  Instance& in = it->second;
  if (allowFadeout && in.ev && in.ev->fadeOut > 0) {
    // A second stop during a fade does not start the fade over, while a stop without fadeout cuts
    // it short. Until the fade ends the instance still counts as playing.
    if (!in.fading) {
      in.fading = true;
      in.fadeTotal = in.fadeLeft = in.ev->fadeOut;
    }
  } else {
    releaseVoice(in);
  }
}

bool AudioSystem::isPlaying(const SoundEmitter& e) const {
  auto it = inst_.find(&e);
  return it != inst_.end() && it->second.playing;
}

void AudioSystem::setParameter(SoundEmitter& e, const std::string& name, float value) {
  SoundCall c;
  c.op = "setParameter";
  c.parameter = name;
  c.value = value;
  record(e, c);
  Instance& in = inst_[&e];
  // Inserted is true only for the first set of this name on the emitter; later sets keep the
  // current value as the place to seek from.
  auto [slot, inserted] = in.params.try_emplace(name);
  ParamState& p = slot->second;
  // While a sound plays, its own event gives the limits and seek speed, even if the emitter's
  // Event has been changed since.
  auto ev = in.playing && in.ev ? in.ev : resolve(e);
  if (ev) {
    int i = ev->paramIndex(name);
    if (i < 0) {
      logOnce("Audio: sound event '" + ev->name + "' has no parameter '" + name + "'");
      p.seek = 0;
    } else {
      const SoundParameterDef& d = ev->params[size_t(i)];
      if (inserted) p.current = p.target = d.initial;  // a first set seeks from the default
      value = std::clamp(value, d.min, d.max);
      p.seek = d.seek;
    }
  }
  p.target = value;
  // Without a seek speed, or in silence, the value jumps. Otherwise update walks it: from 0 to 1
  // at seek 2 takes half a second.
  if (!in.playing || p.seek <= 0) p.current = value;
}

float AudioSystem::parameter(const SoundEmitter& e, const std::string& name) const {
  auto it = inst_.find(&e);
  if (it != inst_.end()) {
    // Gives the value reached so far, not the target. An emitter that never set the name gets the
    // event's initial value, looked up without loading a bank.
    auto p = it->second.params.find(name);
    if (p != it->second.params.end()) return p->second.current;
  }
  if (auto ev = bank_.find(e.Event)) {
    int i = ev->paramIndex(name);
    if (i >= 0) return ev->params[size_t(i)].initial;
  }
  return 0;
}

void AudioSystem::onComponentDestroyed(Component* c) {
  auto* e = dynamic_cast<SoundEmitter*>(c);
  if (!e) return;
  auto it = inst_.find(e);
  if (it == inst_.end()) return;
  // Instances are keyed by address, so both the slot and the entry must go, or a later emitter at
  // the same address would inherit them.
  releaseVoice(it->second);
  inst_.erase(it);
}

int AudioSystem::playingVoices() const {
  int n = 0;
  for (auto* o : voiceOwner_) n += o != nullptr;
  return n;
}

// ---------------------------------------------------------------- per frame

void AudioSystem::controlsFor(Instance& in, VoiceControl& c) const {
  const SoundEventDef& ev = *in.ev;
  // Values are laid out in the order of the event's own parameters, as evaluate gets them without
  // names.
  std::vector<float> values(ev.params.size());
  for (size_t i = 0; i < ev.params.size(); ++i) {
    auto p = in.params.find(ev.params[i].name);
    values[i] = p != in.params.end() ? p->second.current : ev.params[i].initial;
  }
  float gain = 1, pitch = 1;
  c.layerGain.fill(0);
  ev.evaluate(values, gain, pitch, c.layerGain.data());
  // The fade is linear: with 0.2 of 0.5 seconds left, the gain is multiplied by 0.4.
  if (in.fading && in.fadeTotal > 0) gain *= std::max(0.0f, in.fadeLeft / in.fadeTotal);
  c.event = in.ev;
  c.serial = in.serial;
  c.gain = gain;
  c.pitch = pitch;
}

void AudioSystem::update(float dt) {
  if (dt < 0) dt = 0;
  // Starts with every voice empty, so a voice released since the last frame is published without
  // an event.
  std::array<VoiceControl, Mixer::kVoices> controls{};
  for (auto& [e, in] : inst_) {
    for (auto& [n, p] : in.params) {
      if (p.seek <= 0) {
        p.current = p.target;
      } else {
        float d = p.target - p.current, stepMax = p.seek * dt;
        // Lands exactly on the target when it is within one step, so the value never overshoots
        // and swings around it.
        p.current = std::fabs(d) <= stepMax ? p.target : p.current + (d > 0 ? stepMax : -stepMax);
      }
    }
    if (!in.playing || !in.ev) continue;
    VoiceControl c;
    controlsFor(in, c);
    // Position counts seconds of the sound, not of the game: at pitch 2 a one-second sound ends
    // after half a second. Looping events skip the end test below and play until stopped or until
    // their voice is taken.
    in.pos += double(dt) * c.pitch;
    if (in.fading) {
      in.fadeLeft -= dt;
      if (in.fadeLeft <= 0) {
        // Releasing changes the instance but does not erase it from the map, so the loop over the
        // map stays valid.
        releaseVoice(in);
        continue;
      }
    }
    if (!in.ev->loop && in.pos >= in.ev->seconds(bankRate_)) {
      releaseVoice(in);
      continue;
    }
    if (in.voice >= 0) controls[size_t(in.voice)] = std::move(c);
  }
  mixer_.publish(controls);
}

}  // namespace mw
