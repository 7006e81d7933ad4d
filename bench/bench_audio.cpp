// Mixing cost: one second of stereo output with 16 looping voices of the game's bank,
// pulled in device-sized blocks. The "realtime_x" counter is how many times faster
// than real time the mix runs (1 s of audio / the time it took).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/audio/sound_emitter.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

using namespace mw;

namespace {

struct Rig {
  std::unique_ptr<World> world;
  AudioSystem* audio = nullptr;
  explicit Rig(int voices) {
    Log::setEcho(nullptr);
    world = std::make_unique<World>(nullptr);
    audio = &world->sys<AudioSystem>();
    audio->loadBank(std::string(MW_SOURCE_DIR) + "/assets/sounds/bank.json");
    std::vector<std::string> loops;
    for (const std::string& n : audio->bank().names())
      if (audio->bank().find(n)->loop) loops.push_back(n);
    for (int i = 0; i < voices; ++i) {
      auto* e = world->createObject("V" + std::to_string(i))->addComponent<SoundEmitter>();
      e->Event = loops[size_t(i) % loops.size()];
      e->SetParameter("StateSponge", 1);
      e->SetParameter("Room", 1.5f);  // two ambience layers heard at once
      e->Play();
    }
    audio->update(0);
  }
};

void BM_MixOneSecond(benchmark::State& state) {
  Rig rig(int(state.range(0)));
  const int rate = rig.audio->mixer().outputRate();
  const int block = 512;
  std::vector<float> buf(size_t(block) * 2);
  for (auto _ : state) {
    for (int done = 0; done < rate; done += block) rig.audio->mix(buf.data(), block);
    benchmark::DoNotOptimize(buf.data());
  }
  state.counters["voices"] = double(rig.audio->playingVoices());
  state.counters["realtime_x"] =
      benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MixOneSecond)->Arg(16)->Arg(1)->Unit(benchmark::kMillisecond);

// The main thread's share: parameter seek, fades and the hand-off, per frame.
void BM_UpdateFrame(benchmark::State& state) {
  Rig rig(16);
  for (auto _ : state) rig.audio->update(1.0f / 60);
}
BENCHMARK(BM_UpdateFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
