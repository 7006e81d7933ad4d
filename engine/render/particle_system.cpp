// Particle emission and simulation. The random stream is the emitter's own, so runs with
// a fixed step repeat exactly.
#include "engine/render/particle_system.h"

#include "engine/core/describe.h"
#include "engine/core/world.h"

namespace mw {

namespace {
float next01(uint32_t& s) {
  s ^= s << 13;
  s ^= s >> 17;
  s ^= s << 5;
  return float(s >> 8) / float(1u << 24);
}
}  // namespace

void ParticleSystem::start() {
  // At start rather than at wake, so that code configuring a new emitter comes first.
  if (playOnAwake && !playing_ && !startedOnce_) play();
}

void ParticleSystem::play() {
  playing_ = true;
  startedOnce_ = true;
  time_ = 0;
  accumulator_ = 0;
  if (burstCount > 0) spawn(burstCount);
}

void ParticleSystem::stop(bool clearParticles) {
  playing_ = false;
  if (clearParticles) particles_.clear();
}

void ParticleSystem::emit(int count) { spawn(count); }

void ParticleSystem::spawn(int n) {
  if (n <= 0) return;
  const Transform& t = transform();
  Vec3 origin = t.position();
  Vec3 fwd = t.forward(), up = t.up(), right = t.right();
  float cone = glm::radians(clampf(coneAngle, 0.0f, 180.0f));
  for (int i = 0; i < n && int(particles_.size()) < maxParticles; ++i) {
    // A direction inside the cone, spread evenly over the cap's area.
    float cosT = 1.0f - next01(rng_) * (1.0f - std::cos(cone));
    float sinT = std::sqrt(std::max(0.0f, 1.0f - cosT * cosT));
    float phi = next01(rng_) * 6.2831853f;
    Vec3 dir = fwd * cosT + (right * std::cos(phi) + up * std::sin(phi)) * sinT;
    Particle p;
    p.position = origin;
    p.velocity = dir * startSpeed;
    p.color = startColor;
    p.size = startSize;
    // (the stream is drawn from only for the spreads in use, so plain emitters repeat)
    if (speedJitter > 0) p.velocity *= 1.0f - clampf(speedJitter, 0, 1) * next01(rng_);
    if (sizeJitter > 0) p.size *= 1.0f - clampf(sizeJitter, 0, 1) * next01(rng_);
    if (startColorAlt.a > 0) p.color = glm::mix(startColor, startColorAlt, next01(rng_));
    p.lifetime = std::max(1e-3f, startLifetime);
    particles_.push_back(p);
  }
}

void ParticleSystem::simulate(float dt) {
  if (dt < 0) dt = 0;
  if (playing_) {
    time_ += dt;
    accumulator_ += std::max(0.0f, emissionRate) * dt;
    int n = int(accumulator_);
    accumulator_ -= float(n);
    size_t first = particles_.size();
    spawn(n);
    // The k-th of n left at (k + 0.5) / n of the step: it has come that much less far,
    // so a moving or fast emitter draws a stream rather than clumps, one per frame.
    for (size_t i = first; i < particles_.size(); ++i) {
      float late = (float(i - first) + 0.5f) / float(particles_.size() - first) * dt;
      Particle& p = particles_[i];
      p.age -= late;
      p.position -= p.velocity * late;
    }
    if (!looping && time_ >= duration) playing_ = false;
  }
  for (auto& p : particles_) {
    p.age += dt;
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
}

void ParticleSystem::update() { simulate(world().time().deltaTime); }

void ParticleSystem::describe(Describer& d) {
  d.field("emissionRate", emissionRate);
  d.field("startLifetime", startLifetime);
  d.field("startSpeed", startSpeed);
  d.field("startSize", startSize);
  d.field("startColor", startColor);
  d.field("stretch", stretch);
  d.field("looping", looping);
  d.readOnly("isPlaying", [this] { return playing_; });
  d.readOnly("particleCount", [this] { return particleCount(); });
  d.op("play", this, &ParticleSystem::play);
  d.op("stop", 0, [this](const Json&) { stop(); });
}

}  // namespace mw
