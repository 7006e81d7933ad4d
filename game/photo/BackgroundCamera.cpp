/*
 * Feeds the front camera's picture into an interface image. PlayCameraTexture() picks the device,
 * creates its feed or reuses the one it has, and puts the texture on the image; update() then fits
 * the image to the feed while it plays. StopCameraTexture() pauses but keeps FrontCam, so the next
 * start on the same device needs no new texture.
 */
#include "game/photo/BackgroundCamera.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/aspect_ratio_fitter.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "platform/platform.h"

namespace mw {

void BackgroundCamera::start() {
  if (rawimage) rawImageRT = rawimage->getComponent<ui::RectTransform>();
}

void BackgroundCamera::PlayCameraTexture() {
  Platform* platform = world().platform();
  std::vector<CameraDeviceInfo> devices = platform ? platform->camera().devices() : std::vector<CameraDeviceInfo>{};
  if (devices.empty()) {
    Log::write("No camera detected");
    return;
  }
  // Points into the local devices list, so it must not be kept beyond this call; the feed is given
  // the name instead.
  const CameraDeviceInfo* chosen = nullptr;
  for (const CameraDeviceInfo& d : devices) {
    Log::write("Device:" + d.name + "IS FRONT FACING:" + (d.front ? "True" : "False"));
    if (d.front) chosen = &d;  // the last front-facing one wins
  }
  if (chosen) {
    // The same device keeps its texture; another one lets the old device go first.
    if (!FrontCam || FrontCam->deviceName() != chosen->name) {
      // Without this reset the old feed would live until the assignment below, after the new one
      // had been constructed.
      FrontCam.reset();
      FrontCam = std::make_shared<CameraTexture>(platform->camera(), chosen->name);
    }
  }
  // With no front camera listed now, a feed from an earlier call is still used; this stops only
  // when there has never been one.
  if (!FrontCam) {
    Log::write("No front camera detected");
    return;
  }
  if (rawimage) rawimage->texture = FrontCam->texture();
  if (!FrontCam->Play()) Log::write("BackgroundCamera: the camera '" + FrontCam->deviceName() + "' could not be opened");
}

void BackgroundCamera::StopCameraTexture() {
  if (FrontCam) FrontCam->Pause();
}

void BackgroundCamera::update() {
  if (!FrontCam || !FrontCam->isPlaying()) return;
  FrontCam->update();
  // Until the feed reports a width of at least 100 its figures are not used, and the image keeps
  // its previous layout. This also keeps the division below away from a feed that has no size yet.
  if (FrontCam->width() < 100) {
    Log::write("Still waiting another frame for correct info...");
    return;
  }
  // The image turns against the reported angle: 90 gives a z rotation of -90.
  if (rawImageRT) rawImageRT->transform().setLocalEulerAngles(Vec3(0, 0, float(-FrontCam->videoRotationAngle())));
  if (rawImageARF) rawImageARF->aspectRatio = float(FrontCam->width()) / float(FrontCam->height());
  // A feed not reported as mirrored is drawn flipped: the rectangle starts at 1 with height -1.
  if (rawimage) rawimage->uvRect = FrontCam->videoVerticallyMirrored() ? Vec4(0, 0, 1, 1) : Vec4(0, 1, 1, -1);
}

void BackgroundCamera::describe(Describer& d) {
  d.field("rawimage", rawimage);
  d.readOnly("FrontCam", [this] {
    if (!FrontCam) return Json();
    return Json{{"device", FrontCam->deviceName()}, {"playing", FrontCam->isPlaying()},
                {"width", FrontCam->width()}, {"height", FrontCam->height()},
                {"rotation", FrontCam->videoRotationAngle()}, {"mirrored", FrontCam->videoVerticallyMirrored()},
                {"frames", FrontCam->framesShown()}};
  });
  d.field("rawImageRT", rawImageRT).field("parentTransform", parentTransform).field("rawImageARF", rawImageARF);
  d.op("PlayCameraTexture", this, &BackgroundCamera::PlayCameraTexture);
  d.op("StopCameraTexture", this, &BackgroundCamera::StopCameraTexture);
}

}  // namespace mw
