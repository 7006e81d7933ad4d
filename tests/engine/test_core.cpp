// Core engine pieces: weak references, finding, the component lifecycle, deferred
// destruction, cloning, scenes and input phases, driven through a real frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/input.h"
#include "engine/core/routine.h"
#include "engine/core/world.h"
#include "engine/engine.h"
#include "tests/support/fake_platform.h"

namespace mw {
namespace {

std::vector<std::string> gJournal;

class Probe : public Component {
  MW_COMPONENT(Probe)
 public:
  int value = 0;
  std::function<void(Probe*)> onUpdate;
  void awake() override { note("awake"); }
  void onEnable() override { note("onEnable"); }
  void start() override { note("start"); }
  void update() override {
    note("update");
    if (onUpdate) onUpdate(this);
  }
  void lateUpdate() override { note("lateUpdate"); }
  void onDisable() override { note("onDisable"); }
  void onDestroy() override { note("onDestroy"); }

 private:
  void note(const char* what) { gJournal.push_back(gameObject()->name() + "." + what); }
};

struct CoreTest : ::testing::Test {
  FakePlatform platform;
  Engine engine{platform, EngineOptions{true, 0.25f}};
  World& w = engine.world();
  void SetUp() override {
    engine.skipRender = true;
    gJournal.clear();
  }
  void frames(int n = 1) {
    for (int i = 0; i < n; ++i) engine.frame({}, {});
  }
  // The journal entries of one object (or all, with an empty prefix).
  static std::vector<std::string> said(const std::string& prefix = "") {
    std::vector<std::string> out;
    for (auto& s : gJournal)
      if (s.rfind(prefix, 0) == 0) out.push_back(s);
    return out;
  }
};

TEST_F(CoreTest, WeakReferencesEmptyAfterDestroy) {
  GameObject* a = w.createObject("a");
  GameObject* b = w.createObject("b", a);
  Probe* p = b->addComponent<Probe>();
  ObjRef ra = a, rb = b;
  Ref<Probe> rp = p;
  Ref<Component> rc = rp;  // converted references watch the same target
  w.destroy(a);
  EXPECT_TRUE(ra && rb && rp && rc);  // alive until the end of the frame
  frames(1);
  EXPECT_FALSE(ra);
  EXPECT_FALSE(rb);
  EXPECT_FALSE(rp);
  EXPECT_FALSE(rc);
  EXPECT_EQ(rp.get(), nullptr);

  GameObject* c = w.createObject("c");
  ObjRef rcObj = c;
  w.destroyImmediate(c);
  EXPECT_FALSE(rcObj);

  GameObject* d = w.createObject("d");
  Probe* q = d->addComponent<Probe>();
  Ref<Probe> rq = q;
  w.destroy(q);  // the component alone
  frames(1);
  EXPECT_FALSE(rq);
  ObjRef rd = d;
  EXPECT_TRUE(rd);
  EXPECT_EQ(d->getComponent<Probe>(), nullptr);
}

TEST_F(CoreTest, FindByNameSkipsInactiveAndDestroyed) {
  GameObject* parent = w.createObject("Panel");
  GameObject* child = w.createObject("Button", parent);
  GameObject* loose = w.createObject("Loose");
  EXPECT_EQ(w.find("Button"), child);
  parent->setActive(false);
  EXPECT_EQ(w.find("Button"), nullptr);  // inactive through its parent
  EXPECT_EQ(w.find("Panel"), nullptr);
  EXPECT_EQ(w.findIncludingInactive("Button"), child);
  EXPECT_EQ(w.findByPath("Panel/Button"), child);
  parent->setActive(true);
  EXPECT_EQ(w.find("Button"), child);
  w.destroy(loose);
  EXPECT_EQ(w.find("Loose"), nullptr);  // as soon as its destroy is asked
  // With two of a name, an active one is found even if an inactive one comes first.
  GameObject* twin1 = w.createObject("Twin");
  GameObject* twin2 = w.createObject("Twin");
  twin1->setActive(false);
  EXPECT_EQ(w.find("Twin"), twin2);
}

TEST_F(CoreTest, FindAllWithTagInCreationOrder) {
  GameObject* a = w.createObject("a");
  GameObject* b = w.createObject("b");
  GameObject* c = w.createObject("c", b);
  GameObject* d = w.createObject("d");
  for (GameObject* o : {a, c, d}) o->setTag("Bubble");
  EXPECT_EQ(w.findAllWithTag("Bubble"), (std::vector<GameObject*>{a, c, d}));
  EXPECT_EQ(w.findWithTag("Bubble"), a);
  b->setActive(false);
  w.destroy(d);
  EXPECT_EQ(w.findAllWithTag("Bubble"), (std::vector<GameObject*>{a}));
  EXPECT_TRUE(w.findAllWithTag("Nothing").empty());
  EXPECT_EQ(w.findWithTag("Nothing"), nullptr);
}

TEST_F(CoreTest, LifecycleOrder) {
  w.registerScene("S", 0, [](World& w) {
    w.createObject("A")->addComponent<Probe>();
    w.createObject("B")->addComponent<Probe>();
  });
  ASSERT_TRUE(w.loadScene("S"));
  // Every object of a built scene is awake and enabled before anything starts.
  EXPECT_EQ(said(), (std::vector<std::string>{"A.awake", "A.onEnable", "B.awake", "B.onEnable"}));
  gJournal.clear();
  Probe* a = w.find("A")->getComponent<Probe>();
  a->onUpdate = [&](Probe* self) {
    if (self->world().time().frameCount == 1) self->world().createObject("C")->addComponent<Probe>();
  };
  frames(2);
  EXPECT_EQ(said(), (std::vector<std::string>{
                        "A.start", "B.start", "A.update", "C.awake", "C.onEnable", "B.update",
                        "A.lateUpdate", "B.lateUpdate",
                        // C made during frame 1 starts and updates from frame 2
                        "C.start", "A.update", "B.update",
                        "C.update", "A.lateUpdate", "B.lateUpdate", "C.lateUpdate"}));
}

TEST_F(CoreTest, DeactivateAndReactivate) {
  GameObject* root = w.createObject("R");
  GameObject* kid = w.createObject("K", root);
  kid->addComponent<Probe>();
  frames(1);
  gJournal.clear();
  root->setActive(false);
  EXPECT_EQ(said(), std::vector<std::string>{"K.onDisable"});
  frames(1);
  EXPECT_TRUE(said("K.update").empty());
  gJournal.clear();
  root->setActive(true);
  EXPECT_EQ(said(), std::vector<std::string>{"K.onEnable"});  // no second awake
  frames(1);
  EXPECT_EQ(said("K.start").size(), 0u);  // started once only
  EXPECT_EQ(said("K.update").size(), 1u);

  gJournal.clear();
  Probe* p = kid->getComponent<Probe>();
  p->setEnabled(false);
  p->setEnabled(false);
  p->setEnabled(true);
  EXPECT_EQ(said(), (std::vector<std::string>{"K.onDisable", "K.onEnable"}));

  // A component added to an inactive object wakes when the object activates.
  gJournal.clear();
  root->setActive(false);
  gJournal.clear();
  GameObject* late = w.createObject("L", root);
  late->addComponent<Probe>();
  EXPECT_TRUE(said("L.").empty());
  root->setActive(true);
  EXPECT_EQ(said("L."), (std::vector<std::string>{"L.awake", "L.onEnable"}));
}

TEST_F(CoreTest, DestroyIsDeferredToTheEndOfTheFrame) {
  GameObject* victim = w.createObject("V");
  victim->addComponent<Probe>();
  GameObject* killer = w.createObject("K");
  killer->addComponent<Probe>()->onUpdate = [&](Probe* self) {
    if (self->world().time().frameCount == 2) self->world().destroy(victim);
  };
  frames(1);
  gJournal.clear();
  frames(1);
  // The victim already updated in frame 2 before the destroy was asked; it gets no
  // lateUpdate, and goes after the frame's last regular step.
  EXPECT_EQ(said(), (std::vector<std::string>{"V.update", "K.update", "K.lateUpdate", "V.onDisable",
                                              "V.onDestroy"}));
  EXPECT_EQ(w.findIncludingInactive("V"), nullptr);
}

TEST_F(CoreTest, InstantiateClonesTheTree) {
  GameObject* t = w.createObject("Bubble");
  t->setTag("Bubble");
  t->transform().setLocalPosition(Vec3(1, 2, 3));
  Probe* p = t->addComponent<Probe>();
  p->value = 42;
  GameObject* kid = w.createObject("Shine", t);
  kid->transform().setLocalScale(Vec3(2, 2, 2));
  kid->addComponent<Probe>()->setEnabled(false);
  gJournal.clear();

  GameObject* c = w.instantiate(t);
  ASSERT_NE(c, nullptr);
  EXPECT_NE(c, t);
  EXPECT_EQ(c->name(), "Bubble(Clone)");
  EXPECT_EQ(c->tag(), "Bubble");
  EXPECT_EQ(c->transform().localPosition(), Vec3(1, 2, 3));
  ASSERT_EQ(c->transform().childCount(), 1);
  GameObject* ck = c->transform().child(0)->gameObject();
  EXPECT_EQ(ck->name(), "Shine");
  EXPECT_EQ(ck->transform().localScale(), Vec3(2, 2, 2));
  Probe* cp = c->getComponent<Probe>();
  ASSERT_NE(cp, nullptr);
  EXPECT_NE(cp, p);
  EXPECT_EQ(cp->value, 42);
  EXPECT_FALSE(ck->getComponent<Probe>()->enabled());
  // The copy wakes as a whole; the disabled one is awake but not enabled.
  EXPECT_EQ(said(), (std::vector<std::string>{"Bubble(Clone).awake", "Bubble(Clone).onEnable", "Shine.awake"}));
  EXPECT_EQ(t->transform().childCount(), 1);  // the template is untouched

  // A copy under its own template: copied once, not again through itself.
  GameObject* inner = w.instantiate(t, t);
  EXPECT_EQ(inner->transform().parent(), &t->transform());
  EXPECT_EQ(t->transform().childCount(), 2);
  EXPECT_EQ(inner->transform().childCount(), 1);
  EXPECT_EQ(w.instantiate(nullptr), nullptr);
}

TEST_F(CoreTest, DontDestroyOnLoadSurvivesSceneLoads) {
  w.registerScene("First", 0, [](World& w) {
    GameObject* keep = w.createObject("Keeper");
    w.createObject("KeeperChild", keep);
    w.createObject("Local")->addComponent<Probe>();
    w.dontDestroyOnLoad(keep);
  });
  w.registerScene("Second", 1, [](World& w) { w.createObject("Fresh"); });
  ASSERT_TRUE(w.loadScene("First"));
  ObjRef keeper = w.find("Keeper"), local = w.find("Local");
  // Asked inside a frame, the load waits for the frame's last block.
  w.find("Local")->getComponent<Probe>()->onUpdate = [](Probe* self) { self->world().loadScene(1); };
  frames(1);
  EXPECT_TRUE(keeper);
  EXPECT_NE(w.find("KeeperChild"), nullptr);
  EXPECT_FALSE(local);
  EXPECT_NE(w.find("Fresh"), nullptr);
  EXPECT_EQ(w.activeSceneName(), "Second");
  EXPECT_EQ(w.loadedScenes(), std::vector<std::string>{"Second"});
  EXPECT_FALSE(w.loadScene("Nowhere"));
  EXPECT_EQ(w.activeSceneName(), "Second");
}

TEST_F(CoreTest, AsyncSceneLoadProgressIsPolledPerFrame) {
  w.registerScene("Hub", 0, [](World& w) { w.createObject("HubThing"); });
  w.registerScene("Face", 2, [](World& w) { w.createObject("Head"); });
  w.loadScene("Hub");
  w.setAsyncLoadFrames(3);

  // A routine on a kept object polls the load once per frame, as a loader would.
  GameObject* loader = w.createObject("Loader");
  w.dontDestroyOnLoad(loader);
  Probe* owner = loader->addComponent<Probe>();
  std::vector<float> seen;
  auto op = w.loadSceneAsync("Face");
  startRoutine(owner, [](std::shared_ptr<AsyncLoad> op, std::vector<float>* seen) -> Routine {
    while (!op->isDone) {
      seen->push_back(op->progress);
      co_await WaitNextFrame{};
    }
    seen->push_back(op->progress);
  }(op, &seen));
  frames(4);
  // Started outside a frame, then once per frame; the load advances at each frame's end.
  const std::vector<float> want = {0.0f, 0.0f, 0.3f, 0.6f, 1.0f};
  ASSERT_EQ(seen.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(seen[i], want[i], 1e-6) << i;
  EXPECT_NE(w.find("Head"), nullptr);
  EXPECT_EQ(w.find("HubThing"), nullptr);

  // Held at 0.9 until activation is allowed.
  auto held = w.loadSceneAsync(0);
  held->allowSceneActivation = false;
  frames(5);
  EXPECT_FLOAT_EQ(held->progress, 0.9f);
  EXPECT_FALSE(held->isDone);
  EXPECT_NE(w.find("Head"), nullptr);
  held->allowSceneActivation = true;
  frames(1);
  EXPECT_TRUE(held->isDone);
  EXPECT_NE(w.find("HubThing"), nullptr);

  auto bad = w.loadSceneAsync("Missing");
  EXPECT_TRUE(bad->failed);
  EXPECT_TRUE(bad->isDone);
}

// ---------------------------------------------------------------- input

struct Expect {
  int touches;
  TouchPhase phase0;  // phase of finger 0 when present
  bool down, held, up;
};

TEST(InputPhases, ScriptedTouchesAndPrimaryPointer) {
  using P = TouchPhase;
  struct Step {
    std::vector<TouchEvent> events;
    Expect want;
  };
  const Step steps[] = {
      {{{0, P::Began, {10, 10}}}, {1, P::Began, true, true, false}},
      {{}, {1, P::Stationary, false, true, false}},
      {{{0, P::Moved, {30, 10}}}, {1, P::Moved, false, true, false}},
      {{{0, P::Moved, {30, 10}}}, {1, P::Stationary, false, true, false}},  // same place
      {{{1, P::Began, {200, 50}}}, {2, P::Stationary, false, true, false}},
      {{{0, P::Ended, {30, 12}}}, {2, P::Ended, false, false, true}},
      // a finger left down was never pressed as the pointer: no hold, no release
      {{}, {1, P::Stationary, false, false, false}},
      {{{1, P::Ended, {200, 50}}}, {1, P::Ended, false, false, false}},
      {{}, {0, P::Began, false, false, false}},
      // a new finger while another one is left down becomes the pointer
      {{{4, P::Began, {9, 9}}}, {1, P::Began, true, true, false}},
      {{{5, P::Began, {50, 9}}}, {2, P::Stationary, false, true, false}},
      {{{4, P::Ended, {9, 9}}}, {2, P::Ended, false, false, true}},
      {{{6, P::Began, {70, 9}}}, {2, P::Stationary, true, true, false}},  // finger 5 first, 6 pointer
      {{{6, P::Ended, {70, 9}}, {5, P::Ended, {50, 9}}}, {2, P::Ended, false, false, true}},
      {{}, {0, P::Began, false, false, false}},
      // a press and release in one frame: the press now, the release next frame
      {{{0, P::Began, {5, 5}}, {0, P::Ended, {5, 5}}}, {1, P::Began, true, true, false}},
      // and a second tap at once after it is not lost
      {{{0, P::Began, {6, 6}}, {0, P::Ended, {6, 6}}}, {1, P::Ended, false, false, true}},
      {{}, {1, P::Began, true, true, false}},
      {{}, {1, P::Ended, false, false, true}},
      {{}, {0, P::Began, false, false, false}},
      {{{3, P::Began, {1, 1}}, {3, P::Canceled, {1, 1}}}, {1, P::Began, true, true, false}},
      {{}, {1, P::Canceled, false, false, true}},
  };
  Input in;
  int i = 0;
  for (const Step& s : steps) {
    in.beginFrame(s.events, {});
    SCOPED_TRACE("step " + std::to_string(i++));
    EXPECT_EQ(in.touchCount(), s.want.touches);
    if (in.touchCount() > 0) { EXPECT_EQ(in.touch(0).phase, s.want.phase0) << touchPhaseName(in.touch(0).phase); }
    EXPECT_EQ(in.pointerDown(), s.want.down);
    EXPECT_EQ(in.pointerHeld(), s.want.held);
    EXPECT_EQ(in.pointerUp(), s.want.up);
  }
}

TEST(InputPhases, PositionsDeltasAndKeys) {
  Input in;
  in.beginFrame({{0, TouchPhase::Began, {10, 20}}}, {{"R", true}});
  EXPECT_EQ(in.pointerPosition(), Vec3(10, 20, 0));
  EXPECT_TRUE(in.keyDown("R"));
  EXPECT_TRUE(in.key("R"));
  in.beginFrame({{0, TouchPhase::Moved, {15, 20}}, {0, TouchPhase::Moved, {18, 26}}}, {});
  EXPECT_EQ(in.touch(0).deltaPosition, Vec2(8, 6));  // every move of the frame adds up
  EXPECT_EQ(in.pointerPosition(), Vec3(18, 26, 0));
  EXPECT_FALSE(in.keyDown("R"));
  EXPECT_TRUE(in.key("R"));
  in.beginFrame({}, {{"R", false}});
  EXPECT_EQ(in.touch(0).deltaPosition, Vec2(0, 0));
  EXPECT_TRUE(in.keyUp("R"));
  EXPECT_FALSE(in.anyKey());
  EXPECT_EQ(in.touchById(0)->position, Vec2(18, 26));
  EXPECT_EQ(in.touchById(9), nullptr);
  TouchPhase p;
  EXPECT_TRUE(parseTouchPhase("cancelled", p));
  EXPECT_EQ(p, TouchPhase::Canceled);
  EXPECT_FALSE(parseTouchPhase("tapped", p));
}

TEST_F(CoreTest, EngineFrameReadsTouchesIntoInput) {
  engine.frame({{0, TouchPhase::Began, {100, 200}}}, {});
  EXPECT_TRUE(w.input().pointerDown());
  engine.frame({}, {});
  EXPECT_TRUE(w.input().pointerHeld());
  EXPECT_FALSE(w.input().pointerDown());
  EXPECT_EQ(w.time().frameCount, 2);
  EXPECT_FLOAT_EQ(w.time().time, 0.5f);
}

}  // namespace
}  // namespace mw
