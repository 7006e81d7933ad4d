// A GL ES 3.0 context for tests and tools: a hidden SDL window (offscreen video driver
// when SDL_VIDEODRIVER says so) made current on this thread. One per process.
#pragma once
#include <string>

namespace mw::test {

// Makes the context on first call with a window of w × h pixels (later calls reuse it
// and ignore the size). False, with the reason in `why`, when no context can be made.
bool makeGlContext(int w, int h, std::string* why = nullptr);
bool glContextReady();
int glContextWidth();
int glContextHeight();
// Presents the back buffer (some drivers only finish a frame here).
void swapGlContext();

}  // namespace mw::test
