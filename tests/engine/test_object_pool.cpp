// The object pool: a fixed set of copies made at once, handed out at a place, "none
// free" when all are out, and free again once deactivated under the pool's object.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/object_pool.h"
#include "engine/core/world.h"

namespace mw {
namespace {

// Counts its wake-ups, to see that copies sleep until they are handed out.
struct Probe : Component {
  MW_COMPONENT(Probe)
  int awakes = 0, enables = 0, disables = 0;
  void awake() override { ++awakes; }
  void onEnable() override { ++enables; }
  void onDisable() override { ++disables; }
};

struct PoolFixture : ::testing::Test {
  World w;
  GameObject* templ = nullptr;
  ObjectPool pool;
  void SetUp() override {
    Log::clear();
    GameObject* shelf = w.createObject("Templates");
    shelf->setActive(false);
    templ = w.createObject("Bubble", shelf);
    w.createObject("Shine", templ);
    templ->addComponent<Probe>();
  }
};

TEST_F(PoolFixture, MadeAtOnceInactiveUnderItsOwnObjectAndNeverShared) {
  pool.create(w, templ, "Buble", 5);
  ASSERT_EQ(pool.size(), 5);
  EXPECT_EQ(pool.freeCount(), 5);
  ASSERT_NE(pool.root(), nullptr);
  EXPECT_EQ(pool.root()->name(), "Buble");
  EXPECT_TRUE(pool.root()->activeInHierarchy());
  for (const ObjRef& r : pool.objects()) {
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->activeSelf());
    EXPECT_EQ(r->transform().parent(), &pool.root()->transform());
    EXPECT_EQ(r->transform().childCount(), 1);  // the whole template is copied
    EXPECT_EQ(r->getComponent<Probe>()->awakes, 0);  // asleep until handed out
  }
  // a second make changes nothing; a copy of the pool holds none of its objects
  pool.create(w, templ, "Other", 3);
  EXPECT_EQ(pool.size(), 5);
  EXPECT_EQ(Log::countPrefix("ObjectPool Buble: already made"), 1);
  ObjectPool copy = pool;
  EXPECT_EQ(copy.size(), 0);
  EXPECT_EQ(copy.spawn(Vec3(0), Quat(1, 0, 0, 0)), nullptr);
}

TEST_F(PoolFixture, HandsOutAtAPlaceUntilNoneIsFreeThenTakesBackWhatIsDeactivatedUnderIt) {
  pool.create(w, templ, "Buble", 3);
  GameObject* elsewhere = w.createObject("HeadParent");
  elsewhere->transform().setLocalPosition(Vec3(0, 2, 0));
  std::vector<GameObject*> out;
  for (int i = 0; i < 3; ++i) {
    Quat q = eulerDeg(Vec3(0, 30.f * float(i), 0));
    GameObject* o = pool.spawn(Vec3(float(i), 1, 2), q);
    ASSERT_NE(o, nullptr);
    EXPECT_TRUE(o->activeInHierarchy());
    EXPECT_TRUE(approxEqual(o->transform().position(), Vec3(float(i), 1, 2)));
    EXPECT_LT(glm::length(o->transform().eulerAngles() - toEulerDeg(q)), 1e-3f);
    EXPECT_EQ(o->getComponent<Probe>()->awakes, 1);
    out.push_back(o);
  }
  EXPECT_EQ(out[0] != out[1] && out[1] != out[2] && out[0] != out[2], true);
  EXPECT_EQ(pool.spawn(Vec3(0), Quat(1, 0, 0, 0)), nullptr);  // none free
  EXPECT_EQ(pool.freeCount(), 0);

  // re-parented elsewhere and deactivated there: still not free
  out[0]->transform().setParent(&elsewhere->transform(), true);
  out[0]->setActive(false);
  EXPECT_EQ(pool.spawn(Vec3(0), Quat(1, 0, 0, 0)), nullptr);
  // despawn puts it back under the pool's object, keeping its place in the world
  pool.despawn(out[0]);
  EXPECT_EQ(out[0]->transform().parent(), &pool.root()->transform());
  EXPECT_TRUE(approxEqual(out[0]->transform().position(), Vec3(0, 1, 2)));
  EXPECT_EQ(pool.freeCount(), 1);
  // under its own object, deactivated by hand: free as well
  out[1]->setActive(false);
  EXPECT_EQ(pool.freeCount(), 2);
  EXPECT_EQ(out[1]->getComponent<Probe>()->disables, 1);
  GameObject* again = pool.spawn(Vec3(5, 0, 0), Quat(1, 0, 0, 0));
  EXPECT_TRUE(again == out[0] || again == out[1]);
  EXPECT_EQ(pool.freeCount(), 1);

  // all back at once, the ones already in the pool untouched
  out[2]->transform().setParent(&elsewhere->transform(), true);
  pool.despawnAll();
  EXPECT_EQ(pool.freeCount(), 3);
  EXPECT_EQ(elsewhere->transform().childCount(), 0);
  EXPECT_EQ(pool.size(), 3);
}

TEST_F(PoolFixture, ACopyDestroyedFromOutsideIsNeverHandedOut) {
  pool.create(w, templ, "Buble", 2);
  w.destroyImmediate(pool.objects()[0].get());
  GameObject* a = pool.spawn(Vec3(0), Quat(1, 0, 0, 0));
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a, pool.objects()[1].get());
  EXPECT_EQ(pool.spawn(Vec3(0), Quat(1, 0, 0, 0)), nullptr);
  pool.despawnAll();  // skips the dead one
  EXPECT_EQ(pool.freeCount(), 1);
}

TEST_F(PoolFixture, NoTemplateMakesAnEmptyPoolThatSaysSo) {
  pool.create(w, nullptr, "Buble", 4);
  EXPECT_EQ(pool.size(), 0);
  EXPECT_EQ(pool.spawn(Vec3(0), Quat(1, 0, 0, 0)), nullptr);
  EXPECT_EQ(Log::countPrefix("ObjectPool Buble: no template"), 1);
}

}  // namespace
}  // namespace mw
