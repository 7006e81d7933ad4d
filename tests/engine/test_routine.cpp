/*
 * Checks when coroutine routines start, wait, resume and end, by running an engine frame by frame
 * on a fake platform and comparing recorded frame numbers. The fixture builds the engine with a
 * chosen time step and a host component that owns most of the routines. Routines report through
 * pointers to locals of the test, so those locals must outlive the last step of the routine. A
 * test that needs another step or a clean world calls make() again, which replaces the world, the
 * routine system and the host together.
 */
#include "engine/core/routine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/engine.h"
#include "tests/support/fake_platform.h"

namespace mw {
namespace {

using Trace = std::vector<std::pair<std::string, long>>;  // step, frame

class Host : public Component {
  MW_COMPONENT(Host)
 public:
  std::vector<std::string>* out = nullptr;
  std::function<void(Host*)> onUpdate;
  void update() override {
    if (out) out->push_back("update");
    if (onUpdate) onUpdate(this);
  }
  void lateUpdate() override {
    if (out) out->push_back("lateUpdate");
  }
  void onPostRender() override {
    if (out) out->push_back("postRender");
  }
};

// Sets a flag when the routine's frame is freed, so a test sees that it ended.
struct Guard {
  bool* freed;
  // The guard is a local of the coroutine, so this runs both when the body ends by itself and when
  // a suspended routine is destroyed.
  ~Guard() { *freed = true; }
};

struct RoutineTest : ::testing::Test {
  FakePlatform platform;
  std::unique_ptr<Engine> engine;
  World* w = nullptr;
  RoutineSystem* rs = nullptr;
  Host* host = nullptr;

  void SetUp() override { make(0.25f); }
  // The old engine is destroyed before the next one is built, so two never use the platform at
  // once. w, rs and host are plain pointers into the engine and are fetched again here; copies
  // kept from before the call dangle.
  void make(float dt) {
    engine.reset();
    engine = std::make_unique<Engine>(platform, EngineOptions{true, dt});
    // onPostRender and end-of-frame waits are still expected to happen with this set; the
    // end-of-frame test relies on it.
    engine->skipRender = true;
    w = &engine->world();
    rs = &w->sys<RoutineSystem>();
    host = w->createObject("host")->addComponent<Host>();
  }
  void frames(int n = 1) {
    for (int i = 0; i < n; ++i) engine->frame({}, {});
  }
  // Reads 0 before the first frame and 1 during it.
  long frame() const { return w->time().frameCount; }
};

// At 0.25 s a frame, b comes in frame 1, the half second takes frames 2 and 3, and the zero wait
// still costs a frame, so d lands in frame 4.
Routine steps(RoutineTest* t, Trace* out) {
  out->emplace_back("a", t->frame());
  co_await WaitNextFrame{};
  out->emplace_back("b", t->frame());
  co_await WaitSeconds{0.5f};
  out->emplace_back("c", t->frame());
  co_await WaitSeconds{0};
  out->emplace_back("d", t->frame());
}

TEST_F(RoutineTest, RunsAtOnceThenWaitsFramesAndSeconds) {
  Trace trace;
  RoutineHandle h = startRoutine(host, steps(this, &trace));
  ASSERT_EQ(trace, (Trace{{"a", 0}}));  // synchronously up to the first wait
  EXPECT_TRUE(rs->isRunning(h));
  frames(6);
  EXPECT_EQ(trace, (Trace{{"a", 0}, {"b", 1}, {"c", 3}, {"d", 4}}));
  EXPECT_FALSE(rs->isRunning(h));
  EXPECT_EQ(rs->count(), 0);
}

Routine waitSeconds(float s, long* resumedAt, RoutineTest* t) {
  co_await WaitSeconds{s};
  *resumedAt = t->frame();
}

TEST_F(RoutineTest, SecondsCountFromTheNextFrameUnderAnyFixedStep) {
  struct Case {
    float dt, seconds;
    long frames;
  };
  // The frames wanted are seconds / dt, such as 0.5 / 0.02 = 25, but at least one: the negative
  // wait resumes on the next frame. Steps like 0.1 and 1/60 are not exact in binary, so these rows
  // also catch rounding that costs or saves a frame.
  const Case table[] = {{0.25f, 0.5f, 2}, {1 / 60.0f, 0.5f, 30}, {0.02f, 0.5f, 25},
                        {0.1f, 0.3f, 3},  {1 / 30.0f, 1.0f, 30}, {0.25f, -1.0f, 1}};
  for (const Case& c : table) {
    make(c.dt);
    long at = -1;
    // Started during the update of frame 1: that frame's time does not count.
    host->onUpdate = [&](Host* h) {
      // With dt 0.25 and a wait of 0.5, frames 2 and 3 count and the routine resumes in frame 3.
      if (frame() == 1) startRoutine(h, waitSeconds(c.seconds, &at, this));
    };
    frames(int(c.frames) + 3);
    EXPECT_EQ(at, 1 + c.frames) << "dt " << c.dt << " wait " << c.seconds;
  }
}

TEST_F(RoutineTest, SecondsAreScaledTime) {
  long at = -1;
  // A frame now adds 0.25 × 0.5 = 0.125 scaled seconds, so half a second takes four frames.
  w->time().timeScale = 0.5f;
  startRoutine(host, waitSeconds(0.5f, &at, this));
  frames(6);
  EXPECT_EQ(at, 4);
}

Routine endOfFrames(std::vector<std::string>* out, int n) {
  for (int i = 0; i < n; ++i) {
    co_await WaitEndOfFrame{};
    out->push_back("endOfFrame");
  }
}

TEST_F(RoutineTest, EndOfFrameResumesAfterRenderingOncePerFrame) {
  std::vector<std::string> j;
  host->out = &j;
  host->onUpdate = [&](Host* h) {
    if (frame() == 1) startRoutine(h, endOfFrames(&j, 3));
  };
  // The first wait ends in frame 1 itself, where the routine was started. The three waits use up
  // frames 1 to 3, so frame 4 has no endOfFrame entry.
  frames(4);
  const std::vector<std::string> one = {"update", "lateUpdate", "postRender", "endOfFrame"};
  std::vector<std::string> want;
  for (int i = 0; i < 3; ++i) want.insert(want.end(), one.begin(), one.end());
  want.insert(want.end(), {"update", "lateUpdate", "postRender"});
  EXPECT_EQ(j, want);
}

Routine untilFlag(bool* flag, long* at, RoutineTest* t) {
  co_await WaitUntil{[flag] { return *flag; }};
  *at = t->frame();
}

TEST_F(RoutineTest, WaitUntilTestsOncePerFrameFromTheNextFrame) {
  bool flag = true;  // already true: still waits for the next frame
  long at = -1;
  startRoutine(host, untilFlag(&flag, &at, this));
  EXPECT_EQ(at, -1);
  frames(1);
  EXPECT_EQ(at, 1);

  flag = false;
  at = -1;
  int tests = 0;
  // What the body needs comes in as parameters, which are copied into the coroutine frame.
  // Captures would live in the lambda object, which is gone once this statement ends.
  startRoutine(host, [](bool* f, int* n, long* a, RoutineTest* t) -> Routine {
    // The comma counts the test first and then returns the flag.
    co_await WaitUntil{[f, n] { return ++*n, *f; }};
    *a = t->frame();
  }(&flag, &tests, &at, this));
  // Frames 2, 3 and 4 make one test each. Once the flag is set, frame 5 makes the fourth and
  // resumes, and frame 6 tests nothing more.
  frames(3);
  EXPECT_EQ(at, -1);
  EXPECT_EQ(tests, 3);
  flag = true;
  frames(2);
  EXPECT_EQ(at, 5);
  EXPECT_EQ(tests, 4);
}

// The loop has no way out, so the guard fires only when the routine is destroyed from outside.
Routine forever(bool* freed, int* ticks) {
  Guard g{freed};
  for (;;) {
    co_await WaitNextFrame{};
    ++*ticks;
  }
}

TEST_F(RoutineTest, EndsWithItsOwner) {
  enum How { Destroy, DestroyComponent, Disable, Deactivate, DeactivateParent };
  for (How how : {Destroy, DestroyComponent, Disable, Deactivate, DeactivateParent}) {
    make(0.25f);
    GameObject* parent = w->createObject("parent");
    // Puts the host under a parent, so that switching off the parent reaches it indirectly.
    host->gameObject()->transform().setParent(&parent->transform());
    bool freed = false;
    int ticks = 0;
    startRoutine(host, forever(&freed, &ticks));
    frames(2);
    ASSERT_EQ(ticks, 2);
    switch (how) {
      case Destroy: w->destroy(host->gameObject()); break;
      case DestroyComponent: w->destroy(host); break;
      case Disable: host->setEnabled(false); break;
      case Deactivate: host->gameObject()->setActive(false); break;
      case DeactivateParent: parent->setActive(false); break;
    }
    frames(3);
    EXPECT_TRUE(freed) << how;
    EXPECT_EQ(rs->count(), 0) << how;
    EXPECT_LE(ticks, 3) << how;  // a deferred destroy lets the frame it was asked in run
    // Coming back does not bring the routine back.
    if (how == Disable) host->setEnabled(true);
    if (how == Deactivate) host->gameObject()->setActive(true);
    frames(2);
    // A routine that survived would have ticked in both extra frames and reached at least 4.
    EXPECT_LE(ticks, 3) << how;
  }
}

TEST_F(RoutineTest, InactiveOwnerCannotStartAndUnownedRoutinesLive) {
  host->setEnabled(false);
  bool freed = false;
  int ticks = 0;
  Log::clear();
  RoutineHandle h = startRoutine(host, forever(&freed, &ticks));
  EXPECT_FALSE(h.valid());
  EXPECT_EQ(rs->count(), 0);
  EXPECT_EQ(Log::countPrefix("Routine couldn't be started"), 1);

  freed = false;
  // ticks is still shared with the refused routine, so exactly 3 after three frames also shows
  // that the refused one never ticked.
  h = rs->start(nullptr, forever(&freed, &ticks));
  frames(3);
  EXPECT_EQ(ticks, 3);
  // Stopping a suspended routine frees it at once; the result tells whether there was one to stop,
  // so the second call gives false.
  EXPECT_TRUE(rs->stop(h));
  EXPECT_TRUE(freed);
  EXPECT_FALSE(rs->stop(h));
}

Routine child(Trace* out, RoutineTest* t) {
  out->emplace_back("child in", t->frame());
  co_await WaitNextFrame{};
  co_await WaitNextFrame{};
  out->emplace_back("child out", t->frame());
}
Routine parentOf(Trace* out, RoutineTest* t, bool* freed) {
  Guard g{freed};
  out->emplace_back("parent in", t->frame());
  // The child runs at once up to its first wait, and the parent goes on in the very frame the
  // child ends. Two children of two frames each therefore finish in frame 4.
  co_await child(out, t);
  out->emplace_back("parent after child", t->frame());
  co_await child(out, t);
  out->emplace_back("parent out", t->frame());
}

TEST_F(RoutineTest, AwaitingAnotherRoutine) {
  Trace trace;
  bool freed = false;
  startRoutine(host, parentOf(&trace, this, &freed));
  frames(5);
  EXPECT_EQ(trace, (Trace{{"parent in", 0},
                          {"child in", 0},
                          {"child out", 2},
                          {"parent after child", 2},
                          {"child in", 2},
                          {"child out", 4},
                          {"parent out", 4}}));
  EXPECT_TRUE(freed);

  // Stopping the parent while the child waits frees both.
  trace.clear();
  freed = false;
  RoutineHandle h = startRoutine(host, parentOf(&trace, this, &freed));
  frames(1);
  // Frame 1 leaves the child between its two waits, so only the two entry lines are ever written.
  rs->stop(h);
  EXPECT_TRUE(freed);
  frames(3);
  EXPECT_EQ(trace.size(), 2u);
}

TEST_F(RoutineTest, StoppingFromInsideAndStartingFromInside) {
  bool freed = false;
  int ticks = 0;
  RoutineHandle self;
  auto selfStop = [](RoutineSystem* s, RoutineHandle* me, bool* f, int* n) -> Routine {
    Guard g{f};
    co_await WaitNextFrame{};
    ++*n;
    s->stop(*me);  // ends at its next wait; its frame is not freed under it
    ++*n;
    co_await WaitNextFrame{};
    ++*n;
  };
  // start() runs the body up to its first wait before self is assigned, so the routine may read
  // the handle only after that wait.
  self = rs->start(host, selfStop(rs, &self, &freed, &ticks));
  frames(3);
  EXPECT_EQ(ticks, 2);
  EXPECT_TRUE(freed);

  // A routine that restarts itself each time it ends (a blink loop).
  int blinks = 0;
  struct Loop {
    // A named static function can start itself again, which a lambda cannot do by name.
    static Routine blink(Host* h, int* n) {
      co_await WaitSeconds{0.5f};
      ++*n;
      startRoutine(h, blink(h, n));
    }
  };
  startRoutine(host, Loop::blink(host, &blinks));
  // Ten frames are 2.5 s, which makes five blinks. The fifth has already started the next routine,
  // so one is still owned by the host.
  frames(10);
  EXPECT_EQ(blinks, 5);
  EXPECT_EQ(rs->countOwnedBy(host), 1);
  EXPECT_EQ(stopRoutines(host), 1);
}

TEST_F(RoutineTest, AnErrorEndsTheRoutineOnly) {
  Log::clear();
  int after = 0;
  startRoutine(host, [](int* n) -> Routine {
    co_await WaitNextFrame{};
    throw std::runtime_error("broken step");
    ++*n;
  }(&after));
  // Waits one frame longer than the failing routine, so it has to be resumed after the error to
  // count. The 1 in after comes from here alone, as the throw skips the other increment.
  startRoutine(host, [](int* n) -> Routine {
    co_await WaitNextFrame{};
    co_await WaitNextFrame{};
    ++*n;
  }(&after));
  frames(3);
  EXPECT_EQ(after, 1);
  EXPECT_TRUE(Log::contains("Routine ended by an error: broken step"));
  EXPECT_EQ(rs->count(), 0);
}

}  // namespace
}  // namespace mw
