/*
 * Animates values and object transforms over time. A factory such as move() or value() has make()
 * take a Tween, new or recycled, and fills in its target value; the caller then chains setters on
 * it. advance() steps each live tween: wait out the delay, read the start value, turn elapsed time
 * into an eased ratio, write the blended value and call the actions. Finished or killed tweens are
 * only marked dead, and compact() recycles them once no advance is running.
 */
#include "engine/core/tween.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/core/log.h"

namespace mw {

namespace {
// Values of every size travel as a Vec4 with the unused parts at 0, so one blend in apply() serves
// them all.
Vec4 v4(float x) { return Vec4(x, 0, 0, 0); }
Vec4 v4(const Vec2& v) { return Vec4(v, 0, 0); }
Vec4 v4(const Vec3& v) { return Vec4(v, 0); }
}  // namespace

// ---------------------------------------------------------------- Tween

Tween& Tween::setEase(Ease e) { return setEasing(Easing{e}); }
Tween& Tween::setEaseOutElastic(float amplitude, float period) {
  return setEasing(Easing{Ease::OutElastic, amplitude, period});
}
Tween& Tween::setEaseOutBack(float overshoot) { return setEasing(Easing{Ease::OutBack, overshoot}); }
// calm_ was copied from the system when the tween was made; in a calm tween a bouncing or
// overshooting curve, with its amplitude and period, gives way to a plain one.
Tween& Tween::setEasing(const Easing& e) {
  easing_ = calm_ ? TweenSystem::calmed(e) : e;
  return *this;
}
Tween& Tween::setDelay(float s) {
  // A NaN fails the comparison too and becomes no delay.
  delay_ = (s > 0) ? s : 0;
  return *this;
}
Tween& Tween::setOnStart(std::function<void()> fn) {
  onStart_ = std::move(fn);
  return *this;
}
Tween& Tween::setOnComplete(std::function<void()> fn) {
  onComplete_ = std::move(fn);
  return *this;
}
Tween& Tween::setTag(std::string tag) {
  tag_ = std::move(tag);
  return *this;
}
// Holds the owner's token weakly, so it does not keep the owner alive; gone() ends the tween when
// the token has expired or turned false. There is one owner: a later call replaces it, and nullptr
// removes it.
Tween& Tween::setOwner(Component* owner) {
  hasOwner_ = owner != nullptr;
  owner_ = owner ? owner->token() : std::weak_ptr<bool>();
  ownerPtr_ = owner;
  return *this;
}
Tween& Tween::setOwner(GameObject* owner) {
  hasOwner_ = owner != nullptr;
  owner_ = owner ? owner->token() : std::weak_ptr<bool>();
  ownerPtr_ = owner;
  return *this;
}
Tween& Tween::setLoopPingPong(int roundTrips) {
  // loops_ of 0 means a single one-way run inside the system, so 0 round trips from the caller is
  // stored as -1, for ever.
  loops_ = roundTrips == 0 ? -1 : roundTrips;
  return *this;
}
Tween& Tween::setIgnoreTimeScale(bool ignore) {
  ignoreTimeScale_ = ignore;
  return *this;
}

bool Tween::gone() const {
  if (dead_) return true;
  // hasTarget_ was noted at creation: a tween made without a target goes on, while one whose
  // target has died is over.
  if (hasTarget_ && !target_) return true;
  if (hasOwner_) {
    auto a = owner_.lock();
    if (!a || !*a) return true;
  }
  return false;
}

Vec4 Tween::read() const {
  GameObject* o = target_.get();
  switch (kind_) {
    case Kind::Value: return from_;
    case Kind::Property: return get_ ? get_() : from_;
    case Kind::LocalPosition: return o ? v4(o->transform().localPosition()) : from_;
    case Kind::Position: return o ? v4(o->transform().position()) : from_;
    case Kind::LocalScale: return o ? v4(o->transform().localScale()) : from_;
    case Kind::LocalEuler: return o ? v4(o->transform().localEulerAngles()) : from_;
  }
  return from_;
}

// Runs when the delay is over, not when the tween is made, so the start is whatever the target
// holds at that moment. A single-axis move takes its other axes from there: moveX to 9 from (1, 2,
// 3) heads for (9, 2, 3). Since all three are written at each step, the other axes are held in
// place while it runs.
void Tween::begin() {
  from_ = read();
  if (axis_ >= 0) {
    to_ = from_;
    to_[axis_] = axisTo_;
  }
  cur_ = from_;
}

// e may leave 0..1 with an overshooting curve, and the blend then goes past the end: from 0 to 10
// at e = 1.1 gives 11.
void Tween::apply(float e) {
  // Exact ends: the start and the target themselves, not a sum that rounds near them.
  if (e == 0) cur_ = from_;
  else if (e == 1) cur_ = to_;
  else cur_ = from_ * (1 - e) + to_ * e;
  GameObject* o = target_.get();
  switch (kind_) {
    case Kind::Value:
    case Kind::Property:
      if (set_) set_(cur_);
      break;
    case Kind::LocalPosition:
      if (o) o->transform().setLocalPosition(Vec3(cur_));
      break;
    case Kind::Position:
      if (o) o->transform().setPosition(Vec3(cur_));
      break;
    case Kind::LocalScale:
      if (o) o->transform().setLocalScale(Vec3(cur_));
      break;
    case Kind::LocalEuler:
      if (o) o->transform().setLocalEulerAngles(Vec3(cur_));
      break;
  }
}

// At most one of the three forms is called. The float form receives the value itself for a
// one-number tween, and the eased ratio for the others.
void Tween::callUpdate(float e) {
  if (onUpdate0_) onUpdate0_();
  else if (onUpdateF_) onUpdateF_(dims_ == 1 ? cur_.x : e);
  else if (onUpdateV_) onUpdateV_(cur_);
}

// ---------------------------------------------------------------- TweenSystem

TweenSystem::TweenSystem(World& w) : world_(w) {}
TweenSystem::~TweenSystem() = default;

// The reference stays good while other tweens are added, because the list holds pointers. Once
// this tween is dead its object may be recycled for another, so code that holds on to a tween
// should keep the id, which is not handed out again.
Tween& TweenSystem::make(Tween::Kind k, GameObject* target, float duration) {
  std::unique_ptr<Tween> t;
  if (!spare_.empty()) {
    t = std::move(spare_.back());
    spare_.pop_back();
  } else {
    t = std::make_unique<Tween>();
  }
  t->id_ = nextId_++;
  t->kind_ = k;
  t->target_ = target;
  t->hasTarget_ = target != nullptr;
  t->duration_ = (duration > 0) ? duration : 0;  // NaN and negatives: at once
  t->bornFrame_ = world_.time().frameCount;
  t->calm_ = calm_;
  Tween& ref = *t;
  tweens_.push_back(std::move(t));
  return ref;
}

template <class T>
static std::function<void(const Vec4&)> setterOf(std::function<void(T)> set) {
  // An empty setter stays empty, so that apply() can skip it; a lambda wrapped around it would
  // throw when called.
  if (!set) return nullptr;
  if constexpr (std::is_same_v<T, float>)
    return [s = std::move(set)](const Vec4& v) { s(v.x); };
  else if constexpr (std::is_same_v<T, Vec2>)
    return [s = std::move(set)](const Vec4& v) { s(Vec2(v.x, v.y)); };
  else if constexpr (std::is_same_v<T, Vec3>)
    return [s = std::move(set)](const Vec4& v) { s(Vec3(v.x, v.y, v.z)); };
  else
    return [s = std::move(set)](const Vec4& v) { s(v); };
}

// The start is given here, and read() returns it unchanged for this kind. There is no target, so
// without an owner only a kill or an error ends it early.
Tween& TweenSystem::value(float from, float to, float d, std::function<void(float)> set) {
  Tween& t = make(Tween::Kind::Value, nullptr, d);
  t.dims_ = 1;
  t.from_ = t.cur_ = v4(from);
  t.to_ = v4(to);
  t.set_ = setterOf(std::move(set));
  return t;
}
Tween& TweenSystem::value(Vec2 from, Vec2 to, float d, std::function<void(Vec2)> set) {
  Tween& t = make(Tween::Kind::Value, nullptr, d);
  t.dims_ = 2;
  t.from_ = t.cur_ = v4(from);
  t.to_ = v4(to);
  t.set_ = setterOf(std::move(set));
  return t;
}
Tween& TweenSystem::value(Vec3 from, Vec3 to, float d, std::function<void(Vec3)> set) {
  Tween& t = make(Tween::Kind::Value, nullptr, d);
  t.dims_ = 3;
  t.from_ = t.cur_ = v4(from);
  t.to_ = v4(to);
  t.set_ = setterOf(std::move(set));
  return t;
}
Tween& TweenSystem::value(Color from, Color to, float d, std::function<void(Color)> set) {
  Tween& t = make(Tween::Kind::Value, nullptr, d);
  t.dims_ = 4;
  t.from_ = t.cur_ = from;
  t.to_ = to;
  t.set_ = setterOf(std::move(set));
  return t;
}

Tween& TweenSystem::moveLocal(GameObject* obj, Vec3 to, float d) {
  Tween& t = make(Tween::Kind::LocalPosition, obj, d);
  t.dims_ = 3;
  t.to_ = v4(to);
  return t;
}
Tween& TweenSystem::move(GameObject* obj, Vec3 to, float d) {
  Tween& t = make(Tween::Kind::Position, obj, d);
  t.dims_ = 3;
  t.to_ = v4(to);
  return t;
}
// Only the axis and its end value are stored; begin() builds the full target once the start
// position is known.
Tween& TweenSystem::moveX(GameObject* obj, float x, float d) {
  Tween& t = make(Tween::Kind::Position, obj, d);
  t.dims_ = 3;
  t.axis_ = 0;
  t.axisTo_ = x;
  return t;
}
Tween& TweenSystem::moveY(GameObject* obj, float y, float d) {
  Tween& t = make(Tween::Kind::Position, obj, d);
  t.dims_ = 3;
  t.axis_ = 1;
  t.axisTo_ = y;
  return t;
}
Tween& TweenSystem::moveLocalX(GameObject* obj, float x, float d) {
  Tween& t = make(Tween::Kind::LocalPosition, obj, d);
  t.dims_ = 3;
  t.axis_ = 0;
  t.axisTo_ = x;
  return t;
}
Tween& TweenSystem::moveLocalY(GameObject* obj, float y, float d) {
  Tween& t = make(Tween::Kind::LocalPosition, obj, d);
  t.dims_ = 3;
  t.axis_ = 1;
  t.axisTo_ = y;
  return t;
}
Tween& TweenSystem::scale(GameObject* obj, Vec3 to, float d) {
  Tween& t = make(Tween::Kind::LocalScale, obj, d);
  t.dims_ = 3;
  t.to_ = v4(to);
  return t;
}
// Each angle is blended as a plain number, with no search for the shorter way: a start of 350 and
// a target of 10 turns back through 180.
Tween& TweenSystem::rotateLocal(GameObject* obj, Vec3 eulerTo, float d) {
  Tween& t = make(Tween::Kind::LocalEuler, obj, d);
  t.dims_ = 3;
  t.to_ = v4(eulerTo);
  return t;
}

// The target is not read or written here; it only ties the tween's life to the object and lets
// killTarget() find it. It may be nullptr.
Tween& TweenSystem::property(GameObject* target, std::function<float()> get,
                             std::function<void(float)> set, float to, float d) {
  Tween& t = make(Tween::Kind::Property, target, d);
  t.dims_ = 1;
  t.to_ = v4(to);
  if (get) t.get_ = [g = std::move(get)] { return v4(g()); };
  t.set_ = setterOf(std::move(set));
  return t;
}
Tween& TweenSystem::property(GameObject* target, std::function<Vec2()> get,
                             std::function<void(Vec2)> set, Vec2 to, float d) {
  Tween& t = make(Tween::Kind::Property, target, d);
  t.dims_ = 2;
  t.to_ = v4(to);
  if (get) t.get_ = [g = std::move(get)] { return v4(g()); };
  t.set_ = setterOf(std::move(set));
  return t;
}
Tween& TweenSystem::property(GameObject* target, std::function<Vec3()> get,
                             std::function<void(Vec3)> set, Vec3 to, float d) {
  Tween& t = make(Tween::Kind::Property, target, d);
  t.dims_ = 3;
  t.to_ = v4(to);
  if (get) t.get_ = [g = std::move(get)] { return v4(g()); };
  t.set_ = setterOf(std::move(set));
  return t;
}
Tween& TweenSystem::color(GameObject* target, std::function<Color()> get,
                          std::function<void(Color)> set, Color to, float d) {
  Tween& t = make(Tween::Kind::Property, target, d);
  t.dims_ = 4;
  t.to_ = to;
  if (get) t.get_ = std::move(get);
  t.set_ = setterOf(std::move(set));
  return t;
}

// The count must rise once per tween, since compact() does nothing while it is 0; hence the early
// return. The tween stays in the list until then.
void TweenSystem::markDead(Tween& t) {
  if (t.dead_) return;
  t.dead_ = true;
  ++dead_;
}

// Runs one of the tween's actions; an action that throws kills its tween (logged).
template <class F>
bool TweenSystem::call(Tween& t, F&& fn) {
  try {
    fn();
    return true;
  } catch (const std::exception& e) {
    Log::write(std::string("Tween stopped by an error in its action: ") + e.what());
  } catch (...) {
    Log::write("Tween stopped by an error in its action");
  }
  markDead(t);
  return false;
}

// Order matters here: gone() is tested before anything touches the target, and again after the
// start action, which may have killed the tween or destroyed its target.
void TweenSystem::step(Tween& t, float dt, float udt, long frame) {
  if (t.gone()) {
    markDead(t);
    return;
  }
  double d = t.ignoreTimeScale_ ? udt : dt;
  // A step of 0 does not end the call: a tween without a delay still starts and writes its first
  // value, and one of zero duration completes.
  if (t.bornFrame_ >= frame || !(d > 0)) d = 0;  // its own frame does not count
  if (!t.started_) {
    t.waited_ += d;
    if (t.waited_ + 1e-6 < t.delay_) return;
    // With a delay of 0.05 and steps of 0.02 the third step reaches 0.06, so the motion begins
    // 0.01 in. The max() covers the tolerance above, which can let the wait end a hair early.
    t.elapsed_ = std::max(0.0, t.waited_ - t.delay_);  // the rest of the frame counts
    t.started_ = true;
    if (!call(t, [&] { t.begin(); })) return;
    if (t.onStart_) {
      auto fn = t.onStart_;  // may replace itself
      if (!call(t, fn) || t.gone()) {
        markDead(t);
        return;
      }
    }
  } else {
    t.elapsed_ += d;
  }

  const double dur = t.duration_;
  bool done = false;
  float ratio;
  if (t.loops_ == 0) {
    // The test for a zero duration comes first and keeps the division below from being reached
    // with it.
    done = dur <= 0 || t.elapsed_ >= dur - 1e-6;
    ratio = done ? 1.0f : float(t.elapsed_ / dur);
  } else if (dur <= 0) {
    // With no duration, counted round trips end at once back at the start value, while endless
    // ones stay at the target.
    done = t.loops_ > 0;
    ratio = done ? 0.0f : 1.0f;
  } else {
    if (t.loops_ < 0) t.elapsed_ = std::fmod(t.elapsed_, 2 * dur);  // keeps precision for ever
    double phase = t.elapsed_ / dur;
    if (t.loops_ > 0 && phase >= 2.0 * t.loops_ - 1e-6) {
      // Round trips finish where they began, so the last value written is the start, not the
      // target.
      done = true;
      ratio = 0;
    } else {
      // Even legs go out, odd legs come back. With a duration of 2, an elapsed time of 2.5 gives
      // phase 1.25, leg 1 and fraction 0.25, so the ratio is 0.75 on the way back.
      double leg = std::floor(phase);
      double frac = phase - leg;
      ratio = float((long(leg) % 2 == 0) ? frac : 1 - frac);
    }
  }
  t.progress_ = ratio;
  float e = t.easing_(ratio);
  if (!call(t, [&] {
        t.apply(e);
        t.callUpdate(e);
      }))
    return;
  // A setter or update action may have killed the tween just now; its completion action is then
  // not called.
  if (done && !t.dead_) {
    markDead(t);  // before its action: the action may start a new tween on the same target
    if (t.onComplete_) {
      auto fn = std::move(t.onComplete_);
      call(t, fn);
    }
  }
}

void TweenSystem::advance(float dt, float unscaledDt) {
  if (advancing_) return;  // an action calling advance would step tweens twice
  // Clears out tweens killed since the last advance; the call at the end takes those that finished
  // in this one.
  compact();
  advancing_ = true;
  // A negative unscaled step means the caller gave none, and dt serves for both clocks.
  const float udt = unscaledDt < 0 ? dt : unscaledDt;
  const long frame = world_.time().frameCount;
  const size_t n = tweens_.size();  // tweens made by actions wait for the next advance
  for (size_t i = 0; i < n; ++i) {
    Tween& t = *tweens_[i];  // stable: the vector holds pointers
    if (!t.dead_) step(t, dt, udt, frame);
  }
  advancing_ = false;
  compact();
}

void TweenSystem::compact() {
  // During an advance the loop uses indexes and references into the list, so nothing may move; the
  // call after the loop catches up.
  if (advancing_ || dead_ == 0) return;
  for (auto& t : tweens_)
    if (t->dead_) {
      *t = Tween();  // lets go of its actions (and what they hold) now
      // Moving the pointer out leaves a null in its place, which the erase below removes while
      // keeping the order of the rest.
      spare_.push_back(std::move(t));
    }
  tweens_.erase(std::remove(tweens_.begin(), tweens_.end(), nullptr), tweens_.end());
  dead_ = 0;
}

// Leaves the value where it is and does not call the completion action. This holds for the other
// kill methods too.
bool TweenSystem::kill(uint64_t id) {
  for (auto& t : tweens_)
    if (t->id_ == id && !t->dead_) {
      markDead(*t);
      return true;
    }
  return false;
}

int TweenSystem::killTag(const std::string& tag) {
  int n = 0;
  for (auto& t : tweens_)
    if (!t->dead_ && t->tag_ == tag) {
      markDead(*t);
      ++n;
    }
  return n;
}

// Finds only tweens made with this object as target; a value() tween that merely has it as owner
// is not matched.
int TweenSystem::killTarget(GameObject* target) {
  if (!target) return 0;
  int n = 0;
  for (auto& t : tweens_)
    if (!t->dead_ && t->hasTarget_ && t->target_.raw() == target) {
      markDead(*t);
      ++n;
    }
  return n;
}

// Called from inside a tween's action it only marks them, as compact() then returns at once.
void TweenSystem::killAll() {
  for (auto& t : tweens_) markDead(*t);
  compact();
}

bool TweenSystem::isTweening(GameObject* target) const {
  if (!target) return false;
  for (auto& t : tweens_)
    if (t->hasTarget_ && t->target_.raw() == target && !t->gone()) return true;
  return false;
}

bool TweenSystem::isTweening(uint64_t id) const {
  for (auto& t : tweens_)
    if (t->id_ == id) return !t->gone();
  return false;
}

int TweenSystem::count() const {
  int n = 0;
  for (auto& t : tweens_) n += !t->gone();
  return n;
}

// fn must not make tweens: the list is being walked by iterator, and adding to it may move its
// storage.
void TweenSystem::forEach(const std::function<void(const Tween&)>& fn) const {
  for (auto& t : tweens_)
    if (!t->gone()) fn(*t);
}

// Keeps the direction of the curve (in, out or both) but swaps any that overshoots or bounces for
// the quadratic one.
Easing TweenSystem::calmed(const Easing& e) {
  switch (e.kind) {
    case Ease::InBack: case Ease::InElastic: case Ease::InBounce: return Easing{Ease::InQuad};
    case Ease::OutBack: case Ease::OutElastic: case Ease::OutBounce: return Easing{Ease::OutQuad};
    case Ease::InOutBack: case Ease::InOutElastic: case Ease::InOutBounce: return Easing{Ease::InOutQuad};
    default: return e;
  }
}

int TweenSystem::countTag(const std::string& tag) const {
  int n = 0;
  for (auto& t : tweens_) n += (t->tag_ == tag && !t->gone());
  return n;
}

// The pointer is for use at once: when the tween ends, its object is reset and may serve another.
Tween* TweenSystem::find(uint64_t id) {
  for (auto& t : tweens_)
    if (t->id_ == id) return t->gone() ? nullptr : t.get();
  return nullptr;
}

}  // namespace mw
