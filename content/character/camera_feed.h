// The selfie mode's camera picture stands behind the character: its own camera draws
// the feed's canvas before the main camera, which then keeps that picture instead of
// clearing to its colour. Both switch with the feed's object, so nothing of it is drawn
// while the selfie mode is off.
#pragma once
#include "engine/core/describe.h"
#include "engine/render/camera.h"

namespace mw {

class CameraFeedBackdrop : public Component {
  MW_COMPONENT(CameraFeedBackdrop)
 public:
  Ref<Camera> FeedCamera;  // draws the feed's canvas, below the main camera
  Ref<Camera> MainCamera;  // clears only depth while the feed shows

  void onEnable() override;
  void onDisable() override;
  void describe(Describer& d) override;

 private:
  CameraClearFlags mainClear_ = CameraClearFlags::SolidColor;
  bool switched_ = false;
};

}  // namespace mw
