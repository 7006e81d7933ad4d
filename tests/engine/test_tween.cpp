/*
 * Checks the timing, values and callbacks of tweens by running an engine in quarter-second frames
 * and recording what the callbacks see. Tweens are made through the tween system, set up by
 * chained setters, and then advanced by the engine's frames. The callbacks write to locals of the
 * test, so frames may run only while those locals are alive. Expected numbers follow from the
 * step: a tween of one second takes four frames.
 */
#include "engine/core/tween.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "tests/support/fake_platform.h"

namespace mw {
namespace {

// Writes what it sees into a shared journal, to check the order inside a frame.
class Journal : public Component {
  MW_COMPONENT(Journal)
 public:
  // Left null, nothing is recorded.
  std::vector<std::string>* out = nullptr;
  std::function<void()> onUpdate;
  void update() override {
    if (out) out->push_back("update");
    if (onUpdate) onUpdate();
  }
  void lateUpdate() override {
    if (out) out->push_back("lateUpdate");
  }
};

// Frames of a quarter second: tween times are exact in binary.
struct TweenTest : ::testing::Test {
  FakePlatform platform;
  // Members are initialised in the order they are declared: the engine needs the platform, and the
  // two references below point into the engine.
  Engine engine{platform, EngineOptions{true, 0.25f}};
  World& w = engine.world();
  TweenSystem& tweens = w.sys<TweenSystem>();

  void frames(int n = 1) {
    for (int i = 0; i < n; ++i) engine.frame({}, {});
  }
  GameObject* obj(const char* name = "obj") { return w.createObject(name); }
};

TEST_F(TweenTest, DelayThenStartUpdatesAndOneCompletion) {
  GameObject* o = obj();
  int starts = 0, completes = 0;
  std::vector<float> xs;
  std::vector<long> startFrame, completeFrame;
  // The delay of 0.5 s ends in frame 2, where the tween starts and reports x = 1. The second that
  // follows moves 2 units in four frames, 0.5 each, and completes in frame 6.
  tweens.moveLocal(o, Vec3(3, 0, 0), 1.0f)
      .setEase(Ease::Linear)
      .setDelay(0.5f)
      .setOnStart([&] {
        ++starts;
        startFrame.push_back(w.time().frameCount);
      })
      .setOnUpdate([&](Vec3 p) { xs.push_back(p.x); })
      .setOnComplete([&] {
        ++completes;
        completeFrame.push_back(w.time().frameCount);
      });
  // Moved during the delay: the tween starts from where the object is when it starts.
  o->transform().setLocalPosition(Vec3(1, 0, 0));
  frames(1);
  EXPECT_EQ(starts, 0);
  EXPECT_TRUE(xs.empty());
  EXPECT_TRUE(tweens.isTweening(o));
  // Nine frames in all, three more than needed, so a second start or completion would show in the
  // counts.
  frames(8);
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(startFrame, std::vector<long>{2});
  EXPECT_EQ(xs, (std::vector<float>{1, 1.5f, 2, 2.5f, 3}));
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(completeFrame, std::vector<long>{6});
  EXPECT_EQ(o->transform().localPosition(), Vec3(3, 0, 0));
  EXPECT_FALSE(tweens.isTweening(o));
  EXPECT_EQ(tweens.count(), 0);
}

TEST_F(TweenTest, TransformAndValueKindsReachTheirTargets) {
  GameObject* parent = obj("parent");
  parent->transform().setLocalPosition(Vec3(10, 0, 0));
  GameObject* o = w.createObject("child", parent);
  float f = 0;
  Color c(0);
  Vec2 v2(0);
  // The target is in world space: x = 12 under the parent at 10 ends as local x = 2.
  tweens.move(o, Vec3(12, 5, 0), 0.5f);
  tweens.scale(o, Vec3(2, 2, 2), 0.5f);
  tweens.rotateLocal(o, Vec3(0, 0, 90), 0.5f);
  tweens.value(2.0f, 4.0f, 0.5f, [&](float v) { f = v; });
  tweens.value(Vec2(0), Vec2(1, 2), 0.5f, [&](Vec2 v) { v2 = v; });
  // The colour is reached through a getter and a setter, so the tween needs no knowledge of where
  // it is stored.
  tweens.color(o, [&] { return c; }, [&](Color v) { c = v; }, Color(1, 0.5f, 0, 1), 0.5f);
  // Half a second takes two frames; the third is spare.
  frames(3);
  EXPECT_NEAR(o->transform().position().x, 12, 1e-5);
  EXPECT_NEAR(o->transform().position().y, 5, 1e-5);
  EXPECT_NEAR(o->transform().localPosition().x, 2, 1e-5);  // under the parent at x = 10
  EXPECT_EQ(o->transform().localScale(), Vec3(2, 2, 2));
  EXPECT_NEAR(o->transform().localEulerAngles().z, 90, 1e-3);
  // Compared exactly, because the last step must land on the end value itself and not just near
  // it.
  EXPECT_EQ(f, 4.0f);
  EXPECT_EQ(v2, Vec2(1, 2));
  EXPECT_EQ(c, Color(1, 0.5f, 0, 1));

  // Single-axis world move keeps the other axes.
  tweens.moveX(o, 20, 0.25f);
  frames(2);
  EXPECT_NEAR(o->transform().position().x, 20, 1e-5);
  EXPECT_NEAR(o->transform().position().y, 5, 1e-5);
}

TEST_F(TweenTest, CompletionActionIsReplacedNotAdded) {
  std::vector<std::string> ran;
  Tween& t = tweens.value(0.0f, 1.0f, 0.5f, nullptr);
  t.setOnComplete([&] { ran.push_back("first"); }).setOnComplete([&] { ran.push_back("second"); });
  // The id is kept and looked up again after a frame has run, instead of holding on to the
  // reference.
  uint64_t id = t.id();
  frames(1);
  ASSERT_NE(tweens.find(id), nullptr);
  // Replacing also works on a tween that is already running.
  tweens.find(id)->setOnComplete([&] { ran.push_back("third"); });
  frames(3);
  EXPECT_EQ(ran, std::vector<std::string>{"third"});
}

TEST_F(TweenTest, KillByTagStopsWithoutCompleting) {
  GameObject* a = obj("a");
  GameObject* b = obj("b");
  std::vector<std::string> done;
  tweens.moveLocal(a, Vec3(1, 0, 0), 1).setTag("Open").setOnComplete([&] { done.push_back("a"); });
  // This tween has no object and no update action, so the tag is what ties it to the one on a.
  tweens.value(0.0f, 1.0f, 1, nullptr).setTag("Open").setOnComplete([&] { done.push_back("v"); });
  tweens.moveLocal(b, Vec3(1, 0, 0), 1).setTag("Close").setOnComplete([&] { done.push_back("b"); });
  frames(2);
  // Taken halfway, after 0.5 s of 1 s. A killed tween must leave the object here, neither at its
  // start nor at its target.
  Vec3 where = a->transform().localPosition();
  EXPECT_EQ(tweens.countTag("Open"), 2);
  EXPECT_EQ(tweens.killTag("Open"), 2);
  EXPECT_EQ(tweens.killTag("Open"), 0);
  EXPECT_FALSE(tweens.isTweening(a));
  // Brings the total to 1.75 s, past the length of the killed tweens, so a completion that was
  // merely late would be caught.
  frames(5);
  EXPECT_EQ(done, std::vector<std::string>{"b"});
  EXPECT_EQ(a->transform().localPosition(), where);
  EXPECT_EQ(b->transform().localPosition(), Vec3(1, 0, 0));
}

TEST_F(TweenTest, KillInsideActionsAndChainsFromCompletion) {
  GameObject* o = obj();
  std::vector<std::string> done;
  // The first completion kills a tween later in the list and starts the next leg.
  tweens.moveLocal(o, Vec3(1, 0, 0), 0.25f).setOnComplete([&] {
    done.push_back("leg1");
    tweens.killTag("victim");
    tweens.moveLocal(o, Vec3(1, 1, 0), 0.25f).setOnComplete([&] { done.push_back("leg2"); });
  });
  // Due in the same frame as the first leg, but listed after it, so it is killed before its own
  // completion can run.
  tweens.value(0.0f, 1.0f, 0.25f, nullptr).setTag("victim").setOnComplete([&] { done.push_back("victim"); });
  for (int i = 0; i < 100; ++i)  // many tweens so the list grows while it is walked
    tweens.value(0.0f, 1.0f, 0.25f, nullptr).setOnComplete([&] {
      tweens.value(0.0f, 1.0f, 0.25f, nullptr);
    });
  // Each of the 100 fillers completes and adds one tween, and the first leg adds the second: 101
  // remain. Tweens added during the walk do not advance until the next frame, so leg2 is not done
  // yet.
  frames(1);
  EXPECT_EQ(done, std::vector<std::string>{"leg1"});
  EXPECT_EQ(tweens.count(), 101);
  frames(1);
  EXPECT_EQ(done, (std::vector<std::string>{"leg1", "leg2"}));
  EXPECT_EQ(o->transform().localPosition(), Vec3(1, 1, 0));
}

TEST_F(TweenTest, PingPongGoesBackAndForth) {
  std::vector<float> v;
  // One leg is 0.5 s, or two frames, so the values turn round at 1 and again at 0.
  tweens.value(0.0f, 1.0f, 0.5f, [&](float x) { v.push_back(x); }).setEase(Ease::Linear).setLoopPingPong();
  frames(6);
  EXPECT_EQ(v, (std::vector<float>{0.5f, 1, 0.5f, 0, 0.5f, 1}));
  frames(400);
  EXPECT_EQ(tweens.count(), 1);  // for ever

  int completes = 0;
  std::vector<float> w2;
  // With a count of 1 the tween makes a single round trip: four values, ending at 0, and one
  // completion. The last two frames add nothing.
  tweens.value(0.0f, 1.0f, 0.5f, [&](float x) { w2.push_back(x); })
      .setEase(Ease::Linear)
      .setLoopPingPong(1)
      .setOnComplete([&] { ++completes; });
  frames(6);
  EXPECT_EQ(w2, (std::vector<float>{0.5f, 1, 0.5f, 0}));
  EXPECT_EQ(completes, 1);
}

TEST_F(TweenTest, DestroyedOwnerOrTargetKillsWithoutCompleting) {
  GameObject* ownerObj = obj("owner");
  Journal* owner = ownerObj->addComponent<Journal>();
  GameObject* target = obj("target");
  int completes = 0, updates = 0;
  // The owner may be a component, as here, or a whole object, as in the next tween; the third has
  // no owner set and dies with the object it moves.
  tweens.value(0.0f, 1.0f, 1, [&](float) { ++updates; }).setOwner(owner).setOnComplete([&] { ++completes; });
  tweens.value(0.0f, 1.0f, 1, nullptr).setOwner(ownerObj).setOnComplete([&] { ++completes; });
  tweens.moveLocal(target, Vec3(5, 0, 0), 1).setOnComplete([&] { ++completes; });
  frames(1);
  EXPECT_EQ(updates, 1);
  w.destroy(ownerObj);        // deferred to the end of the frame
  w.destroyImmediate(target);  // gone at once
  EXPECT_FALSE(tweens.isTweening(target));
  frames(1);
  EXPECT_EQ(updates, 2);  // the owner lived until the end of that frame
  // Eight frames are 2 s, twice the tween length, so a tween that had survived would have
  // completed.
  frames(6);
  EXPECT_EQ(updates, 2);
  EXPECT_EQ(completes, 0);
  EXPECT_EQ(tweens.count(), 0);
}

TEST_F(TweenTest, CompletionRunsBeforeLateUpdateOfTheSameFrame) {
  std::vector<std::string> journal;
  GameObject* o = obj();
  Journal* j = o->addComponent<Journal>();
  j->out = &journal;
  // Made during the update of frame 1: its time counts from frame 2.
  j->onUpdate = [&] {
    if (w.time().frameCount == 1)
      tweens.value(0.0f, 1.0f, 0.25f, nullptr).setOnComplete([&] { journal.push_back("complete"); });
  };
  // Frame 1 gives update and lateUpdate. The quarter second made there is used up in frame 2, so
  // the completion falls between that frame's update and lateUpdate.
  frames(2);
  EXPECT_EQ(journal, (std::vector<std::string>{"update", "lateUpdate", "update", "complete", "lateUpdate"}));
}

TEST_F(TweenTest, TimeScaleAndIgnoreTimeScale) {
  float scaled = 0, real = 0;
  tweens.value(0.0f, 1.0f, 1, [&](float v) { scaled = v; }).setEase(Ease::Linear);
  tweens.value(0.0f, 1.0f, 1, [&](float v) { real = v; }).setEase(Ease::Linear).setIgnoreTimeScale();
  // Two frames now give 2 × 0.25 × 0.5 = 0.25 scaled seconds against 0.5 real ones.
  w.time().timeScale = 0.5f;
  frames(2);
  EXPECT_FLOAT_EQ(scaled, 0.25f);
  EXPECT_FLOAT_EQ(real, 0.5f);
  // At scale 0 the scaled tween stands still, while the other gains its last half second and ends.
  w.time().timeScale = 0;
  frames(2);
  EXPECT_FLOAT_EQ(scaled, 0.25f);
  EXPECT_FLOAT_EQ(real, 1.0f);
}

TEST_F(TweenTest, EasingShapesTheValue) {
  std::vector<float> v;
  // The extra parameters must reach the easing function: the same numbers are passed to
  // easeOutElastic below.
  tweens.value(0.0f, 10.0f, 1, [&](float x) { v.push_back(x); }).setEaseOutElastic(2.0f, 0.4f);
  std::vector<float> b;
  tweens.value(0.0f, 10.0f, 1, [&](float x) { b.push_back(x); }).setEaseOutBack(3.0f);
  std::vector<float> d;
  // No easing is set, and the comparison below pins the default to OutQuad.
  tweens.value(0.0f, 10.0f, 1, [&](float x) { d.push_back(x); });  // default easing
  frames(4);
  ASSERT_EQ(v.size(), 4u);
  for (int i = 0; i < 3; ++i) {
    float t = 0.25f * (i + 1);
    EXPECT_NEAR(v[i], 10 * easeOutElastic(t, 2.0f, 0.4f), 1e-4);
    EXPECT_NEAR(b[i], 10 * easeOutBack(t, 3.0f), 1e-4);
    EXPECT_NEAR(d[i], 10 * ease(Ease::OutQuad, t), 1e-4);
  }
  // The end is exact even for a curve that overshoots on the way.
  EXPECT_EQ(v[3], 10.0f);
}

TEST_F(TweenTest, FailingActionKillsItsTweenOnly) {
  int completes = 0;
  // Throws from the update action. The error must not leave the frame or stop the tween made after
  // it, and the failed tween must be gone at the end.
  tweens.value(0.0f, 1.0f, 0.5f, [](float) { throw std::runtime_error("boom"); });
  tweens.value(0.0f, 1.0f, 0.5f, nullptr).setOnComplete([&] { ++completes; });
  frames(3);
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(tweens.count(), 0);
}

}  // namespace
}  // namespace mw
