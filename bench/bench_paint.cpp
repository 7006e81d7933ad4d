// Makeup painting: the frame of a fast stroke (a 70-pixel jump each frame with the big
// brush, so four prints as the curve rule gives, their rays and the upload of the changed
// rectangle), the same finger held still for comparison, the print and upload work alone, CleanPaint with
// the upload of the whole picture, and the paint texture's memory per character.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include <GLES3/gl3.h>

#include "bench/bench_platform.h"
#include "content/scenes.h"
#include "engine/anim/animator.h"
#include "engine/core/world.h"
#include "engine/engine.h"
#include "engine/physics/physics_system.h"
#include "engine/render/camera.h"
#include "engine/render/paint_surface.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "game/core/GameManagerScript.h"
#include "game/face/EyeControllerScript.h"
#include "game/makeup_hair/ChooseBrush.h"
#include "game/makeup_hair/TexturePainter.h"

namespace mw {
namespace {

struct BenchPlatform : bench::BenchPlatform {
  BenchPlatform() { step = 1.0 / 60.0; }
};
using bench::glContext;

// The character scene in the makeup workshop with the big brush in hand, the head still.
struct MakeupRoom {
  BenchPlatform plat;
  std::unique_ptr<Engine> engine;
  World* w = nullptr;
  TexturePainter* painter = nullptr;
  ChooseBrush* brush = nullptr;
  PaintSurface* head = nullptr;
  Vec2 cheek{0};
  MakeupRoom(bool gl, const std::string& character = "Tobrik") {
    plat.gl = gl;
    engine = std::make_unique<Engine>(plat, EngineOptions{true, 1.0f / 60.0f});
    engine->skipRender = !gl;
    w = &engine->world();
    registerAllScenes(*w);
    w->loadScene(character);
    frames(60);
    GameManagerScript* hub = findHub(*w);
    if (!hub) return;
    painter = hub->PainterManager.get();
    brush = hub->BrushManager ? hub->BrushManager->getComponent<ChooseBrush>() : nullptr;
    GameObject* h = w->findIncludingInactive("HeadMesh");
    head = h ? h->getComponent<PaintSurface>() : nullptr;
    if (Animator* a = hub->Tobrik_anim.get()) a->setEnabled(false);
    if (auto* eyes = hub->Sc_EyeController.get()) eyes->setEnabled(false);
    if (brush) brush->SetBrush("big");
    frames(2);
    if (Camera* cam = Camera::main(*w)) {
      Vec3 c = cam->worldToScreenPoint(h->transform().position());
      cheek = Vec2(c.x, c.y) + Vec2(-0.16f, -0.15f) * float(bench::kW);
    }
  }
  bool ok() const { return painter && brush && head; }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine->frame({}, {});
  }
  void finger(TouchPhase ph, Vec2 at) { engine->frame({TouchEvent{0, ph, at}}, {}); }
};

void present() {
  SDL_GL_SwapWindow(bench::benchWindow());
  unsigned char px[4];
  glReadPixels(bench::kW / 2, bench::kH / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
  benchmark::DoNotOptimize(px[0]);
}

// Arg 1: the finger jumps 70 px each frame, back and forth across the cheek; Arg 0: the
// finger rests on the cheek (one print a frame). Drawn frames; the update block holds
// the stroke step (rays and prints), the render block the upload.
void BM_StrokeFrame(benchmark::State& st) {
  const bool moving = st.range(0) == 1;
  if (!glContext()) return st.SkipWithError("no GL ES context");
  MakeupRoom r(true);
  if (!r.ok()) return st.SkipWithError("no makeup in the character scene");
  r.finger(TouchPhase::Began, r.cheek);
  r.finger(TouchPhase::Moved, r.cheek + Vec2(70, 0));
  double update = 0, render = 0, stamps = 0;
  long n = 0;
  for (auto _ : st) {
    Vec2 at = r.cheek + Vec2(moving ? float(n % 2 ? 70 : 0) : 0.f, 0);
    r.finger(moving ? TouchPhase::Moved : TouchPhase::Stationary, at);
    present();
    const FrameProfile& p = r.engine->profile();
    update += p.ms[FrameProfile::Update];
    render += p.ms[FrameProfile::Render];
    stamps += r.painter->stampsThisFrame();
    ++n;
  }
  st.counters["stamps"] = stamps / double(n);
  st.counters["update_ms"] = update / double(n);
  st.counters["render_ms"] = render / double(n);
  st.SetLabel(moving ? "70 px jumps, big brush" : "finger resting");
}

// The painting work of a fast frame alone, twice over: eight rays, eight big prints (each
// joined to the one before, as in a stroke) and the upload of their rectangle.
void BM_FastStrokePaintWork(benchmark::State& st) {
  if (!glContext()) return st.SkipWithError("no GL ES context");
  MakeupRoom r(true);
  if (!r.ok()) return st.SkipWithError("no makeup in the character scene");
  Camera* cam = Camera::main(*r.w);
  PhysicsSystem& physics = r.w->sys<PhysicsSystem>();
  Texture* tex = r.head->paintTexture();
  tex->glId();
  long n = 0;
  for (auto _ : st) {
    float dx = n % 2 ? -70.f : 70.f;
    Vec2 a = r.cheek + Vec2(n % 2 ? 70.f : 0.f, 0);
    Vec2 prev;
    bool joined = false;
    for (int i = 0; i < 8; ++i) {
      Vec2 q = a + Vec2(dx * float(i) / 7.f, 0);
      RaycastHit hit;
      if (physics.raycast(cam->screenPointToRay(Vec3(q, 0)), hit, 100, r.painter->PaintLayer)) {
        r.head->stamp(hit, Color(0.2f, 0.4f, 0.9f, 1), 0.03f, joined ? &prev : nullptr);
        prev = hit.textureCoord;
        joined = true;
      }
    }
    benchmark::DoNotOptimize(tex->glId());
    glFinish();
    ++n;
  }
}

// CleanPaint on a painted face, with the upload of the whole picture it causes.
void BM_CleanPaint(benchmark::State& st) {
  if (!glContext()) return st.SkipWithError("no GL ES context");
  MakeupRoom r(true);
  if (!r.ok()) return st.SkipWithError("no makeup in the character scene");
  Texture* tex = r.head->paintTexture();
  for (auto _ : st) {
    r.painter->CleanPaint();
    benchmark::DoNotOptimize(tex->glId());
    glFinish();
  }
  st.counters["texture_px"] = double(tex->width()) * double(tex->height());
}

// What the paint costs in memory, per character: the paint texture in CPU memory, and
// once more on the GPU.
void BM_PaintMemoryPerCharacter(benchmark::State& st) {
  const char* keys[] = {"Tobrik", "Zefi", "Brambolt", "Wynsa", "Orlek", "Quimel"};
  double total = 0;
  for (auto _ : st) {
    for (const char* k : keys) {
      MakeupRoom r(false, k);
      size_t bytes = 0;
      for (GameObject* o : r.w->allObjects())
        if (auto* s = o->getComponent<PaintSurface>()) bytes += s->paintBytes();
      st.counters[std::string(k) + "_KiB"] = double(bytes) / 1024.0;
      total = double(bytes);
    }
  }
  st.counters["cpu_plus_gpu_KiB"] = 2 * total / 1024.0;
}

}  // namespace
}  // namespace mw

BENCHMARK(mw::BM_StrokeFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(mw::BM_FastStrokePaintWork)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(mw::BM_CleanPaint)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(mw::BM_PaintMemoryPerCharacter)->Iterations(1)->Unit(benchmark::kMillisecond);
