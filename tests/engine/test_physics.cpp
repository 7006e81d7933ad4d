// Ray casts (layers, masks, length, nearest, transformed shapes, mesh UVs), bodies and
// trigger-volume entry reports.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/world.h"
#include "engine/engine.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "tests/support/fake_platform.h"

using namespace mw;

namespace {

// A 2 × 2 square in the plane z = 0, centred on the origin. Its UVs follow the position, u = (x +
// 1) / 2 and v = (y + 1) / 2. Triangle 0 covers the half where x > y and triangle 1 the half where
// y > x, which the expected triangle indices below rely on.
MeshPtr quadMesh() {
  auto m = std::make_shared<Mesh>();
  m->name = "quad";
  m->positions = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
  m->uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  m->indices = {0, 1, 2, 0, 2, 3};
  return m;
}

// A UV sphere with its poles on the y axis. It has (rings + 1) × (segments + 1) vertices, because
// the last column repeats the first one's positions so that u can run up to 1 at the seam.
MeshPtr sphereMesh(int rings, int segments, float r) {
  auto m = std::make_shared<Mesh>();
  for (int i = 0; i <= rings; ++i)
    for (int j = 0; j <= segments; ++j) {
      float th = float(M_PI) * float(i) / float(rings), ph = 2 * float(M_PI) * float(j) / float(segments);
      m->positions.push_back(r * Vec3(std::sin(th) * std::cos(ph), std::cos(th), std::sin(th) * std::sin(ph)));
      m->uvs.push_back(Vec2(float(j) / float(segments), float(i) / float(rings)));
    }
  for (int i = 0; i < rings; ++i)
    for (int j = 0; j < segments; ++j) {
      // a is a vertex of ring i and b the one below it in ring i + 1, one row of segments + 1
      // vertices later. With 80 segments, i = 1 and j = 2 give a = 83 and b = 164. At the poles
      // one of the two triangles of each cell has no area, since a whole row shares one point
      // there.
      uint32_t a = uint32_t(i * (segments + 1) + j), b = a + uint32_t(segments + 1);
      m->indices.insert(m->indices.end(), {a, b, a + 1, a + 1, b, b + 1});
    }
  return m;
}

// Keeps the colliders it was told about, in order. The collider passed in is the other one of the
// pair, not the listener's own, so a test can check both who entered and how often.
struct TriggerLog : Component {
  MW_COMPONENT(TriggerLog)
  std::vector<Collider*> others;
  void onTriggerEnter(Collider* c) override { others.push_back(c); }
};

// A trigger that switches itself off at its first report, as a one-shot volume does.
struct OneShot : Component {
  MW_COMPONENT(OneShot)
  int reports = 0;
  void onTriggerEnter(Collider*) override {
    // Counted before the collider goes off, so a second report in the same step would show as 2.
    ++reports;
    gameObject()->getComponent<Collider>()->setEnabled(false);
  }
};

// Each test gets a new world. w must stay declared above ps, as members are initialised in that
// order and ps is bound to a system that belongs to w.
class PhysicsTest : public ::testing::Test {
 protected:
  World w;
  PhysicsSystem& ps = w.sys<PhysicsSystem>();

  // Adds a collider to a new root object, so the local position given is also its world position.
  // Unless a test changes them, a sphere has radius 0.5 and a box has sides of 1, and the
  // distances expected below are worked out from that.
  template <class C>
  C* make(const char* name, Vec3 pos, int layer = 0) {
    GameObject* g = w.createObject(name);
    g->transform().setLocalPosition(pos);
    g->setLayer(layer);
    return g->addComponent<C>();
  }
  static Ray along(Vec3 o, Vec3 d) { return Ray{o, d}; }
};

TEST_F(PhysicsTest, NearestOfTwoWithPointNormalAndDistance) {
  // The far sphere is created first, so a cast that simply took the first collider made would fail
  // here.
  make<SphereCollider>("far", {0, 0, 10});
  make<SphereCollider>("near", {0, 0, 5});
  RaycastHit h;
  ASSERT_TRUE(ps.raycast(along({0, 0, 0}, {0, 0, 2}), h));  // direction need not be unit
  EXPECT_EQ(h.object->name(), "near");
  // The surface of the near sphere is at 5 - 0.5 = 4.5. The direction has length 2, so a distance
  // counted in multiples of it would come out as 2.25: distances are in world units.
  EXPECT_NEAR(h.distance, 4.5f, 1e-5);
  EXPECT_NEAR(h.point.z, 4.5f, 1e-5);
  EXPECT_NEAR(h.normal.z, -1.f, 1e-5);
  EXPECT_EQ(h.collider, h.object->getComponent<Collider>());
  EXPECT_EQ(h.triangleIndex, -1);

  // All hits come back sorted by distance, again against the order of creation.
  auto all = ps.raycastAll(along({0, 0, 0}, {0, 0, 1}));
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].object->name(), "near");
  EXPECT_EQ(all[1].object->name(), "far");
}

// Both boxes lie on the same ray, with front faces at 4.5 and 7.5. A box that the mask leaves out
// must not shield the one behind it, and a mask of 0 or a negative length gives no hit.
TEST_F(PhysicsTest, LayerMaskAndLengthChooseTheHit) {
  make<BoxCollider>("onLayer3", {0, 0, 5}, 3);
  make<BoxCollider>("onLayer10", {0, 0, 8}, 10);
  struct Case {
    uint32_t mask;
    float maxDistance;
    const char* expect;  // nullptr: no hit
  } cases[] = {
      {~0u, INFINITY, "onLayer3"},
      {layerBit(3), INFINITY, "onLayer3"},
      {layerBit(10), INFINITY, "onLayer10"},
      {~layerBit(3), INFINITY, "onLayer10"},
      {layerBit(4), INFINITY, nullptr},
      {0, INFINITY, nullptr},
      {~0u, 4.4f, nullptr},         // the first face is at 4.5
      {~0u, 4.6f, "onLayer3"},
      {layerBit(10), 7.4f, nullptr},  // the second at 7.5
      {~0u, -1.f, nullptr},
  };
  for (const Case& c : cases) {
    RaycastHit h;
    bool hit = ps.raycast(along({0, 0, 0}, {0, 0, 1}), h, c.maxDistance, c.mask);
    SCOPED_TRACE(testing::Message() << "mask " << c.mask << " max " << c.maxDistance);
    ASSERT_EQ(hit, c.expect != nullptr);
    if (hit) {
      EXPECT_EQ(h.object->name(), c.expect);
    }
  }
  EXPECT_EQ(layerBit(10), 1024u);
  // Layers run from 0 to 31. Outside that range the result is an empty mask, where a plain shift
  // by 32 or by -1 would be undefined in C++.
  EXPECT_EQ(layerBit(32), 0u);
  EXPECT_EQ(layerBit(-1), 0u);
}

// The three spheres stand on one ray with the trigger in front, then near, then far, so the name
// of the hit tells which colliders the query skipped.
TEST_F(PhysicsTest, InactiveDisabledAndTriggerCollidersAreFiltered) {
  auto* nearC = make<SphereCollider>("near", {0, 0, 3});
  make<SphereCollider>("far", {0, 0, 9});
  auto* trig = make<SphereCollider>("trigger", {0, 0, 1.5f});
  trig->isTrigger = true;
  RaycastHit h;
  Ray r = along({0, 0, 0}, {0, 0, 1});
  ASSERT_TRUE(ps.raycast(r, h));
  EXPECT_EQ(h.object->name(), "trigger");  // triggers are hit by default
  ASSERT_TRUE(ps.raycast(r, h, INFINITY, ~0u, PhysicsSystem::TriggerQuery::Ignore));
  EXPECT_EQ(h.object->name(), "near");
  // The system's flag decides when the call names no trigger query. An explicit Ignore or Hit
  // overrides it in either direction, as the casts before and after this show.
  ps.queriesHitTriggers = false;
  ASSERT_TRUE(ps.raycast(r, h));
  EXPECT_EQ(h.object->name(), "near");
  ASSERT_TRUE(ps.raycast(r, h, INFINITY, ~0u, PhysicsSystem::TriggerQuery::Hit));
  EXPECT_EQ(h.object->name(), "trigger");

  // queriesHitTriggers is still false from here on. Otherwise the trigger at 1.5 would be the
  // nearest hit in each check that follows.
  nearC->setEnabled(false);
  ASSERT_TRUE(ps.raycast(r, h));
  EXPECT_EQ(h.object->name(), "far");
  nearC->setEnabled(true);
  nearC->gameObject()->setActive(false);
  ASSERT_TRUE(ps.raycast(r, h));
  EXPECT_EQ(h.object->name(), "far");
  nearC->gameObject()->setActive(true);
  ASSERT_TRUE(ps.raycast(r, h));
  EXPECT_EQ(h.object->name(), "near");
  // nearC dangles after this and must not be used again.
  w.destroyImmediate(nearC->gameObject());
  ASSERT_TRUE(ps.raycast(r, h));
  EXPECT_EQ(h.object->name(), "far");
  EXPECT_FALSE(ps.raycast(along({0, 0, 0}, {0, 0, 0}), h));  // no direction, no hit
}

TEST_F(PhysicsTest, ScaledAndRotatedShapes) {
  struct Case {
    const char* what;
    Ray ray;
    float distance;
    Vec3 normal;
  };
  // A unit box stretched 4x along x, then turned 90 degrees about y: 4 long along z.
  auto* box = make<BoxCollider>("box", {0, 0, 0});
  // The box now reaches from z = -2 to 2 and from x = -0.5 to 0.5. The ray from z = -10 therefore
  // travels 8 and the one from x = -10 travels 9.5.
  box->transform().setLocalScale({4, 1, 1});
  box->transform().setLocalEulerAngles({0, 90, 0});
  // A capsule (height 2 along y) lying along x after a turn about z, under a parent that
  // doubles everything; placed at y = 10.
  GameObject* parent = w.createObject("parent");
  parent->transform().setLocalPosition({0, 10, 0});
  parent->transform().setLocalScale({2, 2, 2});
  GameObject* capObj = w.createObject("capsule", parent);
  capObj->transform().setLocalEulerAngles({0, 0, 90});
  auto* cap = capObj->addComponent<CapsuleCollider>();
  // Doubled by the parent, the capsule is 4 long with a radius of 0.5, lying from x = -2 to 2 at y
  // = 10. A ray from x = -10 meets its end after 8, and one from y = 20 meets its side at 10.5,
  // after 9.5.
  cap->radius = 0.25f;
  // A sphere of radius 0.5 scaled unevenly: radius grows by the largest axis (3).
  auto* sph = make<SphereCollider>("sphere", {0, -10, 0});
  // The radius becomes 0.5 × 3 = 1.5 even along x, where the scale is 1, so the ray from x = 10
  // travels 8.5.
  sph->transform().setLocalScale({1, 3, 1});
  sph->center = {0, 1, 0};  // local offset scales too: world centre y = -7

  Case cases[] = {
      {"box end", along({0, 0, -10}, {0, 0, 1}), 8, {0, 0, -1}},
      {"box side", along({-10, 0, 1.9f}, {1, 0, 0}), 9.5f, {-1, 0, 0}},
      {"capsule end", along({-10, 10, 0}, {1, 0, 0}), 8, {-1, 0, 0}},
      {"capsule side", along({1, 20, 0}, {0, -1, 0}), 9.5f, {0, 1, 0}},
      {"sphere", along({10, -7, 0}, {-1, 0, 0}), 8.5f, {1, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RaycastHit h;
    ASSERT_TRUE(ps.raycast(c.ray, h));
    EXPECT_NEAR(h.distance, c.distance, 1e-4);
    EXPECT_NEAR(glm::length(h.normal - c.normal), 0, 1e-4);
    // The rays in the table have unit directions, so the point at the expected distance can be
    // compared directly.
    EXPECT_NEAR(glm::length(h.point - c.ray.at(c.distance)), 0, 1e-3);
  }
  RaycastHit h;
  // The same ray at z = 1.9 hit the box's side. This pair of 1.9 and 2.1 pins the end of the box
  // at 2.
  EXPECT_FALSE(ps.raycast(along({-10, 0, 2.1f}, {1, 0, 0}), h)) << "past the box's end";
  EXPECT_FALSE(ps.raycast(along({2.1f, 20, 0}, {0, -1, 0}), h)) << "past the capsule's end";
}

TEST_F(PhysicsTest, MeshHitGivesInterpolatedUvAndTriangle) {
  auto* mc = make<MeshCollider>("quad", {0, 0, 3});
  mc->sharedMesh = quadMesh();
  // The quad now spans -2 to 2, so u = (x + 2) / 4 and v = (y + 2) / 4. World (1, -1) gives (0.75,
  // 0.25), and -1.9 gives 0.1 / 4 = 0.025.
  mc->transform().setLocalScale({2, 2, 2});
  struct Case {
    Vec2 xy;  // world x, y of a ray along +z
    Vec2 uv;
    int triangle;
  } cases[] = {
      {{1, -1}, {0.75f, 0.25f}, 0},
      {{-1, 1}, {0.25f, 0.75f}, 1},
      {{0, 0}, {0.5f, 0.5f}, -1},  // on the shared edge: either triangle
      {{-1.9f, -1.9f}, {0.025f, 0.025f}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.xy.x << "," << c.xy.y);
    RaycastHit h;
    ASSERT_TRUE(ps.raycast(along({c.xy.x, c.xy.y, -5}, {0, 0, 1}), h));
    EXPECT_NEAR(h.distance, 8, 1e-4);
    EXPECT_NEAR(h.textureCoord.x, c.uv.x, 1e-5);
    EXPECT_NEAR(h.textureCoord.y, c.uv.y, 1e-5);
    if (c.triangle >= 0) {
      EXPECT_EQ(h.triangleIndex, c.triangle);
    }
    EXPECT_NEAR(h.normal.z, -1, 1e-5);  // faces the ray whatever the winding
  }
  RaycastHit h;
  EXPECT_FALSE(ps.raycast(along({2.1f, 0, -5}, {0, 0, 1}), h));
  // From behind: the same face, its normal turned towards the ray.
  ASSERT_TRUE(ps.raycast(along({1, -1, 10}, {0, 0, -1}), h));
  EXPECT_NEAR(h.normal.z, 1, 1e-5);

  // An edited mesh is picked up once its version moves.
  for (auto& p : mc->sharedMesh->positions) p.z = 1;
  mc->sharedMesh->version++;
  ASSERT_TRUE(ps.raycast(along({1, -1, -5}, {0, 0, 1}), h));
  // Local z = 1, scaled by 2 and moved by 3, puts the plane at z = 5, which is 10 away from the
  // start at -5.
  EXPECT_NEAR(h.distance, 10, 1e-4);
}

TEST_F(PhysicsTest, MeshSphereAgreesWithTheAnalyticSphere) {
  auto* mc = make<MeshCollider>("ball", {0, 0, 0});
  mc->sharedMesh = sphereMesh(64, 80, 1);
  // 64 rings × 80 segments × 2 make 10240 triangles.
  ASSERT_GT(mc->sharedMesh->triangleCount(), 10000);
  for (Vec3 d : {Vec3(0, 0, 1), Vec3(1, 0.3f, 0), Vec3(-0.2f, -1, 0.4f), Vec3(0.5f, 0.5f, -0.7f)}) {
    d = glm::normalize(d);
    RaycastHit h;
    ASSERT_TRUE(ps.raycast(along(-d * 5.f, d), h));
    // Each ray starts 5 from the centre, so an exact sphere of radius 1 is hit at 4. Flat
    // triangles lie slightly inside it, by about 0.001 at this resolution, which is why the
    // tolerance is wider than elsewhere.
    EXPECT_NEAR(h.distance, 4, 2e-3);
    EXPECT_GT(glm::dot(h.normal, -d), 0.99f);
  }
  RaycastHit h;
  EXPECT_FALSE(ps.raycast(along({0, 1.01f, -5}, {0, 0, 1}), h));
}

TEST_F(PhysicsTest, ForcesAndGravityIntegrate) {
  GameObject* g = w.createObject("body");
  auto* rb = g->addComponent<Rigidbody>();
  rb->useGravity = false;
  rb->mass = 2;
  rb->addForce({4, 0, 0});  // continuous: v += F/m * dt at the next step
  ps.fixedStep(0.5f);
  // 4 / 2 × 0.5 = 1. The position check that follows needs the velocity updated before the body
  // moves: 1 × 0.5 = 0.5, where the opposite order would leave it at 0 after this step.
  EXPECT_NEAR(rb->velocity.x, 1, 1e-6);
  EXPECT_NEAR(g->transform().position().x, 0.5f, 1e-6);
  ps.fixedStep(0.5f);  // the force was used up
  EXPECT_NEAR(rb->velocity.x, 1, 1e-6);
  rb->addForce({0, 2, 0}, ForceMode::Impulse);
  // An impulse changes the velocity at once, by 2 / 2 = 1, with no step in between.
  EXPECT_NEAR(rb->velocity.y, 1, 1e-6);
  // The velocity of (1, 1, 0) is left in place, so a step that ignored the kinematic flag would
  // visibly move the body.
  rb->isKinematic = true;
  Vec3 before = g->transform().position();
  ps.fixedStep(0.5f);
  EXPECT_EQ(g->transform().position(), before);
  rb->isKinematic = false;
  rb->useGravity = true;
  rb->velocity = Vec3(0);
  ps.fixedStep(0.1f);
  EXPECT_NEAR(rb->velocity.y, -0.981f, 1e-5);
}

TEST_F(PhysicsTest, FallingBodyEntersTriggerOnce) {
  auto* volume = make<BoxCollider>("volume", {0, 0, 0});
  volume->isTrigger = true;
  // The ball overlaps the volume over 0.5 + 2 × 0.1 = 0.7 units of height. It falls about 0.15 per
  // step when it arrives, so it cannot pass from above to below between two steps.
  volume->size = {2, 0.5f, 2};
  auto* volumeLog = volume->gameObject()->addComponent<TriggerLog>();
  auto* ball = make<SphereCollider>("ball", {0.5f, 3, 0});
  ball->radius = 0.1f;
  ball->gameObject()->addComponent<Rigidbody>();
  auto* ballLog = ball->gameObject()->addComponent<TriggerLog>();
  // A second, resting trigger touching the volume: triggers without a body never report.
  auto* resting = make<SphereCollider>("resting", {-1.2f, 0, 0});
  // Its edge reaches x = -0.7 while the volume starts at x = -1, so the two do overlap. A report
  // for this pair would give volumeLog a second entry.
  resting->isTrigger = true;

  int stepOfEntry = -1;
  for (int i = 0; i < 150; ++i) {
    ps.fixedStep(0.02f);
    if (stepOfEntry < 0 && !volumeLog->others.empty()) stepOfEntry = i;
  }
  ASSERT_EQ(volumeLog->others.size(), 1u);
  EXPECT_EQ(volumeLog->others[0], ball);
  ASSERT_EQ(ballLog->others.size(), 1u);
  EXPECT_EQ(ballLog->others[0], volume);
  // Fell 3 - 0.25 - 0.1 = 2.65 units: about 0.735 s under gravity, i.e. ~37 steps.
  EXPECT_GE(stepOfEntry, 34);
  EXPECT_LE(stepOfEntry, 38);
  EXPECT_LT(ball->transform().position().y, -10.f);  // bodies pass through, nothing blocks
  // The ball's pair is dropped once it has left, and the two resting triggers do not count as a
  // pair either.
  EXPECT_EQ(ps.overlappingPairCount(), 0u);
}

TEST_F(PhysicsTest, ReentryAfterLeavingOrReenablingReportsAgain) {
  auto* volume = make<SphereCollider>("volume", {0, 0, 0});
  volume->isTrigger = true;
  auto* log = volume->gameObject()->addComponent<TriggerLog>();
  auto* probe = make<SphereCollider>("probe", {5, 0, 0});
  auto* rb = probe->gameObject()->addComponent<Rigidbody>();
  rb->isKinematic = true;  // moved by code, as a finger's sphere is
  // Moves the probe and runs one step, since entries are reported during a step. Both radii are
  // 0.5, so the spheres overlap while x is below 1.
  auto at = [&](float x) {
    probe->transform().setPosition({x, 0, 0});
    ps.fixedStep(0.02f);
  };
  at(0.5f);
  at(0.2f);
  EXPECT_EQ(log->others.size(), 1u);
  at(5);
  at(0);
  EXPECT_EQ(log->others.size(), 2u);
  // The step with the collider off matters: it ends the overlap, so that switching it on again at
  // the same place counts as a new entry.
  probe->setEnabled(false);
  at(0);
  probe->setEnabled(true);
  at(0);
  EXPECT_EQ(log->others.size(), 3u);
}

// Both probes lie inside the volume from the start, so two entries fall due in the same step. The
// first report switches the volume off, and the second pair must then be dropped.
TEST_F(PhysicsTest, TriggerSwitchedOffByItsReportIgnoresLaterEntries) {
  auto* volume = make<BoxCollider>("volume", {0, 0, 0});
  volume->isTrigger = true;
  auto* shot = volume->gameObject()->addComponent<OneShot>();
  TriggerLog* logs[2];
  for (int i = 0; i < 2; ++i) {
    auto* s = make<SphereCollider>(i ? "b" : "a", {0.1f * float(i), 0, 0});
    s->gameObject()->addComponent<Rigidbody>()->isKinematic = true;
    logs[i] = s->gameObject()->addComponent<TriggerLog>();
  }
  ps.fixedStep(0.02f);
  EXPECT_EQ(shot->reports, 1);
  EXPECT_EQ(logs[0]->others.size(), 1u);  // its pair was complete: both sides hear it
  EXPECT_EQ(logs[1]->others.size(), 0u);
}

// The frame runs the physics step in its fixed-step block: a body dropped onto a trigger
// is reported there, once, whatever the frame length.
TEST(PhysicsFrameTest, FixedStepsOfTheFrameMoveBodiesAndReportTriggers) {
  FakePlatform platform;
  Engine engine(platform, EngineOptions{true, 1.0f / 30.0f});
  engine.skipRender = true;
  World& w = engine.world();
  GameObject* vol = w.createObject("volume");
  auto* box = vol->addComponent<BoxCollider>();
  box->isTrigger = true;
  box->size = {4, 0.2f, 4};
  auto* log = vol->addComponent<TriggerLog>();
  GameObject* ball = w.createObject("ball");
  ball->transform().setPosition({0, 1, 0});
  ball->addComponent<SphereCollider>()->radius = 0.1f;
  ball->addComponent<Rigidbody>();
  for (int i = 0; i < 60; ++i) engine.frame({}, {});
  // The ball needs to fall 1 - 0.1 - 0.1 = 0.8 before it touches the volume, well within the 60
  // frames.
  EXPECT_EQ(log->others.size(), 1u);
  // 2 s of frames at 0.02 s fixed steps: 100 steps of gravity.
  EXPECT_NEAR(ball->getComponent<Rigidbody>()->velocity.y, -9.81f * 100 * 0.02f, 0.2f);
}

}  // namespace
