#include "game/photo/CameraUIManager.h"

#include <cstdio>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "platform/platform.h"

namespace mw {

void CameraUIManager::awake() {
  width = world().screenWidth();
  height = world().screenHeight();
}

std::string CameraUIManager::galleryFileName(int w, int h, const std::tm& t) {
  char date[80];  // wide enough for any int in each field
  std::snprintf(date, sizeof date, "%04d-%02d-%02d_%02d-%02d-%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                t.tm_hour, t.tm_min, t.tm_sec);
  return "Screenshot_" + std::to_string(w) + "x" + std::to_string(h) + "_" + date + ".png";
}

void CameraUIManager::onPostRender() {
  // No callback when the camera it sits on did not draw.
  Camera* own = getComponent<Camera>();
  if (!own || !own->enabled()) return;
  // One callback a frame however often the camera drew: a second one for the same
  // request neither counts down nor reads again.
  long now = world().time().frameCount;
  if (callbackFrame_ == now) return;
  callbackFrame_ = now;
  if (!getCapture || reading_) return;
  if (frame != 0) {
    --frame;
    return;
  }
  read();
}

void CameraUIManager::readFromRoutine() {
  if (!getCapture || reading_) return;
  Log::write("CameraUIManager: no post-draw callback for 3 frames; the photo is read from the capture routine");
  read();
}

void CameraUIManager::read() {
  reading_ = true;
  // The screen as it is now: a window resized since the scene woke gives a whole photo.
  width = world().screenWidth();
  height = world().screenHeight();
  Ref<CameraUIManager> self = this;
  world().sys<Renderer>().requestCaptureWithTexture([self](RgbPicture&& pic, std::shared_ptr<Texture> shown) {
    CameraUIManager* m = self.get();
    if (!m) return;
    // The shown copy, made on the GPU; the one before it goes with the photo it showed.
    m->tex = std::move(shown);
    m->tex->name = "photo";
    m->width = pic.width;
    m->height = pic.height;
    GalleryService& g = m->world().platform()->gallery();
    std::string name = galleryFileName(pic.width, pic.height, g.localTime());
    m->saved = g.save(kAlbum, name, std::move(pic));
    m->getCapture = false;
    m->reading_ = false;
    --m->frame;
  });
}

void CameraUIManager::describe(Describer& d) {
  d.field("cam", cam).field("camBackground", camBackground).field("getCapture", getCapture).field("frame", frame);
  d.readOnly("tex", [this] {
    return tex ? Json{{"width", tex->width()}, {"height", tex->height()}} : Json();
  });
  d.readOnly("width", [this] { return Json(width); }).readOnly("height", [this] { return Json(height); });
  d.readOnly("saved", [this] {
    if (!saved) return Json();
    if (!saved->finished()) return Json{{"finished", false}};
    return Json{{"finished", true}, {"ok", saved->ok()}, {"path", saved->path()}, {"error", saved->error()}};
  });
}

}  // namespace mw
