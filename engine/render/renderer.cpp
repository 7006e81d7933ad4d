// Renderer: orders the cameras (target-texture cameras first, then by depth), builds each
// camera's draw list (draw_list.h) and has the device draw it, then the overlays.
#include "engine/render/renderer.h"

#include <algorithm>

#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/render_device.h"
#include "engine/render/texture.h"
#include "platform/platform.h"

namespace mw {

Renderer::Renderer(World& w) : world_(w) {
  Platform* p = w.platform();
  device_ = makeRenderDevice(p && p->hasGl());
}

Renderer::~Renderer() = default;

bool Renderer::hasGl() const { return device_->drawsPixels(); }

void Renderer::upload(const MeshPtr& mesh) {
  if (mesh && device_->drawsPixels()) device_->prepareMesh(mesh);
}

int Renderer::screenWidth() const { return world_.screenWidth(); }
int Renderer::screenHeight() const { return world_.screenHeight(); }

int Renderer::addOverlay(std::function<void(Camera&)> fn) {
  int id = nextOverlay_++;
  overlays_.emplace_back(id, std::move(fn));
  return id;
}

void Renderer::removeOverlay(int id) {
  std::erase_if(overlays_, [id](const auto& o) { return o.first == id; });
}

std::shared_ptr<Texture> Renderer::createRenderTexture(int w, int h) {
  auto t = Texture::create(std::max(1, w), std::max(1, h), 0x000000ffu);
  t->renderTarget_ = true;
  t->name = "render target";
  return t;
}

void Renderer::renderFrame() {
  drawCalls_ = triangles_ = 0;
  if (!device_->drawsPixels()) return;  // nothing to draw: spare the gathering (and skinning)
  device_->beginFrame();
  gatherDrawables(world_, drawables_, emitters_);
  std::vector<Camera*> cams;
  for (GameObject* o : world_.allObjects())
    if (o->activeInHierarchy())
      for (Camera* c : o->getComponents<Camera>())
        if (c->enabled()) cams.push_back(c);
  // Render-texture cameras first so screen cameras can show their pictures.
  std::stable_sort(cams.begin(), cams.end(), [](Camera* a, Camera* b) {
    bool ta = bool(a->targetTexture), tb = bool(b->targetTexture);
    if (ta != tb) return ta;
    return a->depth < b->depth;
  });
  // A screen that no camera clears would show what an earlier frame left in it.
  if (std::none_of(cams.begin(), cams.end(), [](Camera* c) {
        return !c->targetTexture && (c->clearFlags == CameraClearFlags::SolidColor || c->clearFlags == CameraClearFlags::Skybox);
      }))
    device_->clearScreen(screenWidth(), screenHeight());
  for (size_t i = 0; i < cams.size(); ++i) {
    Camera* c = cams[i];
    // A later camera into the same target that clears nothing draws over this depth.
    bool laterKeepsDepth = false;
    for (size_t j = i + 1; j < cams.size(); ++j)
      if (cams[j]->targetTexture == c->targetTexture && cams[j]->clearFlags == CameraClearFlags::Nothing)
        laterKeepsDepth = true;
    drawCamera(*c, c->targetTexture ? device_->targetFor(*c->targetTexture) : 0u, laterKeepsDepth);
  }
  device_->endFrame();
}

void Renderer::renderCamera(Camera& cam) {
  if (!device_->drawsPixels()) return;
  device_->purge();
  gatherDrawables(world_, drawables_, emitters_);
  drawCamera(cam, cam.targetTexture ? device_->targetFor(*cam.targetTexture) : 0u, true);
}

Vec3 Renderer::keyLightInView() { return glm::normalize(Vec3(-0.45f, 0.6f, -0.65f)); }
Vec3 Renderer::fillLightInView() { return glm::normalize(Vec3(0.7f, -0.1f, -0.7f)); }

void Renderer::drawCamera(Camera& cam, unsigned target, bool laterCameraKeepsDepth) {
  CameraPass pass;
  pass.target = target;
  pass.x = cam.pixelX();
  pass.y = cam.pixelY();
  pass.width = cam.pixelWidth();
  pass.height = cam.pixelHeight();
  pass.viewProj = cam.projectionMatrix() * cam.worldToCameraMatrix();
  Mat4 camToWorld = cam.cameraToWorldMatrix();
  pass.position = Vec3(camToWorld[3]);
  pass.forward = glm::normalize(Vec3(camToWorld[2]));
  pass.right = glm::normalize(Vec3(camToWorld[0]));
  pass.up = glm::normalize(Vec3(camToWorld[1]));
  pass.keyDir = glm::normalize(glm::mat3(camToWorld) * keyLightInView());
  pass.fillDir = glm::normalize(glm::mat3(camToWorld) * fillLightInView());
  pass.clear = cam.clearFlags;
  pass.background = cam.backgroundColor;

  DrawView view{pass.viewProj, pass.position, pass.forward, cam.cullingMask};
  DrawList list = buildDrawList(drawables_, emitters_, view,
                                [this](const MeshPtr& m) { return device_->prepareMesh(m); });
  // A camera that only clears depth and draws no surfaces leaves the depth buffer unread
  // (overlays draw without depth), so its full-screen depth clear is skipped unless a
  // later camera keeps this depth (clears nothing).
  pass.skipDepthClear = cam.clearFlags == CameraClearFlags::Depth && list.empty() && !laterCameraKeepsDepth;

  DrawStats stats;
  device_->beginCamera(pass, stats);
  device_->drawList(pass, list, stats);
  drawCalls_ += stats.drawCalls;
  triangles_ += stats.triangles;
  for (auto& [id, fn] : std::vector(overlays_)) {
    device_->bindPass(pass);
    fn(cam);
  }
  device_->endCamera();
}

void Renderer::drawInterface(const UiDrawList& list) { device_->drawInterface(list); }

Image Renderer::readPixels() {
  return device_->readPixels(0, 0, 0, screenWidth(), screenHeight(), true);  // the screen is opaque
}

void Renderer::requestCapture(CaptureDone done) {
  if (done) captures_.push_back({std::move(done), nullptr});
}

void Renderer::requestCaptureWithTexture(CaptureWithTextureDone done) {
  if (done) captures_.push_back({nullptr, std::move(done)});
}

void Renderer::serveCaptures() {
  if (captures_.empty()) return;
  std::vector<CaptureRequest> serving;
  serving.swap(captures_);
  const int w = screenWidth(), h = screenHeight();
  RgbPicture pic;
  pic.width = w;
  pic.height = h;
  pic.rgb.resize(size_t(w) * size_t(h) * 3);
  // GL gives RGBA rows bottom-up; the picture is RGB rows top-down. Read in bands of
  // rows, so no frame-sized RGBA copy is ever made beside the picture.
  constexpr int kBandRows = 64;
  for (int y0 = 0; y0 < h; y0 += kBandRows) {
    const int rows = std::min(kBandRows, h - y0);
    Image band = device_->readPixels(0, 0, y0, w, rows, true);
    for (int r = 0; r < rows; ++r) {
      const uint8_t* src = band.at(0, r);
      uint8_t* dst = pic.rgb.data() + size_t(h - 1 - (y0 + r)) * size_t(w) * 3;
      for (int x = 0; x < w; ++x, src += 4, dst += 3) {
        dst[0] = src[0];
        dst[1] = src[1];
        dst[2] = src[2];
      }
    }
  }
  // One GPU copy for all that ask for one.
  std::shared_ptr<Texture> tex;
  for (const CaptureRequest& r : serving)
    if (r.withTexture && !tex) {
      tex = Texture::gpuOnly(w, h);
      tex->name = "screen copy";
      device_->copyScreenInto(*tex);
    }
  for (size_t i = 0; i < serving.size(); ++i) {
    RgbPicture mine = i + 1 == serving.size() ? std::move(pic) : RgbPicture(pic);
    if (serving[i].done) serving[i].done(std::move(mine));
    else serving[i].withTexture(std::move(mine), tex);
  }
}

void Renderer::waitForFrame() {
  if (device_->drawsPixels()) device_->readPixels(0, screenWidth() / 2, screenHeight() / 2, 1, 1, true);
}

Image Renderer::readTexture(Texture& tex) {
  device_->readTexture(tex);
  return tex.pixels();
}

Image Renderer::renderCameraToImage(Camera& cam) {
  int w = cam.pixelWidth(), h = cam.pixelHeight();
  if (!device_->drawsPixels()) return Image(w, h, 0x000000ffu);
  device_->purge();
  gatherDrawables(world_, drawables_, emitters_);
  unsigned target = cam.targetTexture ? device_->targetFor(*cam.targetTexture)
                                      : device_->captureTarget(screenWidth(), screenHeight());
  drawCamera(cam, target, true);
  return device_->readPixels(target, cam.pixelX(), cam.pixelY(), w, h, false);
}

}  // namespace mw
