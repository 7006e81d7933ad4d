// Tweens: a number, vector, colour or transform property animated from its value when
// the tween starts playing (after its delay) to a target over a duration, with an easing,
// callbacks at start, at each update and at completion, a tag, and an owner it dies with.
// The tween system advances every tween once per frame, with scaled time.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/easing.h"
#include "engine/core/world.h"

namespace mw {

class TweenSystem;

// One tween, configured by chaining right after it was made:
//   world.sys<TweenSystem>().moveLocal(obj, {0, 1, 0}, 0.35f).setEaseOutElastic(0.9f)
//        .setTag("Open").setOnComplete([this] { done(); });
// The reference is for that chain; keep id() to reach the tween later (a finished or
// killed tween is freed at the next advance).
class Tween {
 public:
  uint64_t id() const { return id_; }

  Tween& setEase(Ease e);
  Tween& setEaseOutElastic(float amplitude = 1.0f, float period = kElasticPeriod);
  Tween& setEaseOutBack(float overshoot = kBackOvershoot);
  Tween& setEasing(const Easing& e);
  Tween& setDelay(float seconds);
  // Each of these holds one action; setting it again replaces the earlier one.
  Tween& setOnStart(std::function<void()> fn);
  Tween& setOnComplete(std::function<void()> fn);
  // Called after every update of the value. The callback may take nothing, a float (the
  // value of a float tween; the eased progress of any other), or the tween's vector
  // type (Vec2, Vec3, Color).
  template <class F>
  Tween& setOnUpdate(F fn);
  Tween& setOnUpdate(std::nullptr_t) {
    onUpdate0_ = nullptr;
    onUpdateF_ = nullptr;
    onUpdateV_ = nullptr;
    return *this;
  }
  Tween& setTag(std::string tag);
  // The tween dies, without completing, when its owner is destroyed.
  Tween& setOwner(Component* owner);
  Tween& setOwner(GameObject* owner);
  // Goes back and forth between start and target; roundTrips < 0: for ever (it never
  // completes), otherwise it completes back at the start after that many round trips.
  // The way back plays the eased curve in reverse.
  Tween& setLoopPingPong(int roundTrips = -1);
  // Advance with real time rather than scaled time.
  Tween& setIgnoreTimeScale(bool ignore = true);

  const std::string& tag() const { return tag_; }
  float duration() const { return duration_; }
  float delay() const { return delay_; }
  const Easing& easing() const { return easing_; }
  bool started() const { return started_; }
  bool alive() const { return !dead_; }
  GameObject* target() const { return target_.get(); }
  // Progress through the current leg in [0, 1] (before easing).
  float progress() const { return progress_; }

 private:
  friend class TweenSystem;
  enum class Kind { Value, Property, LocalPosition, Position, LocalScale, LocalEuler };
  bool gone() const;     // killed, or its target or owner destroyed
  void begin();          // reads the start value
  void apply(float e);   // writes the value for eased progress e
  void callUpdate(float e);
  Vec4 read() const;

  uint64_t id_ = 0;
  Kind kind_ = Kind::Value;
  int dims_ = 1;
  int axis_ = -1;        // single-axis moves: the only component that changes
  float axisTo_ = 0;
  Vec4 from_{0}, to_{0}, cur_{0};
  std::function<Vec4()> get_;
  std::function<void(const Vec4&)> set_;
  ObjRef target_;
  bool hasTarget_ = false;
  std::weak_ptr<bool> owner_;
  const void* ownerPtr_ = nullptr;
  bool hasOwner_ = false;
  std::string tag_;
  Easing easing_{kDefaultEase};
  float delay_ = 0, duration_ = 0;
  double waited_ = 0, elapsed_ = 0;
  float progress_ = 0;
  long bornFrame_ = 0;
  int loops_ = 0;        // 0: no loop; <0: ping-pong for ever; >0: round trips
  bool ignoreTimeScale_ = false;
  bool calm_ = false;    // made while the system was calm: no overshooting easing
  bool started_ = false;
  bool dead_ = false;
  std::function<void()> onStart_, onComplete_, onUpdate0_;
  std::function<void(float)> onUpdateF_;
  std::function<void(const Vec4&)> onUpdateV_;
};

template <class F>
Tween& Tween::setOnUpdate(F fn) {
  onUpdate0_ = nullptr;
  onUpdateF_ = nullptr;
  onUpdateV_ = nullptr;
  if constexpr (std::is_invocable_v<F&>) {
    onUpdate0_ = std::move(fn);
  } else if constexpr (std::is_invocable_v<F&, float>) {
    onUpdateF_ = std::move(fn);
  } else if constexpr (std::is_invocable_v<F&, Vec2>) {
    onUpdateV_ = [f = std::move(fn)](const Vec4& v) mutable { f(Vec2(v.x, v.y)); };
  } else if constexpr (std::is_invocable_v<F&, Vec3>) {
    onUpdateV_ = [f = std::move(fn)](const Vec4& v) mutable { f(Vec3(v.x, v.y, v.z)); };
  } else if constexpr (std::is_invocable_v<F&, Vec4>) {
    onUpdateV_ = [f = std::move(fn)](const Vec4& v) mutable { f(v); };
  } else {
    static_assert(sizeof(F) == 0, "setOnUpdate: takes (), (float), (Vec2), (Vec3) or (Color)");
  }
  return *this;
}

// Owns and advances the tweens. A tween counts time from the frame after the one it was
// made in (by the world's Time::frameCount; code that drives advance() by hand steps that
// counter once per call). Callbacks may make and kill tweens freely: tweens made during an
// advance first move in the next one.
class TweenSystem : public System {
 public:
  explicit TweenSystem(World& w);
  ~TweenSystem() override;

  // Plain values: from → to, the setter receives each new value.
  Tween& value(float from, float to, float duration, std::function<void(float)> set);
  Tween& value(Vec2 from, Vec2 to, float duration, std::function<void(Vec2)> set);
  Tween& value(Vec3 from, Vec3 to, float duration, std::function<void(Vec3)> set);
  Tween& value(Color from, Color to, float duration, std::function<void(Color)> set);

  // Transform tweens; the start is read when the tween starts playing.
  Tween& moveLocal(GameObject* obj, Vec3 to, float duration);
  Tween& move(GameObject* obj, Vec3 worldTo, float duration);
  Tween& moveX(GameObject* obj, float worldX, float duration);
  Tween& moveY(GameObject* obj, float worldY, float duration);
  Tween& moveLocalX(GameObject* obj, float x, float duration);
  Tween& moveLocalY(GameObject* obj, float y, float duration);
  Tween& scale(GameObject* obj, Vec3 to, float duration);
  // Euler angles in degrees, each axis interpolated on its own (no shortest path).
  Tween& rotateLocal(GameObject* obj, Vec3 eulerTo, float duration);

  // Any property of something that lives on `target` (a colour, an alpha, an anchored
  // position …): read with get when the tween starts, written with set. The tween dies
  // with the target.
  Tween& property(GameObject* target, std::function<float()> get, std::function<void(float)> set,
                  float to, float duration);
  Tween& property(GameObject* target, std::function<Vec2()> get, std::function<void(Vec2)> set,
                  Vec2 to, float duration);
  Tween& property(GameObject* target, std::function<Vec3()> get, std::function<void(Vec3)> set,
                  Vec3 to, float duration);
  Tween& color(GameObject* target, std::function<Color()> get, std::function<void(Color)> set,
               Color to, float duration);
  Tween& alpha(GameObject* target, std::function<float()> get, std::function<void(float)> set,
               float to, float duration) {
    return property(target, std::move(get), std::move(set), to, duration);
  }

  // dt: scaled seconds of this frame; unscaledDt (< 0: same as dt) for the tweens that
  // ignore the time scale.
  void advance(float dt, float unscaledDt = -1);

  // Killing never completes: no completion action runs.
  bool kill(uint64_t id);
  int killTag(const std::string& tag);
  int killTarget(GameObject* target);
  void killAll();

  bool isTweening(GameObject* target) const;
  bool isTweening(uint64_t id) const;
  int count() const;  // live tweens
  int countTag(const std::string& tag) const;
  // Every live tween, in the order they were made.
  void forEach(const std::function<void(const Tween&)>& fn) const;

  // Calm motion: every tween made from now on plays an overshooting easing (back, elastic,
  // bounce) as the plain quad of the same direction, so nothing swings past its target.
  // Tweens already made keep their easing.
  void setCalm(bool calm) { calm_ = calm; }
  bool calm() const { return calm_; }
  // The easing a calm tween plays for `e`.
  static Easing calmed(const Easing& e);
  Tween* find(uint64_t id);

 private:
  Tween& make(Tween::Kind k, GameObject* target, float duration);
  void compact();
  void step(Tween& t, float dt, float udt, long frame);
  void markDead(Tween& t);
  template <class F>
  bool call(Tween& t, F&& fn);

  World& world_;
  std::vector<std::unique_ptr<Tween>> tweens_;
  // Finished tweens kept (emptied) for reuse, so making a tween allocates nothing once
  // as many have lived at once before.
  std::vector<std::unique_ptr<Tween>> spare_;
  uint64_t nextId_ = 1;
  bool advancing_ = false;
  bool calm_ = false;
  int dead_ = 0;
};

}  // namespace mw
