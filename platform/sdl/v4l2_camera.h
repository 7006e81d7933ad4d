// The desktop's cameras on Linux, through the V4L2 ioctls: only the nodes that capture
// video (VIDIOC_QUERYCAP) are listed, by the device's own name; an open device streams
// into memory-mapped buffers, and each frame the newest picture is taken without
// waiting, converted from YUYV or MJPEG (libjpeg-turbo) to RGBA.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/camera.h"

namespace mw {

class ServicesRecorder;

namespace v4l2 {
// YUYV (Y0 U Y1 V per two pixels) rows to RGBA rows, BT.601 limited range. `stride`
// is the source row's bytes.
void yuyvToRgba(const uint8_t* yuyv, size_t stride, int width, int height, uint8_t* rgba);
// A JPEG picture of exactly width x height to RGBA rows; false when it is damaged or of
// another size (nothing promised of `rgba` then).
bool jpegToRgba(const uint8_t* jpeg, size_t bytes, int width, int height, uint8_t* rgba);
}  // namespace v4l2

class V4l2Camera : public CameraService {
 public:
  // `front`: whether the cameras count as facing the person at the screen (a laptop's
  // or a USB webcam does). `folder`: where the video nodes are.
  V4l2Camera(ServicesRecorder& rec, std::function<void(const std::string&)> log, bool front = true,
             std::string folder = "/dev");
  std::vector<CameraDeviceInfo> devices() override;
  std::unique_ptr<CameraStream> open(const std::string& name) override;

 private:
  ServicesRecorder& rec_;
  std::function<void(const std::string&)> log_;
  bool front_;
  std::string folder_;
  std::map<std::string, std::string> paths_;  // device name → node, from the last listing
};

}  // namespace mw
