/*
 * Copies the newest picture of a camera stream into one texture, kept for the object's whole life.
 * Play must have opened a stream before update can deliver anything. Pause drops the stream but
 * leaves the last picture, its format and its time as they were.
 */
#include "engine/render/camera_texture.h"

namespace mw {

CameraTexture::CameraTexture(CameraService& service, std::string deviceName)
    : service_(service), device_(std::move(deviceName)), texture_(Texture::create(16, 16, 0xff000000u)) {
  texture_->name = "camera:" + device_;
}

CameraTexture::~CameraTexture() = default;

bool CameraTexture::Play() {
  if (stream_) return true;
  stream_ = service_.open(device_);
  if (!stream_) return false;
  format_ = stream_->format();
  return true;
}

void CameraTexture::Pause() { stream_.reset(); }

bool CameraTexture::update() {
  if (!stream_) return false;
  CameraFormat f = stream_->format();
  if (f.width <= 0 || f.height <= 0) return false;
  Image& img = texture_->pixels();
  // The first picture, or one of a new size, needs the pixels made; then every picture
  // is written straight into them.
  std::vector<uint8_t> fresh;
  bool resize = img.width != f.width || img.height != f.height;
  uint8_t* target = nullptr;
  size_t bytes = size_t(f.width) * size_t(f.height) * 4;
  // A picture of a new size is read into a spare buffer, so a failed read leaves the old pixels
  // and size alone; 640 x 480 needs 1,228,800 bytes.
  if (resize) {
    fresh.resize(bytes);
    target = fresh.data();
  } else {
    target = img.rgba.data();
  }
  double t = 0;
  if (!stream_->readFrame(target, bytes, t)) return false;
  if (resize) {
    img.width = f.width;
    img.height = f.height;
    img.rgba = std::move(fresh);
    texture_->markDirty();
  } else {
    texture_->markDirty(0, 0, f.width, f.height);
  }
  format_ = f;
  frameTime_ = t;
  ++frames_;
  return true;
}

}  // namespace mw
