/*
 * Drives coroutines across frames. Each started routine gets one context, shared with the routines
 * it awaits, which records the innermost suspended routine and what it waits for. A wait's
 * await_suspend() fills in that context and control falls back to run(); a later resume() or
 * resumeEndOfFrame() pass finds the wait over and runs the innermost routine again. Ending a
 * routine that is on the stack only marks it dead, and contexts leave the list only when no pass
 * and no routine is under way.
 */
#include "engine/core/routine.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/log.h"

namespace mw {

namespace detail {
enum class WaitKind { None, Seconds, NextFrame, EndOfFrame, Until };

// Held by unique_ptr, so its address stays the same while the list grows; the promises and run()
// rely on that.
struct RoutineContext {
  uint64_t id = 0;
  RoutineSystem* sys = nullptr;
  Routine::Handle root;
  std::coroutine_handle<> leaf;  // the innermost routine, resumed when the wait is over
  Ref<Component> owner;
  // Tells a routine started without an owner, which may run on, from one whose owner has died.
  bool owned = false;
  WaitKind wait = WaitKind::None;
  double remaining = 0;
  long frame = 0;  // frame the wait began in
  // The earliest end-of-frame pass that may resume it; see resumeEndOfFrame().
  uint64_t endPass = 0;
  std::function<bool()> condition;
  bool running = false;
  // Ended, though its frames still exist if the end came while it was running.
  bool dead = false;
};

namespace {
RoutineContext* contextOf(Routine::Handle h) { return h ? h.promise().ctx : nullptr; }
}  // namespace
}  // namespace detail

using detail::RoutineContext;
using detail::WaitKind;

// ---------------------------------------------------------------- coroutine plumbing

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
  // When a nested routine is over, its parent becomes the innermost again and goes on at once, in
  // the same pass. Without a parent control returns to run(), which sees that the root is done.
  auto& p = h.promise();
  if (p.parent) {
    if (p.ctx) p.ctx->leaf = p.parent;
    return p.parent;
  }
  return std::noop_coroutine();
}

// The coroutine still reaches its final suspend after this, so an error in a nested routine ends
// that one alone and its parent continues.
void Routine::promise_type::unhandled_exception() {
  std::string what = "unknown error";
  try {
    throw;
  } catch (const std::exception& e) {
    what = e.what();
  } catch (...) {
  }
  Log::write("Routine ended by an error: " + what);
}

// The child takes over the parent's context, so its waits are recorded where the system looks and
// the whole chain counts as one routine.
std::coroutine_handle<> Routine::Awaiter::await_suspend(Handle parent) noexcept {
  auto& cp = child.promise();
  cp.ctx = parent.promise().ctx;
  cp.parent = parent;
  if (cp.ctx) cp.ctx->leaf = child;
  return child;
}

namespace {
// Records what the routine waits for; false when it runs outside any system (then the
// wait is skipped rather than hanging forever).
RoutineContext* beginWait(Routine::Handle h, WaitKind k) {
  RoutineContext* c = detail::contextOf(h);
  if (!c) return nullptr;
  c->leaf = h;
  c->wait = k;
  c->frame = c->sys->world().time().frameCount;
  return c;
}
}  // namespace

void WaitSeconds::await_suspend(Routine::Handle h) const {
  if (RoutineContext* c = beginWait(h, WaitKind::Seconds))
    c->remaining = (seconds > 0) ? double(seconds) : 0.0;  // NaN and negatives: next frame
}
void WaitNextFrame::await_suspend(Routine::Handle h) const { beginWait(h, WaitKind::NextFrame); }
void WaitEndOfFrame::await_suspend(Routine::Handle h) const {
  if (RoutineContext* c = beginWait(h, WaitKind::EndOfFrame)) c->endPass = c->sys->endPass_;
}
void WaitUntil::await_suspend(Routine::Handle h) const {
  if (RoutineContext* c = beginWait(h, WaitKind::Until)) c->condition = condition;
}

// ---------------------------------------------------------------- the system

RoutineSystem::RoutineSystem(World& w) : world_(w) {}

// A coroutine handle does not free its frame, so the roots are destroyed here. A nested routine
// awaited as `co_await other()` goes with them, because its Routine object lives in the parent's
// frame.
RoutineSystem::~RoutineSystem() {
  for (auto& c : list_)
    if (c->root) {
      c->root.destroy();
      c->root = {};
    }
}

// The handle returned is valid even if the routine ended before its first wait; isRunning() is
// then false.
RoutineHandle RoutineSystem::start(Component* owner, Routine r) {
  Routine::Handle h = r.release();
  if (!h) return {};
  if (owner && (!owner->alive() || !owner->isActiveAndEnabled())) {
    std::string who = owner->gameObject() ? owner->gameObject()->transform().path() : "?";
    Log::write("Routine couldn't be started because " + who + " is inactive or disabled");
    // release() took the frame away from r, so a refused routine has to be destroyed by hand.
    h.destroy();
    return {};
  }
  compact();
  auto c = std::make_unique<RoutineContext>();
  c->id = nextId_++;
  c->sys = this;
  c->root = h;
  c->leaf = h;
  c->owner = owner;
  c->owned = owner != nullptr;
  h.promise().ctx = c.get();
  RoutineContext& ref = *c;
  // Listed before it runs, so that a stopAll() from its very first steps finds it.
  list_.push_back(std::move(c));
  run(ref);
  return RoutineHandle{ref.id};
}

void RoutineSystem::run(RoutineContext& c) {
  c.wait = WaitKind::None;
  c.condition = nullptr;
  c.running = true;
  ++depth_;
  c.leaf.resume();
  --depth_;
  c.running = false;
  // A stop requested while it ran was only noted in `dead`; now that the routine is suspended its
  // frames can go.
  if (c.dead || c.root.done()) end(c);
}

// Frees the routine's frames (the whole chain of nested routines); deferred while it
// runs, since a frame cannot be destroyed from inside itself.
void RoutineSystem::end(RoutineContext& c) {
  c.dead = true;
  if (c.running) return;
  c.condition = nullptr;
  if (c.root) {
    // Emptied before destroy(): destructors in the frame may lead back into end(), which then
    // finds no root to destroy twice.
    Routine::Handle h = std::exchange(c.root, {});
    h.destroy();
  }
}

// Erasing would shift the indexes a pass is using, or free the context that run() returns to, so
// it waits until neither is active.
void RoutineSystem::compact() {
  if (depth_ > 0 || passing_) return;
  list_.erase(std::remove_if(list_.begin(), list_.end(),
                             [](const std::unique_ptr<RoutineContext>& c) { return c->dead && !c->root; }),
              list_.end());
}

// A routine may stop itself: it then runs on to its next wait before its frames are freed.
bool RoutineSystem::stop(RoutineHandle h) {
  for (auto& c : list_)
    if (c->id == h.id && !c->dead) {
      end(*c);
      return true;
    }
  return false;
}

int RoutineSystem::stopAll(Component* owner) {
  if (!owner) return 0;
  int n = 0;
  for (size_t i = 0; i < list_.size(); ++i) {
    RoutineContext& c = *list_[i];
    if (!c.dead && c.owned && c.owner.raw() == owner) {
      end(c);
      ++n;
    }
  }
  return n;
}

void RoutineSystem::stopEverything() {
  for (size_t i = 0; i < list_.size(); ++i)
    if (!list_[i]->dead) end(*list_[i]);
  compact();
}

bool RoutineSystem::isRunning(RoutineHandle h) const {
  for (auto& c : list_)
    if (c->id == h.id) return !c->dead;
  return false;
}

int RoutineSystem::count() const {
  int n = 0;
  for (auto& c : list_) n += !c->dead;
  return n;
}

int RoutineSystem::countOwnedBy(const Component* owner) const {
  int n = 0;
  for (auto& c : list_) n += (!c->dead && c->owned && c->owner.raw() == owner);
  return n;
}

bool RoutineSystem::ownerGone(const RoutineContext& c) const {
  if (!c.owned) return false;
  Component* o = c.owner.get();
  return !o || !o->isActiveAndEnabled();
}

void RoutineSystem::resume(float dt) {
  compact();
  passing_ = true;
  const long frame = world_.time().frameCount;
  const size_t n = list_.size();  // routines started during the pass wait for the next
  for (size_t i = 0; i < n; ++i) {
    RoutineContext& c = *list_[i];
    if (c.dead || c.running) continue;
    if (ownerGone(c)) {
      end(c);
      continue;
    }
    bool go = false;
    switch (c.wait) {
      case WaitKind::Seconds:
        if (c.frame < frame) {
          // A wait of 0.05 begun in frame 10 with steps of 0.02 has 0.03 left in frame 11, 0.01 in
          // frame 12, and resumes in frame 13.
          c.remaining -= double(dt);
          go = c.remaining <= 1e-5;  // float frame steps must not cost a frame
        }
        break;
      case WaitKind::NextFrame:
      case WaitKind::None:
        go = c.frame < frame;
        break;
      case WaitKind::Until:
        if (c.frame < frame) {
          try {
            go = !c.condition || c.condition();
          } catch (const std::exception& e) {
            Log::write(std::string("Routine ended by an error in its condition: ") + e.what());
            end(c);
          } catch (...) {
            Log::write("Routine ended by an error in its condition");
            end(c);
          }
        }
        break;
      case WaitKind::EndOfFrame:
        break;
    }
    if (go && !c.dead) run(c);
  }
  passing_ = false;
  compact();
}

void RoutineSystem::resumeEndOfFrame() {
  compact();
  passing_ = true;
  // If endPass_ is 5, a wait begun before the block holds 5 and resumes in pass 5. One begun
  // during that pass holds 6, which is greater than 5, and is left for the next block.
  const uint64_t pass = endPass_++;  // waits begun during this pass get the next value
  const size_t n = list_.size();
  for (size_t i = 0; i < n; ++i) {
    RoutineContext& c = *list_[i];
    if (c.dead || c.running || c.wait != WaitKind::EndOfFrame || c.endPass > pass) continue;
    if (ownerGone(c)) {
      end(c);
      continue;
    }
    run(c);
  }
  passing_ = false;
  compact();
}

// Without a world r is destroyed on return, and none of its code has run.
RoutineHandle startRoutine(Component* owner, Routine r) {
  World* w = owner && owner->gameObject() ? &owner->world() : World::current();
  if (!w) {
    Log::write("Routine couldn't be started: no world");
    return {};
  }
  return w->sys<RoutineSystem>().start(owner, std::move(r));
}

int stopRoutines(Component* owner) {
  if (!owner || !owner->gameObject()) return 0;
  if (auto* s = owner->world().sysIfAny<RoutineSystem>()) return s->stopAll(owner);
  return 0;
}

}  // namespace mw
