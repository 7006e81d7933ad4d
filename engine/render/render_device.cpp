/*
 * Chooses the device the renderer draws through: GL where it can be made, otherwise one that draws
 * nothing, so the renderer holds a device either way.
 */
#include "engine/render/render_device.h"

#include "engine/render/gl_device.h"
#include "engine/render/texture.h"

namespace mw {

namespace {

// No GL: nothing is drawn; read-backs are blank pictures of the asked size.
class NullDevice : public RenderDevice {
 public:
  // Renderer::renderFrame returns early on this, before gathering drawables.
  bool drawsPixels() const override { return false; }
  void beginFrame() override {}
  void endFrame() override {}
  void purge() override {}
  const MeshBounds* prepareMesh(const MeshPtr&) override { return nullptr; }
  unsigned targetFor(Texture&) override { return 0; }
  unsigned captureTarget(int, int) override { return 0; }
  void clearScreen(int, int) override {}
  void beginCamera(const CameraPass&, DrawStats&) override {}
  void drawList(const CameraPass&, const DrawList&, DrawStats&) override {}
  void bindPass(const CameraPass&) override {}
  void endCamera() override {}
  void drawInterface(const UiDrawList&) override {}
  // serveCaptures copies w by h pixels out of each band, so the size must match even here.
  Image readPixels(unsigned, int, int, int w, int h, bool) override { return Image(w, h, 0x000000ffu); }
  // Renderer::readTexture then returns whatever pixels the texture already holds.
  void readTexture(Texture&) override {}
  void copyScreenInto(Texture&) override {}
};

}  // namespace

std::unique_ptr<RenderDevice> makeRenderDevice(bool platformHasGl) {
  // A null from makeGlDevice falls through to the null device.
  if (platformHasGl)
    if (auto d = makeGlDevice()) return d;
  return std::make_unique<NullDevice>();
}

}  // namespace mw
