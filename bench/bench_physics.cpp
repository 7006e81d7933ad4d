// Ray casts against a ten-thousand-triangle sphere mesh (the size of a head) and
// against a scene of simple colliders; the hierarchy build is measured apart.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/core/world.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/sphere_collider.h"

using namespace mw;

namespace {

// Each ring repeats its first column at j = segments, so that u can reach 1 at the seam. The mesh
// has (rings + 1) * (segments + 1) vertices, and both counts must be above zero as they are
// divisors.
MeshPtr sphereMesh(int rings, int segments) {
  auto m = std::make_shared<Mesh>();
  for (int i = 0; i <= rings; ++i)
    for (int j = 0; j <= segments; ++j) {
      float th = float(M_PI) * float(i) / float(rings), ph = 2 * float(M_PI) * float(j) / float(segments);
      m->positions.push_back(Vec3(std::sin(th) * std::cos(ph), std::cos(th), std::sin(th) * std::sin(ph)));
      m->uvs.push_back(Vec2(float(j) / float(segments), float(i) / float(rings)));
    }
  for (int i = 0; i < rings; ++i)
    for (int j = 0; j < segments; ++j) {
      // b lies one ring below a: with 100 segments a row holds 101 vertices, so a = 0 gives b =
      // 101.
      uint32_t a = uint32_t(i * (segments + 1) + j), b = a + uint32_t(segments + 1);
      m->indices.insert(m->indices.end(), {a, b, a + 1, a + 1, b, b + 1});
    }
  return m;
}

// 50 x 100 quads: 10,000 triangles.
MeshPtr headSizedSphere() { return sphereMesh(50, 100); }

void BM_RaycastMesh10k(benchmark::State& st) {
  World w;
  auto& ps = w.sys<PhysicsSystem>();
  auto* mc = w.createObject("head")->addComponent<MeshCollider>();
  mc->sharedMesh = headSizedSphere();
  mc->transform().setLocalScale({1.5f, 1.5f, 1.5f});
  // Asked for once the mesh is set and before the loop, to keep the hierarchy's build out of the
  // ray timing.
  mc->bvh();
  // Rays from a camera 5 units away through a grid over the sphere (hits and misses).
  std::vector<Ray> rays;
  // Slopes run from -0.31 to 0.31 on each axis. The scaled sphere's edge is at about 0.314, so the
  // corner rays (about 0.44) miss.
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x)
      rays.push_back(Ray{{0, 0, -5}, glm::normalize(Vec3((x - 15.5f) * 0.02f, (y - 15.5f) * 0.02f, 1))});
  size_t i = 0, hits = 0;
  for (auto _ : st) {
    RaycastHit h;
    // The 1024 rays are taken in turn, so hitRate covers the grid evenly only over many
    // iterations.
    hits += ps.raycast(rays[i++ % rays.size()], h);
    benchmark::DoNotOptimize(h);
  }
  st.counters["triangles"] = mc->sharedMesh->triangleCount();
  st.counters["hitRate"] = double(hits) / double(st.iterations());
}
BENCHMARK(BM_RaycastMesh10k);

void BM_BuildBvh10k(benchmark::State& st) {
  MeshPtr m = headSizedSphere();
  for (auto _ : st) {
    // A new hierarchy each time, so every pass builds from nothing; its destruction is timed too.
    MeshBvh b;
    b.build(*m);
    benchmark::DoNotOptimize(b);
  }
}
BENCHMARK(BM_BuildBvh10k)->Unit(benchmark::kMicrosecond);

void BM_RaycastSpheres100(benchmark::State& st) {
  World w;
  auto& ps = w.sys<PhysicsSystem>();
  for (int i = 0; i < 100; ++i) {
    auto* s = w.createObject("s")->addComponent<SphereCollider>();
    // Centres stand 1 apart with radius 0.3, so no two spheres overlap.
    s->transform().setLocalPosition({float(i % 10) - 4.5f, float(i / 10) - 4.5f, 10});
    s->radius = 0.3f;
  }
  for (auto _ : st) {
    RaycastHit h;
    // This ray meets only sphere 55, centred at (0.5, 0.5, 10).
    benchmark::DoNotOptimize(ps.raycast(Ray{{0.5f, 0.5f, 0}, {0, 0, 1}}, h));
  }
}
BENCHMARK(BM_RaycastSpheres100);

}  // namespace
