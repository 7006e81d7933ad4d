// A camera's live picture as a texture. Playing holds the device and reads its newest
// picture into the same texture each frame (updated in place, one sub-image upload);
// pausing lets the device go (its light goes off) and keeps the last picture. Until the
// first picture comes the texture is a 16 x 16 black square, so its width says whether
// the feed has settled.
#pragma once
#include <memory>
#include <string>

#include "engine/render/texture.h"
#include "platform/camera.h"

namespace mw {

class CameraTexture {
 public:
  CameraTexture(CameraService& service, std::string deviceName);
  ~CameraTexture();  // lets the device go
  CameraTexture(const CameraTexture&) = delete;
  CameraTexture& operator=(const CameraTexture&) = delete;

  const std::string& deviceName() const { return device_; }
  // Opens the device when it is not held; false (and not playing) when it cannot be.
  bool Play();
  void Pause();
  bool isPlaying() const { return stream_ != nullptr; }

  // The picture in the texture: its size, the degrees it must turn to stand upright,
  // and whether its rows come bottom-up (else drawn flipped).
  int width() const { return texture_->width(); }
  int height() const { return texture_->height(); }
  int videoRotationAngle() const { return format_.rotation; }
  bool videoVerticallyMirrored() const { return format_.mirrored; }
  const std::shared_ptr<Texture>& texture() const { return texture_; }
  // The time the picture in the texture was taken (the device's seconds), and how many
  // pictures it has shown.
  double frameTime() const { return frameTime_; }
  long framesShown() const { return frames_; }

  // Takes the device's newest picture, if one came since the last call; true when the
  // texture changed. Never waits.
  bool update();

 private:
  CameraService& service_;
  std::string device_;
  std::unique_ptr<CameraStream> stream_;
  std::shared_ptr<Texture> texture_;
  CameraFormat format_;
  double frameTime_ = 0;
  long frames_ = 0;
};

}  // namespace mw
