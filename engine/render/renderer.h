// The renderer system: draws every enabled camera in depth order (target-texture cameras
// first) with their meshes, skinned meshes and particles, then the overlays (interface
// canvases), and reads frames back. What a camera draws is worked out without GL
// (draw_list.h); a render device draws it (render_device.h). Without a GL context the
// device is the null one: nothing is drawn and read-backs are blank pictures of the right size.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/mesh.h"
#include "engine/core/world.h"
#include "engine/render/image.h"
#include "platform/rgb_picture.h"

namespace mw {

class Camera;
class Drawable;
class ParticleSystem;
class RenderDevice;
class Texture;
struct UiDrawList;

class Renderer : public System {
 public:
  explicit Renderer(World& w);
  ~Renderer() override;
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  bool hasGl() const;  // false with the null device
  int screenWidth() const;
  int screenHeight() const;

  // Frame block 12 (`render`): every enabled camera, in depth order.
  void renderFrame();
  // One camera now, into its target texture or the screen.
  void renderCamera(Camera& cam);

  // The one way the drawn frame leaves the engine: a request served inside the frame
  // (Engine::frame) after the last camera and the post-render callbacks have drawn and
  // before the frame is presented. `done` gets the screen at the current screen size as
  // RGB, top row first (black without GL), on the main thread. Every request made
  // before the serving of a frame is served in that frame, in order; a request made
  // from `done` waits for the next frame.
  using CaptureDone = std::function<void(RgbPicture&&)>;
  void requestCapture(CaptureDone done);
  // As requestCapture, and the same frame copied on the GPU into a texture of its size
  // (Texture::gpuOnly), for showing the picture taken without sending it back up.
  using CaptureWithTextureDone = std::function<void(RgbPicture&&, std::shared_ptr<Texture>)>;
  void requestCaptureWithTexture(CaptureWithTextureDone done);
  int pendingCaptures() const { return int(captures_.size()); }
  // Serves the waiting requests (the frame calls it; tests that draw without a frame may).
  void serveCaptures();

  // The screen as last drawn: RGBA, rows bottom-up, screen size (blank without GL). The
  // renderer's own tests look at pixels this way; the game asks requestCapture.
  Image readPixels();
  // Returns once the driver has finished drawing the last frame (one pixel is read back).
  void waitForFrame();
  // Draws the camera off screen (or into its target texture) and reads it back; the
  // picture is the camera's pixel size.
  Image renderCameraToImage(Camera& cam);
  // A render target's pixels fetched from the GPU into tex.pixels() (and returned).
  Image readTexture(Texture& tex);
  // A texture the GPU draws into (a camera's targetTexture).
  static std::shared_ptr<Texture> createRenderTexture(int w, int h);
  // The lights go with the camera, so every view of a face is lit the same friendly way:
  // the unit directions towards the key and the fill light in the camera's frame (x
  // right, y up, z the way it looks).
  static Vec3 keyLightInView();
  static Vec3 fillLightInView();

  // Called for each camera after its meshes, with its target and viewport bound. Overlays
  // draw without the depth buffer: a depth-only camera that draws no meshes skips its
  // depth clear.
  int addOverlay(std::function<void(Camera&)> fn);
  void removeOverlay(int id);
  // Interface quads, from an overlay: over the bound camera's viewport, or over the
  // whole screen (UiDrawList::wholeScreen).
  void drawInterface(const UiDrawList& list);

  // Sends the mesh to the GPU now (when new or changed), as its first draw would: a
  // scene's load uploads the meshes it made so that the scene's first frame need not.
  void upload(const MeshPtr& mesh);

  // Last frame's figures.
  int drawCalls() const { return drawCalls_; }
  int triangles() const { return triangles_; }


 private:
  // `laterCameraKeepsDepth`: a later camera into the same target clears nothing and so
  // draws over this camera's depth (the depth clear is then never skipped).
  void drawCamera(Camera& cam, unsigned target, bool laterCameraKeepsDepth);

  World& world_;
  std::unique_ptr<RenderDevice> device_;
  // Gathered once per renderFrame (or per on-demand render).
  std::vector<Drawable*> drawables_;
  std::vector<ParticleSystem*> emitters_;
  std::vector<std::pair<int, std::function<void(Camera&)>>> overlays_;
  int nextOverlay_ = 1;
  struct CaptureRequest {
    CaptureDone done;
    CaptureWithTextureDone withTexture;
  };
  std::vector<CaptureRequest> captures_;
  int drawCalls_ = 0, triangles_ = 0;
};

}  // namespace mw
