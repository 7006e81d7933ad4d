// Resumable routines: C++20 coroutines that run across frames, waiting between their
// steps for scaled seconds, the next frame, the end of the frame, a condition or another
// routine. They belong to the component that started them and end with it.
#pragma once
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/world.h"

namespace mw {

class RoutineSystem;
namespace detail {
struct RoutineContext;
}

// The return type of a routine:  Routine blink() { co_await WaitSeconds{1}; … }
// Nothing runs until it is started (RoutineSystem::start or startRoutine), and then it
// runs at once up to its first wait. A routine written as a lambda must not capture:
// the lambda object is gone by the time the routine resumes; pass values as parameters.
class Routine {
 public:
  struct promise_type {
    detail::RoutineContext* ctx = nullptr;
    std::coroutine_handle<promise_type> parent;  // the routine awaiting this one
    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();  // logged; the routine ends there
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (h_) h_.destroy();
  }
  bool valid() const { return bool(h_); }
  Handle release() { return std::exchange(h_, {}); }

  // `co_await other();` runs the other routine now up to its first wait; the caller goes
  // on when it has ended, in the same pass.
  struct Awaiter {
    Handle child;
    bool await_ready() const noexcept { return !child || child.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() const noexcept {}
  };
  Awaiter operator co_await() && { return Awaiter{h_}; }

 private:
  Handle h_;
};

// ---- what a routine can wait for. Every wait lasts at least until the next frame's
// routine block; seconds are scaled seconds counted from the frame after the one the
// wait began in (the time a frame has already spent does not count).
struct WaitSeconds {
  float seconds = 0;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};
struct WaitNextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};
// Resumes in the frame's end-of-frame block (after rendering) of this frame, or of the
// next one when the wait begins inside that block.
struct WaitEndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};
// Tested once per frame in the routine block, from the next frame on.
struct WaitUntil {
  std::function<bool()> condition;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

struct RoutineHandle {
  uint64_t id = 0;
  bool valid() const { return id != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

// Runs the routines: resume() in the frame's routine block, resumeEndOfFrame() after
// rendering. A routine ends when it returns, when it is stopped, or when its owner is
// disabled, deactivated or destroyed (whichever comes first; it is not brought back when
// the owner is enabled again). A routine without an owner runs until it returns or is
// stopped. Waits count frames by the world's Time::frameCount, so code that drives the
// system by hand advances that counter once per step, as the frame does.
class RoutineSystem : public System {
 public:
  explicit RoutineSystem(World& w);
  ~RoutineSystem() override;

  // Starts r owned by `owner` (may be nullptr) and runs it up to its first wait. An owner
  // that is not active and enabled cannot start routines: a log line, an invalid handle.
  RoutineHandle start(Component* owner, Routine r);
  bool stop(RoutineHandle h);       // false when it had already ended
  int stopAll(Component* owner);    // how many were stopped
  void stopEverything();
  bool isRunning(RoutineHandle h) const;
  int count() const;                // live routines
  int countOwnedBy(const Component* owner) const;

  void resume(float dt);
  void resumeEndOfFrame();

  World& world() const { return world_; }

  void onComponentDestroyed(Component* c) override { stopAll(c); }
  void onComponentDisabled(Component* c) override { stopAll(c); }

 private:
  friend struct WaitSeconds;
  friend struct WaitNextFrame;
  friend struct WaitEndOfFrame;
  friend struct WaitUntil;
  void run(detail::RoutineContext& c);
  void end(detail::RoutineContext& c);
  void compact();
  bool ownerGone(const detail::RoutineContext& c) const;

  World& world_;
  std::vector<std::unique_ptr<detail::RoutineContext>> list_;
  uint64_t nextId_ = 1;
  uint64_t endPass_ = 0;
  int depth_ = 0;     // routines running right now (nested starts)
  bool passing_ = false;
};

// Starts a routine on the owner's world (World::current() without an owner).
RoutineHandle startRoutine(Component* owner, Routine r);
int stopRoutines(Component* owner);

}  // namespace mw
