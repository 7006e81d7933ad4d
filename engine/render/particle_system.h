// A particle emitter: particles leave the object's position along its forward (+z)
// inside a cone, live for a while, and are drawn as camera-facing soft round sprites
// (or streaks along their motion). Simulated in world space in `update`, so moving the
// emitter leaves a trail; the particles of one step leave at even moments through it.
#pragma once
#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "engine/render/material.h"

namespace mw {

class ParticleSystem : public Component {
  MW_COMPONENT(ParticleSystem)
 public:
  struct Particle {
    Vec3 position;
    Vec3 velocity;
    Color color;
    float size = 0.1f;
    float age = 0;
    float lifetime = 1;
  };

  // Emission: particles per second while playing, plus a burst at each play().
  float emissionRate = 10.0f;  // "rate over time"
  int burstCount = 0;
  float startLifetime = 1.0f;  // seconds
  float startSpeed = 2.0f;     // world units per second
  float startSize = 0.1f;      // world units (sprite diameter)
  Color startColor{1, 1, 1, 1};
  float coneAngle = 15.0f;     // half-angle around forward, degrees
  // Spread between particles: each one's speed lies between startSpeed × (1 -
  // speedJitter) and startSpeed, its size likewise, and its colour between startColor
  // and startColorAlt when that has any alpha.
  float speedJitter = 0;
  float sizeJitter = 0;
  Color startColorAlt{0, 0, 0, 0};
  // Above 0 each particle is drawn as a streak along its motion across the screen, as
  // long as the way it travels in this many seconds (running water); 0: round sprites.
  float stretch = 0;
  Vec3 gravity{0, 0, 0};       // world units per second squared
  bool fadeOut = true;         // alpha and size ease out over the lifetime
  float duration = 5.0f;       // seconds of emission when not looping
  bool looping = true;
  bool playOnAwake = true;
  int maxParticles = 1000;
  // null: the soft round sprite; otherwise its "_MainTex" and colours are used.
  MaterialPtr material;

  void play();
  // Emission stops; with `clear` the live particles go too, else they finish.
  void stop(bool clear = false);
  bool isPlaying() const { return playing_; }
  void clear() { particles_.clear(); }
  void emit(int count);
  void setEmissionRate(float perSecond) { emissionRate = perSecond; }
  float getEmissionRate() const { return emissionRate; }
  int particleCount() const { return int(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }

  // One simulation step (update calls it with the frame's delta).
  void simulate(float dt);

  void start() override;
  void update() override;
  void describe(Describer& d) override;

 private:
  void spawn(int n);
  std::vector<Particle> particles_;
  bool playing_ = false;
  bool startedOnce_ = false;
  float time_ = 0;         // since play()
  float accumulator_ = 0;  // fractional particles owed
  uint32_t rng_ = 0x9e3779b9u;
};

}  // namespace mw
