// What the renderer asks of the GPU. The GL ES 3 device (gl_device.h) makes every draw
// call and read-back; besides it only a texture's upload (texture.cpp) and the GL
// helpers (gl_util.h) call GL in the engine. Without a GL context the renderer holds the
// null device, which draws nothing and reads back blank pictures of the asked size.
#pragma once
#include <memory>

#include "engine/core/mathutil.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/image.h"

namespace mw {

class Texture;
struct UiDrawList;

// One camera's pass: where it draws and how it is lit and cleared.
struct CameraPass {
  unsigned target = 0;  // frame buffer; 0 is the screen
  int x = 0, y = 0, width = 1, height = 1;  // viewport in the target's pixels
  Mat4 viewProj{1};
  Vec3 position{0}, forward{0, 0, 1}, right{1, 0, 0}, up{0, 1, 0};  // unit axes
  Vec3 keyDir{0, 0, 1}, fillDir{0, 0, 1};  // unit light directions, world space
  CameraClearFlags clear = CameraClearFlags::Skybox;
  Color background{0, 0, 0, 1};
  bool skipDepthClear = false;  // a depth-only camera whose depth nobody reads
};

struct DrawStats {
  int drawCalls = 0, triangles = 0;
};

class RenderDevice {
 public:
  virtual ~RenderDevice() = default;
  // False for the null device.
  virtual bool drawsPixels() const = 0;

  // A frame: waits until the GPU has finished the previous one, then drops the GPU copies
  // of freed meshes and textures; endFrame hands the frame's commands to the GPU.
  virtual void beginFrame() = 0;
  virtual void endFrame() = 0;
  // Drops the GPU copies of freed meshes and render targets.
  virtual void purge() = 0;

  // Uploads the mesh when new or changed and gives its bounds; null when it cannot be drawn.
  virtual const MeshBounds* prepareMesh(const MeshPtr& mesh) = 0;
  // The frame buffer drawing into a render-target texture; 0 for the screen.
  virtual unsigned targetFor(Texture& tex) = 0;
  // An off-screen frame buffer of w × h for captures of screen cameras.
  virtual unsigned captureTarget(int w, int h) = 0;

  // Clears the whole screen to black (frames without a screen camera).
  virtual void clearScreen(int w, int h) = 0;
  // Binds the pass's target and viewport, clears as the camera says, draws the sky.
  virtual void beginCamera(const CameraPass& pass, DrawStats& stats) = 0;
  virtual void drawList(const CameraPass& pass, const DrawList& list, DrawStats& stats) = 0;
  // Binds the pass's target and viewport again (before each overlay).
  virtual void bindPass(const CameraPass& pass) = 0;
  virtual void endCamera() = 0;
  // Interface quads over what is bound, without depth, alpha blended.
  virtual void drawInterface(const UiDrawList& list) = 0;

  // RGBA pixels of a frame buffer's rectangle, rows bottom-up; `opaque` sets every alpha to 255.
  virtual Image readPixels(unsigned target, int x, int y, int w, int h, bool opaque) = 0;
  // A render target's pixels fetched into tex.pixels().
  virtual void readTexture(Texture& tex) = 0;
  // The screen as drawn so far copied into `tex` (a GPU-only texture of the screen's
  // size) on the GPU, opaque: nothing goes through the CPU.
  virtual void copyScreenInto(Texture& tex) = 0;
};

// The device for a world whose platform has a current GL ES 3 context, else the null device.
std::unique_ptr<RenderDevice> makeRenderDevice(bool platformHasGl);

}  // namespace mw
