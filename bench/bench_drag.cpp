// The logic cost of a frame (Engine::skipRender) of the full character scene while one
// finger drags the nose controller round a small circle: the pointer walk, the drag
// system, the face rig, the blend shapes and every component's update.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "bench/bench_platform.h"
#include "content/scenes.h"
#include "engine/core/input.h"
#include "engine/core/world.h"
#include "engine/engine.h"
#include "engine/render/camera.h"
#include "game/core/GameManagerScript.h"
#include "game/face/DragSystem.h"

namespace mw {
namespace {

// The clock moves one 60 Hz frame at every reading, as the scene's timers expect.
struct BenchPlatform : bench::BenchPlatform {
  BenchPlatform() { step = 1.0 / 60.0; }
};

void BM_CharacterFrameLogicNoseDrag(benchmark::State& st) {
  BenchPlatform plat;
  Engine engine(plat, EngineOptions{true, 1.0f / 60.0f});
  engine.skipRender = true;
  World& w = engine.world();
  registerAllScenes(w);
  w.loadScene("Tobrik");
  for (int i = 0; i < 180; ++i) engine.frame({}, {});  // the opening camera move settles

  GameManagerScript* hub = findHub(w);
  if (!hub) return st.SkipWithError("no game hub in the character scene");
  hub->SetCanModify(true);
  for (int i = 0; i < 3; ++i) engine.frame({}, {});  // the handles come up
  GameObject* nose = w.find("NoseController");
  Camera* cam = Camera::main(w);
  if (!nose || !cam) return st.SkipWithError("no NoseController or main camera");
  const Vec3 rest = nose->transform().position();
  Vec3 p = cam->worldToScreenPoint(rest);
  const Vec2 centre(p.x, p.y);
  engine.frame({TouchEvent{0, TouchPhase::Began, centre}}, {});

  const float radius = 40.0f;  // pixels, a small circle round the grab point
  int i = 0;
  for (auto _ : st) {
    float a = float(i++) * 0.2f;
    Vec2 at = centre + radius * Vec2(std::cos(a) - 1.0f, std::sin(a));
    engine.frame({TouchEvent{0, TouchPhase::Moved, at}}, {});
  }
  st.counters["objects"] = double(w.allObjects().size());
  bool dragging = false;
  for (GameObject* o : w.allObjects())
    if (auto* d = o->getComponent<DragSystem>()) dragging = dragging || d->isDragging();
  st.counters["dragging"] = dragging ? 1 : 0;
  // The nose follows the finger: how far it is from its rest point, in world units.
  st.counters["nose_moved"] = double(glm::distance(nose->transform().position(), rest));
}

}  // namespace
}  // namespace mw

BENCHMARK(mw::BM_CharacterFrameLogicNoseDrag)->Unit(benchmark::kMillisecond);
