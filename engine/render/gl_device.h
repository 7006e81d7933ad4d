// The GL ES 3 device: mesh upload cache, programs, render-target and capture frame
// buffers, particle quads, frame fences and read-back. Made only with a current context.
#pragma once
#include <memory>

#include "engine/render/render_device.h"

namespace mw {

// Null when no GL ES context is current.
std::unique_ptr<RenderDevice> makeGlDevice();

}  // namespace mw
