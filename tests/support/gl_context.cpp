// SDL2 + GL ES 3.0 context for tests: hidden window, offscreen driver under CTest.
#include "tests/support/gl_context.h"

#include <SDL.h>

#include <cstdlib>

#include "engine/render/gl_util.h"

namespace mw::test {

namespace {
SDL_Window* g_window = nullptr;
SDL_GLContext g_ctx = nullptr;
bool g_tried = false;
std::string g_why;
int g_w = 0, g_h = 0;

// The driver keeps references to textures that queued draws used until it recycles those
// draw batches or the context goes; a process that ends with its context alive leaves them
// for the leak checker to find (how many depends on timing, so it looked like a flaky test).
// Ending the context at exit releases them.
void destroyGlContext() {
  gl::setContextAvailable(false);  // later static destructors must not call into GL
  if (g_ctx) {
    SDL_GL_MakeCurrent(g_window, nullptr);
    SDL_GL_DeleteContext(g_ctx);
    g_ctx = nullptr;
  }
}
}  // namespace

bool makeGlContext(int w, int h, std::string* why) {
  if (!g_tried) {
    g_tried = true;
    if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      g_why = std::string("SDL video: ") + SDL_GetError();
    } else {
      SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
      SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
      SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
      SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
      SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
      SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
      SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
      g_window = SDL_CreateWindow("test", 0, 0, w, h, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
      if (!g_window) {
        g_why = std::string("SDL window: ") + SDL_GetError();
      } else if (!(g_ctx = SDL_GL_CreateContext(g_window))) {
        g_why = std::string("GL ES 3.0 context: ") + SDL_GetError();
      } else {
        SDL_GL_MakeCurrent(g_window, g_ctx);
        SDL_GL_SetSwapInterval(0);
        SDL_GL_GetDrawableSize(g_window, &g_w, &g_h);
        std::atexit(destroyGlContext);
      }
    }
  }
  if (why) *why = g_why;
  return g_ctx != nullptr;
}

bool glContextReady() { return g_ctx != nullptr; }
int glContextWidth() { return g_w; }
int glContextHeight() { return g_h; }
void swapGlContext() {
  if (g_window) SDL_GL_SwapWindow(g_window);
}

}  // namespace mw::test
