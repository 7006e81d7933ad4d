// The logic cost of a frame (Engine::skipRender) of the full character scene in the
// grimace workshop while two fingers on the mouth pull a smile (spreading and pinching
// round and round) and the eyes glance about on their own: the mouth gesture and its
// masks, the eyes and their rig, the face rig, the blend shapes and every update.
#include <benchmark/benchmark.h>

#include <cmath>

#include "bench/bench_platform.h"
#include "content/scenes.h"
#include "engine/core/input.h"
#include "engine/core/world.h"
#include "engine/engine.h"
#include "engine/render/camera.h"
#include "game/core/GameManagerScript.h"
#include "game/face/NewGrimaceSystem.h"
#include "game/navigation/MenusAnimationsManager.h"

namespace mw {
namespace {

struct BenchPlatform : bench::BenchPlatform {
  BenchPlatform() { step = 1.0 / 60.0; }
};

void BM_GrimaceFrameLogicTwoFingerSmile(benchmark::State& st) {
  BenchPlatform plat;
  Engine engine(plat, EngineOptions{true, 1.0f / 60.0f});
  engine.skipRender = true;
  World& w = engine.world();
  registerAllScenes(w);
  w.loadScene("Tobrik");
  for (int i = 0; i < 120; ++i) engine.frame({}, {});
  GameManagerScript* hub = findHub(w);
  if (!hub || !hub->Sc_AnimationManager) return st.SkipWithError("no game hub in the character scene");
  hub->Sc_AnimationManager->GoToWorkShop(1);
  for (int i = 0; i < 90; ++i) engine.frame({}, {});  // the backdrop and camera settle
  GameObject* mouth = w.find("MouthCollider");
  Camera* cam = Camera::main(w);
  NewGrimaceSystem* grimace = hub->Sc_MouthSystem.get();
  if (!mouth || !cam || !grimace) return st.SkipWithError("no mouth collider, camera or grimace system");
  Vec3 s = cam->worldToScreenPoint(mouth->transform().position());
  const Vec2 centre(s.x, s.y);
  const Vec2 half(40, 0);  // the fingers start 80 px apart, side by side
  engine.frame({TouchEvent{0, TouchPhase::Began, centre - half}}, {});
  engine.frame({TouchEvent{1, TouchPhase::Began, centre + half}}, {});

  int i = 0;
  for (auto _ : st) {
    float spread = 1.0f + 0.4f * std::sin(float(i++) * 0.15f);
    engine.frame({TouchEvent{0, TouchPhase::Moved, centre - half * spread},
                  TouchEvent{1, TouchPhase::Moved, centre + half * spread}},
                 {});
  }
  st.counters["mouth_mode"] = grimace->I_MouthMode;  // 1: a smile
  GameObject* smile = hub->SmileController_base.get();
  st.counters["smile_x"] = smile ? smile->transform().localPosition().x : 0;
  GameObject* eyes = w.find("EyeTarget");
  st.counters["glance"] = eyes ? glm::length(eyes->transform().localPosition()) : 0;
}

}  // namespace
}  // namespace mw

BENCHMARK(mw::BM_GrimaceFrameLogicTwoFingerSmile)->Unit(benchmark::kMillisecond);
