// A camera's draw list, worked out without GL: what is culled, and the order the GPU
// gets: opaque by queue, sorting order, then front to back, the background after the
// rest; transparent by queue, order, then back to front; ties in gathering order.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "tests/support/fake_platform.h"

using namespace mw;

namespace {

// A 2 × 2 square facing the camera.
MeshPtr square() {
  auto m = std::make_shared<Mesh>();
  m->positions = {{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}};
  m->indices = {0, 1, 2, 0, 2, 3};
  return m;
}

struct Fixture {
  FakePlatform plat;
  World w{&plat};
  Camera* cam = nullptr;
  std::set<const Mesh*> undrawable;  // meshes the device could not take

  Fixture() {
    GameObject* co = w.createObject("Cam");
    co->transform().setPosition({0, 0, -10});
    cam = co->addComponent<Camera>();
  }
  MeshRenderer* add(const std::string& name, Vec3 at, int queue, int order = 0, Color c = Color(1)) {
    GameObject* o = w.createObject(name);
    o->transform().setPosition(at);
    auto mat = Material::create(ShaderKind::Unlit, c);
    mat->setRenderQueue(queue);
    auto* r = o->addComponent<MeshRenderer>(square(), mat);
    r->sortingOrder = order;
    return r;
  }
  DrawList build() {
    std::vector<Drawable*> ds;
    std::vector<ParticleSystem*> ps;
    gatherDrawables(w, ds, ps);
    Mat4 toWorld = cam->cameraToWorldMatrix();
    DrawView v{cam->projectionMatrix() * cam->worldToCameraMatrix(), Vec3(toWorld[3]),
               glm::normalize(Vec3(toWorld[2])), cam->cullingMask};
    std::map<const Mesh*, MeshBounds> bounds;
    return buildDrawList(ds, ps, v, [&](const MeshPtr& m) -> const MeshBounds* {
      if (undrawable.count(m.get())) return nullptr;
      MeshBounds& b = bounds[m.get()];
      m->bounds(b.lo, b.hi);
      return &b;
    });
  }
};

std::vector<std::string> names(const std::vector<DrawItem>& items) {
  std::vector<std::string> out;
  for (const DrawItem& it : items) out.push_back(it.owner ? it.owner->gameObject()->name() : "particles");
  return out;
}

}  // namespace

TEST(DrawList, OpaqueFrontToBackTransparentBackToFrontWithinQueueAndOrder) {
  Fixture f;
  const int O = Material::kQueueOpaque, T = Material::kQueueTransparent;
  // name, position, queue, sorting order
  f.add("far", {0, 0, 4}, O);
  f.add("near", {0, 0, 0}, O);
  f.add("nearToo", {0, 0, 0}, O);          // a tie with "near": gathering order
  f.add("earlyQueueFar", {0, 0, 6}, 1800);  // a lower queue goes first however far
  f.add("lowOrderFar", {0, 0, 8}, O, -1);   // a lower order goes first in its queue
  f.add("glassNear", {0, 0, 0}, T);
  f.add("glassFar", {0, 0, 4}, T);
  f.add("glassOnTop", {0, 0, 8}, T, 1);     // a higher order draws later, though farthest
  f.add("overlayQueue", {0, 0, -5}, 4000);  // a later queue draws after every order of 3000
  DrawList l = f.build();
  EXPECT_EQ(names(l.opaque), (std::vector<std::string>{"earlyQueueFar", "lowOrderFar", "near", "nearToo", "far"}));
  EXPECT_EQ(names(l.transparent), (std::vector<std::string>{"glassFar", "glassNear", "glassOnTop", "overlayQueue"}));
  EXPECT_NEAR(l.opaque[2].dist, 10.0f, 1e-4f);  // along the camera's forward axis
}

TEST(DrawList, CullsWhatCannotChangeAPixel) {
  Fixture f;
  const int O = Material::kQueueOpaque, T = Material::kQueueTransparent;
  f.add("visible", {0, 0, 0}, O);
  f.add("straddlesTheEdge", {10.5f, 0, 0}, O);  // half in view: kept
  f.add("aside", {100, 0, 0}, O);
  f.add("behind", {0, 0, -20}, O);
  f.add("beyondFar", {0, 0, 2000}, O);
  f.add("otherLayer", {0, 0, 0}, O)->gameObject()->setLayer(5);
  f.cam->cullingMask = ~layerBit(5);
  f.add("clearGlass", {0, 0, 0}, T, 0, Color(1, 1, 1, 0));      // blended, alpha 0
  f.add("clearButOpaque", {0, 0, 0}, O, 0, Color(1, 1, 1, 0));  // opaque: alpha is ignored
  f.add("noTriangles", {0, 0, 0}, O)->mesh->indices.clear();
  f.undrawable.insert(f.add("badMesh", {0, 0, 0}, O)->mesh.get());
  f.add("disabled", {0, 0, 0}, O)->setEnabled(false);
  f.add("inactive", {0, 0, 0}, O)->gameObject()->setActive(false);
  MeshRenderer* two = f.add("twoMaterials", {0, 0, 0}, O);
  auto glass = Material::create(ShaderKind::Unlit);
  glass->setTransparent(true);
  two->materials.push_back(glass);
  f.w.createObject("noParticlesYet")->addComponent<ParticleSystem>();
  DrawList l = f.build();
  EXPECT_EQ(names(l.opaque), (std::vector<std::string>{"visible", "straddlesTheEdge", "clearButOpaque", "twoMaterials"}));
  EXPECT_EQ(names(l.transparent), (std::vector<std::string>{"twoMaterials"}));
}

TEST(DrawList, ParticlesSortWithTheTransparentSurfaces) {
  Fixture f;
  f.add("glassNear", {0, 0, 0}, Material::kQueueTransparent);
  f.add("glassFar", {0, 0, 6}, Material::kQueueTransparent);
  GameObject* e = f.w.createObject("Emitter");
  e->transform().setPosition({0, 0, 3});
  e->addComponent<ParticleSystem>()->emit(3);
  DrawList l = f.build();
  EXPECT_EQ(names(l.transparent), (std::vector<std::string>{"glassFar", "particles", "glassNear"}));
  EXPECT_TRUE(l.opaque.empty());
}

// The background (queues below 1500) comes after the other opaque surfaces, even one
// that lies farther away, and front to back like them: what stands in front of a wall
// and a nearer picture on it spare the shading of what they hide.
TEST(DrawList, TheBackgroundComesAfterTheRestFrontToBack) {
  Fixture f;
  const int B = Material::kQueueBackground, O = Material::kQueueOpaque;
  f.add("near", {0, 0, 0}, O);
  f.add("backdropWall", {0, 0, 6}, B);
  f.add("backdropPicture", {0, 0, 5}, B);
  f.add("beyondTheWall", {0, 0, 8}, O);
  f.add("far", {0, 0, 4}, O);
  DrawList l = f.build();
  EXPECT_EQ(names(l.opaque),
            (std::vector<std::string>{"near", "far", "beyondTheWall", "backdropPicture", "backdropWall"}));
}
