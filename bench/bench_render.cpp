// Renderer costs on the headless GL ES context: texture region uploads (the painter's
// stamps), drawing a 20,000-triangle lit mesh at 1080 × 1920, and CPU deformation of a
// head-sized skinned mesh. Compare with tools/bench-floor.sh, the bare-GL floor.
#include <GLES3/gl3.h>
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>

#include "bench/bench_platform.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/render/texture.h"

namespace mw {
namespace {

using bench::BenchPlatform;
using bench::glContext;
using bench::finishFrame;
using bench::kH;
using bench::kW;

// A unit sphere of rows × cols quads (2 triangles each), outward normals, clockwise fronts.
MeshPtr sphere(int rows, int cols) {
  // The grid has (rows + 1) × (cols + 1) vertices because the last column repeats the first one's
  // positions with u = 1 instead of 0, which lets a texture wrap cleanly. 100 × 100 gives 10,201
  // vertices and 20,000 triangles.
  auto m = std::make_shared<Mesh>();
  m->name = "sphere";
  for (int i = 0; i <= rows; ++i)
    for (int j = 0; j <= cols; ++j) {
      float th = float(M_PI) * float(i) / float(rows), ph = 2.0f * float(M_PI) * float(j) / float(cols);
      m->positions.push_back({std::sin(th) * std::cos(ph), std::cos(th), std::sin(th) * std::sin(ph)});
      m->uvs.push_back({float(j) / float(cols), float(i) / float(rows)});
    }
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < cols; ++j) {
      // a and b are the same column on neighbouring rows. With cols = 100, the quad at i = 1, j =
      // 0 has a = 101 and b = 202, so its triangles are 101, 202, 102 and 102, 202, 203.
      uint32_t a = uint32_t(i * (cols + 1) + j), b = a + uint32_t(cols + 1);
      m->indices.insert(m->indices.end(), {a, b, a + 1, a + 1, b, b + 1});
    }
  m->recalculateNormals();
  // Wind so that the computed normals point outwards.
  if (glm::dot(m->normals[size_t(cols + 2)], m->positions[size_t(cols + 2)]) < 0) {
    // The vertex tested is row 1, column 1, just off the pole. On a unit sphere a position is also
    // its outward direction, so a negative dot product means the normals point inwards. Swapping
    // two indices turns each triangle over, after which the normals have to be computed again.
    for (size_t k = 0; k + 2 < m->indices.size(); k += 3) std::swap(m->indices[k + 1], m->indices[k + 2]);
    m->recalculateNormals();
  }
  return m;
}

// The world keeps a pointer to plat, so plat is declared first and destroyed last.
struct Scene {
  BenchPlatform plat;
  std::unique_ptr<World> world;
  Camera* cam = nullptr;
  explicit Scene(bool gl) {
    plat.gl = gl;
    world = std::make_unique<World>(&plat);
    GameObject* co = world->createObject("Cam");
    co->transform().setPosition({0, 0, -3.2f});
    cam = co->addComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color(0.5f, 0.7f, 0.9f, 1);
  }
};

void BM_TextureRegionUpload(benchmark::State& st) {
  if (!glContext()) return st.SkipWithError("no GL ES context");
  Scene s(true);
  s.world->sys<Renderer>();  // marks the context usable
  auto tex = Texture::create(1024, 1024);
  // Called once before the loop, so the work of a texture's first use stays out of the timing.
  tex->glId();
  int r = int(st.range(0));
  uint8_t v = 0;
  for (auto _ : st) {
    tex->pixels().at(0, 0)[0] = ++v;
    tex->markDirty(100, 100, r, r);
    benchmark::DoNotOptimize(tex->glId());
    // Waits until the GL commands are complete; otherwise the loop could time little more than
    // queuing them.
    glFinish();
  }
  // Four bytes per pixel: a region of side 256 counts as 262,144 bytes per iteration.
  st.SetBytesProcessed(int64_t(st.iterations()) * int64_t(r) * r * 4);
  st.counters["region_px"] = double(r);
}
// The region starts at (100, 100), so 924 is the largest side that fits the 1024 texture.
BENCHMARK(BM_TextureRegionUpload)->Arg(64)->Arg(256)->Arg(924)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_DrawLitMesh1080x1920(benchmark::State& st) {
  if (!glContext()) return st.SkipWithError("no GL ES context");
  Scene s(true);
  auto* mr = s.world->createObject("Head")->addComponent<MeshRenderer>(
      sphere(100, 100),
      Material::create(st.range(0) ? ShaderKind::Unlit : ShaderKind::Toon, Color(0.9f, 0.6f, 0.4f, 1)));
  Renderer& r = s.world->sys<Renderer>();
  float a = 0;
  // One untimed frame takes the first-use costs before the loop starts.
  r.renderFrame();
  finishFrame();
  for (auto _ : st) {
    mr->transform().setLocalEulerAngles({0, a += 0.6f, 0});
    r.renderFrame();
    finishFrame();
  }
  st.counters["triangles"] = r.triangles();
  st.SetLabel(st.range(0) ? "unlit" : "toon");
  st.counters["fps"] = benchmark::Counter(double(st.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DrawLitMesh1080x1920)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// A head-sized skinned mesh: 20,000 triangles, 20 bones, 4 blend shapes.
struct SkinnedHead {
  std::vector<GameObject*> bones;
  SkinnedMeshRenderer* smr = nullptr;
  explicit SkinnedHead(World& w) {
    GameObject* head = w.createObject("Head");
    auto mesh = sphere(100, 100);
    size_t n = mesh->positions.size();
    for (int b = 0; b < 20; ++b) {
      GameObject* bone = w.createObject("Bone" + std::to_string(b), head);
      bone->transform().setLocalPosition({std::cos(float(b)), float(b) / 10.0f - 1.0f, std::sin(float(b))});
      // The bind pose takes a point from the head's space into the bone's, so it must be computed
      // after the bone is placed. Bones that have not moved since then leave the mesh in its
      // original shape.
      mesh->bindPoses.push_back(bone->transform().worldToLocal() * head->transform().localToWorld());
      bones.push_back(bone);
    }
    for (size_t i = 0; i < n; ++i) {
      // Bones are picked by vertex number, not by distance: vertex 150 gets bones 10 and 1. Both
      // picks can be the same bone, as for vertex 0, and the weights still add up to 1.
      int b0 = int(i % 20), b1 = int((i / 7) % 20);
      mesh->boneIndices.push_back({b0, b1, 0, 0});
      mesh->boneWeights.push_back({0.7f, 0.3f, 0, 0});
    }
    for (int k = 0; k < 4; ++k) {
      BlendShape bs{"Shape" + std::to_string(k), {}, {}};
      bs.dPos.resize(n);
      // Each shape pushes vertices out along their normals, only where the chosen coordinate is
      // positive: 0.5 there gives an offset of 0.05. Shapes 0 and 3 both use x, since 3 % 3 is 0.
      for (size_t i = 0; i < n; ++i)
        bs.dPos[i] = mesh->normals[i] * (0.1f * std::max(0.0f, mesh->positions[i][k % 3]));
      mesh->blendShapes.push_back(std::move(bs));
    }
    smr = head->addComponent<SkinnedMeshRenderer>();
    smr->sharedMesh = mesh;
    smr->materials.push_back(Material::create(ShaderKind::Toon, Color(0.9f, 0.6f, 0.4f, 1)));
    // Same order as bindPoses, because boneIndices index both lists.
    for (auto* b : bones) smr->bones.push_back(Ref<GameObject>(b));
  }
  void animate(float t) {
    bones[3]->transform().setLocalEulerAngles({0, 0, 5.0f * std::sin(t * 0.1f)});
    // One shape's weight changes per call and the others keep their last value: t = 15 sets shape
    // 3 to 5. t must not be negative, or the shape index would be too.
    smr->setBlendShapeWeight(int(t) % 4, std::fmod(t * 7.0f, 100.0f));
  }
};

void BM_SkinnedHeadBakeCpu(benchmark::State& st) {
  Scene s(false);
  SkinnedHead h(*s.world);
  float t = 0;
  for (auto _ : st) {
    h.animate(t += 1.0f);
    benchmark::DoNotOptimize(h.smr->bakedMesh()->positions[0]);
  }
  st.counters["vertices"] = double(h.smr->sharedMesh->positions.size());
}
BENCHMARK(BM_SkinnedHeadBakeCpu)->Unit(benchmark::kMillisecond);

void BM_SkinnedHeadFrame1080x1920(benchmark::State& st) {
  if (!glContext()) return st.SkipWithError("no GL ES context");
  Scene s(true);
  SkinnedHead h(*s.world);
  Renderer& r = s.world->sys<Renderer>();
  float t = 0;
  for (auto _ : st) {
    h.animate(t += 1.0f);
    r.renderFrame();
    finishFrame();
  }
  st.counters["fps"] = benchmark::Counter(double(st.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SkinnedHeadFrame1080x1920)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace
}  // namespace mw
