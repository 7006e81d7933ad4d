// What the GL benchmarks share: a do-nothing platform the size of a phone screen that
// says whether GL is up, and one hidden GL ES 3.0 window per process to draw in.
// Header only: each benchmark is its own executable and links no test support.
#pragma once
#include <GLES3/gl3.h>
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

#include "tests/support/fake_platform.h"

namespace mw::bench {

constexpr int kW = 1080, kH = 1920;

using Clock = std::chrono::steady_clock;
// Milliseconds from a to b on the wall clock.
inline double ms(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}

class BenchPlatform : public FakePlatform {
 public:
  double step = 0;  // added to the clock at every nowSeconds()
  BenchPlatform() {
    width = kW;
    height = kH;
  }
  std::string name() const override { return "bench"; }
  double nowSeconds() override { return now += step; }
};

inline SDL_Window*& benchWindow() {
  static SDL_Window* window = nullptr;
  return window;
}

// Makes the kW × kH context on first call (offscreen driver unless SDL_VIDEODRIVER says
// otherwise); false when there is none.
inline bool glContext() {
  static bool tried = false, ok = false;
  if (tried) return ok;
  tried = true;
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_Window*& window = benchWindow();
  window = SDL_CreateWindow("bench", 0, 0, kW, kH, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!window) return false;
  SDL_GLContext c = SDL_GL_CreateContext(window);
  if (!c) return false;
  SDL_GL_MakeCurrent(window, c);
  SDL_GL_SetSwapInterval(0);
  ok = true;
  return ok;
}

// Shows the frame and reads a pixel of it back, as the floor program does, so that the
// GPU's work on the frame is counted in the time.
inline void finishFrame() {
  SDL_GL_SwapWindow(benchWindow());
  unsigned char px[4];
  glReadPixels(kW / 2, kH / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
  benchmark::DoNotOptimize(px[0]);
}

}  // namespace mw::bench
