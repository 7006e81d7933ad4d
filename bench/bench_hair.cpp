// The hair workshop with its bubbles: the frame in which a squeeze puts the cap on the
// hair (with the heap allocations of the spawn path counted), a frame of the workshop
// with the cap on (logic alone and the whole drawn frame, to set beside the GL floor of
// tools/bench-floor.sh), a fast finger rubbing bubbles off, and a frame with the shower
// held over the cap (logic alone and drawn).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>

#include <GLES3/gl3.h>

#include "bench/alloc_count.h"
#include "bench/bench_platform.h"
#include "content/scenes.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/engine.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_batch.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/ui/ui_camera.h"
#include "game/core/GameManagerScript.h"
#include "game/face/EyeControllerScript.h"
#include "game/makeup_hair/BubbleScript.h"
#include "game/makeup_hair/HairSystemScript.h"
#include "game/navigation/MenusAnimationsManager.h"


namespace mw {
namespace {

struct BenchPlatform : bench::BenchPlatform {
  BenchPlatform() { step = 1.0 / 60.0; }
};
using bench::glContext;
using bench::kH;
using bench::kW;

// The character scene in the hair workshop, its eyes held still.
struct HairRoom {
  BenchPlatform plat;
  std::unique_ptr<Engine> engine;
  World* w = nullptr;
  HairSystemScript* hair = nullptr;
  MenusAnimationsManager* nav = nullptr;
  explicit HairRoom(bool gl, int zones) {
    plat.gl = gl;
    Random::seed(3);
    engine = std::make_unique<Engine>(plat, EngineOptions{true, 1.0f / 60.0f});
    engine->skipRender = !gl;
    w = &engine->world();
    registerAllScenes(*w);
    w->loadScene("Tobrik");
    frames(3);
    GameManagerScript* hub = findHub(*w);
    hair = hub ? hub->Sc_HairSystem.get() : nullptr;
    nav = w->findComponent<MenusAnimationsManager>();
    if (!hair || !nav) return;
    if (auto* eyes = hub->Sc_EyeController.get()) eyes->setEnabled(false);  // no blink mid-measure
    if (zones < int(hair->Zones.size())) hair->Zones.resize(size_t(zones));
    nav->GoToWorkShop(2);
    frames(60);
  }
  bool ok() const { return hair && nav; }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine->frame({}, {});
  }
  int onHair() const {
    int n = 0;
    for (Transform* t : hair->HeadParent->transform().children()) n += t->gameObject()->getComponent<BubbleScript>() != nullptr;
    return n;
  }
};

// The frame of a squeeze: SpawnBubles as the bottle calls it, then that frame. The
// allocations are counted for the first bubble-by-bubble part and for the whole.
void BM_SqueezeFrame(benchmark::State& st) {
  HairRoom r(false, int(st.range(0)));
  if (!r.ok()) return st.SkipWithError("no hair system in the character scene");
  // one squeeze first: vectors that keep their room after it have reached their size
  r.hair->SpawnBubles("pink");
  r.frames(90);
  double allocSqueeze = 0, allocFrame = 0, bubbles = 0, logicMs = 0;
  long n = 0;
  for (auto _ : st) {
    st.PauseTiming();
    r.hair->DestroyBubbles();
    r.frames(2);
    st.ResumeTiming();
    long a0 = gAllocations.load();
    r.hair->SpawnBubles(n % 2 ? "blue" : "ginger");
    long a1 = gAllocations.load();
    r.engine->frame({}, {});
    long a2 = gAllocations.load();
    st.PauseTiming();
    allocSqueeze += double(a1 - a0);
    allocFrame += double(a2 - a1);
    bubbles += r.onHair();
    logicMs += r.engine->profile().total();
    ++n;
    st.ResumeTiming();
  }
  st.counters["bubbles"] = bubbles / double(n);
  st.counters["allocs_squeeze"] = allocSqueeze / double(n);
  st.counters["allocs_frame"] = allocFrame / double(n);
  st.counters["frame_ms"] = logicMs / double(n);
}

// The bubble-by-bubble part alone: the cap made again from a settled pool (no routine,
// no spray), to show what one bubble costs in allocations.
void BM_BubbleSpawnPath(benchmark::State& st) {
  HairRoom r(false, 4);
  if (!r.ok()) return st.SkipWithError("no hair system in the character scene");
  r.hair->SpawnBubles("pink");
  r.frames(90);
  double allocs = 0;
  long n = 0;
  GameObject* zone = r.hair->Zones[0].get();
  for (auto _ : st) {
    st.PauseTiming();
    r.hair->DestroyBubbles();
    r.frames(1);
    st.ResumeTiming();
    long a0 = gAllocations.load();
    for (int i = 0; i < 52; ++i) {
      GameObject* b = r.hair->objectPool.spawn(zone->transform().position(), Quat(1, 0, 0, 0));
      if (!b) break;
    }
    allocs += double(gAllocations.load() - a0);
    ++n;
  }
  st.counters["allocs_per_52_pool_spawns"] = allocs / double(n);
}

// A frame of the hair workshop with the cap on: logic alone (Arg 0) or drawn (Arg 1).
void BM_HairWorkshopFrame(benchmark::State& st) {
  const bool gl = st.range(0) == 1;
  if (gl && !glContext()) return st.SkipWithError("no GL ES context");
  HairRoom r(gl, 4);
  if (!r.ok()) return st.SkipWithError("no hair system in the character scene");
  Renderer* ren = gl ? &r.w->sys<Renderer>() : nullptr;
  int drawsWithout = 0;
  if (ren) {
    r.frames(2);
    drawsWithout = ren->drawCalls();
  }
  r.hair->SpawnBubles("purple");
  r.frames(90);
  double logic = 0;
  long n = 0;
  for (auto _ : st) {
    r.engine->frame({}, {});
    if (gl) {
      bench::finishFrame();
    }
    const FrameProfile& p = r.engine->profile();
    logic += p.total() - p.ms[FrameProfile::Render];
    ++n;
  }
  st.counters["bubbles"] = r.onHair();
  st.counters["logic_ms"] = logic / double(n);
  if (ren) {
    st.counters["draw_calls"] = ren->drawCalls();
    st.counters["draw_calls_no_bubbles"] = drawsWithout;
  }
  st.SetLabel(gl ? "drawn" : "logic");
}

// A finger sweeping fast across the hair: back and forth over the cap's screen box in
// rows, about 100 pixels a frame, a new cap whenever it is clean. Counts the bubbles
// popped per second of play.
void BM_FastFingerPopping(benchmark::State& st) {
  HairRoom r(false, 4);
  if (!r.ok()) return st.SkipWithError("no hair system in the character scene");
  Camera* cam = Camera::main(*r.w);
  r.hair->SpawnBubles("pink");
  r.frames(70);
  Vec2 lo(1e9f), hi(-1e9f);
  for (Transform* t : r.hair->HeadParent->transform().children())
    if (t->gameObject()->getComponent<BubbleScript>()) {
      Vec3 p = cam->worldToScreenPoint(t->gameObject()->transform().position());
      lo = glm::min(lo, Vec2(p.x, p.y));
      hi = glm::max(hi, Vec2(p.x, p.y));
    }
  const int across = std::max(2, int((hi.x - lo.x) / 100.f));
  const int rows = 5;
  auto fingerAt = [&](long f) {
    long row = (f / across) % rows;
    float t = float(f % across) / float(across - 1);
    if (row % 2) t = 1 - t;
    return Vec2(lo.x + (hi.x - lo.x) * t, lo.y + (hi.y - lo.y) * float(row) / float(rows - 1));
  };
  r.engine->frame({TouchEvent{0, TouchPhase::Began, fingerAt(0)}}, {});
  auto touchable = [&r] {
    int n = 0;
    for (Transform* tr : r.hair->HeadParent->transform().children())
      if (auto* b = tr->gameObject()->getComponent<BubbleScript>()) n += b->ThisCollider->enabled();
    return n;
  };
  long frame = 1, popped = 0;
  for (auto _ : st) {
    int before = touchable();
    r.engine->frame({TouchEvent{0, TouchPhase::Moved, fingerAt(frame)}}, {});
    popped += before - touchable();
    ++frame;
    if (r.onHair() == 0) {
      st.PauseTiming();
      r.hair->SpawnBubles(frame % 2 ? "blue" : "pink");
      st.ResumeTiming();
    }
  }
  st.counters["popped_per_s"] = double(popped) / (double(frame) / 60.0);
  st.counters["px_per_frame"] = double((hi.x - lo.x) / float(across - 1));
}

// A frame of the hair workshop with the shower held over the 52 bubbles of a four-zone
// cap: the finger sweeps up and down the shower's band, the water sprays, a wash sphere
// goes every fourth frame and rinses, timed after a second of holding (the spray and the
// spheres at their full count); a new cap comes whenever the hair is clean (outside
// the timing). Logic alone (Arg 0) or drawn (Arg 1), with the bubbles on the hair, the
// live wash spheres and the water drops on average.
void BM_ShowerOverBubbles(benchmark::State& st) {
  const bool gl = st.range(0) == 1;
  if (gl && !glContext()) return st.SkipWithError("no GL ES context");
  HairRoom r(gl, 4);
  if (!r.ok()) return st.SkipWithError("no hair system in the character scene");
  GameManagerScript* hub = findHub(*r.w);
  if (!r.nav->T_ShowerReference || !hub) return st.SkipWithError("no shower in the character scene");
  r.hair->SpawnBubles("blue");
  r.frames(70);
  Vec2 grab = ui::worldToScreen(hub->UICamera.get(), r.nav->T_ShowerReference->transform().position());
  const float lo = float(kH) * r.nav->ShowerMinHeight, hi = float(kH) * r.nav->ShowerMaxHeight;
  r.engine->frame({TouchEvent{0, TouchPhase::Began, grab}}, {});
  if (!r.nav->showerStarted()) return st.SkipWithError("the shower was not grabbed");
  auto sweep = [&](long k) {
    float phase = float(k % 180) / 180.f;
    return Vec2(grab.x - 80, lo + (hi - lo) * std::fabs(phase * 2 - 1));
  };
  // a second of holding first: the spray and the spheres at their full count
  for (long k = 0; k < 60; ++k) r.engine->frame({TouchEvent{0, TouchPhase::Moved, sweep(k)}}, {});
  double logic = 0, bubbles = 0, spheres = 0, drops = 0;
  long n = 0;
  for (auto _ : st) {
    Vec2 at = sweep(60 + n);
    r.engine->frame({TouchEvent{0, TouchPhase::Moved, at}}, {});
    if (gl) {
      bench::finishFrame();
    }
    const FrameProfile& p = r.engine->profile();
    logic += p.total() - p.ms[FrameProfile::Render];
    st.PauseTiming();
    int on = r.onHair();
    bubbles += on;
    spheres += r.nav->washSphereCount();
    for (const Ref<ParticleSystem>& fx : r.nav->List_Ps_ShowerFxs)
      if (fx) drops += fx->particleCount();
    ++n;
    if (on == 0) r.hair->SpawnBubles(n % 2 ? "pink" : "blue");
    st.ResumeTiming();
  }
  st.counters["logic_ms"] = logic / double(n);
  st.counters["bubbles_avg"] = bubbles / double(n);
  st.counters["spheres_avg"] = spheres / double(n);
  st.counters["drops_avg"] = drops / double(n);
  st.SetLabel(gl ? "drawn" : "logic");
}

}  // namespace
}  // namespace mw

BENCHMARK(mw::BM_SqueezeFrame)->Arg(4)->Arg(5)->Unit(benchmark::kMillisecond);
BENCHMARK(mw::BM_BubbleSpawnPath)->Unit(benchmark::kMicrosecond);
BENCHMARK(mw::BM_HairWorkshopFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(mw::BM_FastFingerPopping)->Unit(benchmark::kMillisecond);
BENCHMARK(mw::BM_ShowerOverBubbles)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
