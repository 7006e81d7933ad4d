// A long headless run keeps to the memory of its first frames: the character scene drawn
// offscreen (as `mugwrinkle --headless` draws it) for a few hundred frames. An offscreen
// surface's buffer swap never holds the CPU back, so unless the renderer waits for the GPU
// the driver queues every frame, with its buffer and texture uploads, without end.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <memory>

#include "content/scenes.h"
#include "engine/core/world.h"
#include "engine/engine.h"
#include "engine/render/renderer.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/sdl/SdlPlatform.h"

// Memory freed is handed out again at once, so that the resident size follows what is
// live (the sanitizer otherwise holds freed blocks back, up to a quarter gigabyte).
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=0"; }

using namespace mw;

namespace {

constexpr int kW = 540, kH = 960;

double residentMb() {
  std::ifstream in("/proc/self/statm");
  long pages = 0, rss = 0;
  in >> pages >> rss;
  return double(rss) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

}  // namespace

TEST(HeadlessMemory, CharacterSceneStaysFlatOverHundredsOfFrames) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  SdlOptions so;
  so.offscreen = true;
  so.audio = false;
  so.width = kW;
  so.height = kH;
  so.dataFolder = ::testing::TempDir();
  SdlPlatform host(so);
  if (!host.ok() || !host.hasGl()) GTEST_SKIP() << "no offscreen GL ES context: " << host.error();

  HeadlessOptions ho;
  ho.width = kW;
  ho.height = kH;
  HeadlessPlatform plat(ho);
  plat.setGlHost(&host);
  Engine engine(plat, EngineOptions{true, 1.0f / 60.0f});
  registerAllScenes(engine.world());
  ASSERT_TRUE(engine.world().loadScene("Tobrik"));
  ASSERT_TRUE(engine.world().sys<Renderer>().hasGl());

  // As the runner does: present the last frame, then make the next.
  auto run = [&](int frames) {
    for (int i = 0; i < frames; ++i) {
      plat.swapBuffers();
      engine.frame({}, {});
    }
  };
  run(40);  // caches, shaders and the first uploads settle
  double settled = residentMb();
  run(220);
  double grown = residentMb() - settled;
  RecordProperty("settled_mb", int(settled));
  RecordProperty("grown_kb", int(grown * 1024));
  // Unpaced, this scene grew by more than a megabyte a frame.
  EXPECT_LT(grown, 6.0) << "resident memory grew from " << settled << " MB by " << grown
                        << " MB over 220 headless frames";
}
