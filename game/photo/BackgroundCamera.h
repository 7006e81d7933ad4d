// The front camera's live picture behind the character in the selfie mode, drawn by a
// raw interface image on the camera background and laid out every frame by what the
// feed reports (its rotation, its aspect, its row order).
#pragma once
#include <memory>

#include "engine/core/describe.h"
#include "engine/render/camera_texture.h"

namespace mw {
namespace ui {
class RawImage;
class RectTransform;
class AspectRatioFitter;
}  // namespace ui

class BackgroundCamera : public Component {
  MW_COMPONENT(BackgroundCamera)
 public:
  Ref<ui::RawImage> rawimage;
  // The feed of the chosen front camera; empty until the selfie mode first starts.
  std::shared_ptr<CameraTexture> FrontCam;
  Ref<ui::RectTransform> rawImageRT;
  Ref<ui::RectTransform> parentTransform;
  Ref<ui::AspectRatioFitter> rawImageARF;

  void start() override;
  void update() override;
  // Chooses the front camera (the last one listed) and starts its feed.
  void PlayCameraTexture();
  // Stops the feed: the device is let go, the last picture stays.
  void StopCameraTexture();
  void describe(Describer& d) override;
};

}  // namespace mw
