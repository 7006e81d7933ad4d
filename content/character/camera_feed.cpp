/*
 * Switches the feed camera with the component and lends the main camera a depth-only clear,
 * restoring the saved mode on disable.
 */
#include "content/character/camera_feed.h"

namespace mw {

void CameraFeedBackdrop::onEnable() {
  if (FeedCamera) FeedCamera->setEnabled(true);
  // Without switched_, a repeated enable would save Depth as the mode to restore.
  if (MainCamera && !switched_) {
    mainClear_ = MainCamera->clearFlags;
    MainCamera->clearFlags = CameraClearFlags::Depth;
    switched_ = true;
  }
}

void CameraFeedBackdrop::onDisable() {
  if (FeedCamera) FeedCamera->setEnabled(false);
  if (MainCamera && switched_) MainCamera->clearFlags = mainClear_;
  switched_ = false;
}

void CameraFeedBackdrop::describe(Describer& d) {
  d.field("FeedCamera", FeedCamera).field("MainCamera", MainCamera);
}

}  // namespace mw
