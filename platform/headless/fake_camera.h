// The cameras of headless runs: devices given by a flag or the script, each giving a
// moving, recognisable test picture (colour bars, an upright arrow in the top-left
// corner, a band that moves one row per frame read), laid out as its options say. Every
// open and close is recorded, so tests see when a device is held.
#pragma once
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/camera.h"

namespace mw {

class ServicesRecorder;

struct FakeCameraDevice {
  CameraDeviceInfo info;
  CameraFormat format{320, 240, 0, false};
};

// "none", or devices joined by commas, each "front" or "back" followed by options
// joined with colons: "WxH" (the size, 1 to 4096 each), a rotation in degrees (0, 90,
// 180 or 270) and "mirrored" — "front", "back,front:640x480:90:mirrored". The devices
// are named "Fake front camera 1", "Fake back camera 2" … by their place in the list.
// False, and `error` set, on anything else.
bool parseFakeCameras(const std::string& list, std::vector<FakeCameraDevice>& out, std::string* error);

class FakeCamera : public CameraService {
 public:
  explicit FakeCamera(ServicesRecorder& rec) : rec_(rec) {}
  ~FakeCamera() override;

  void setDevices(std::vector<FakeCameraDevice> devices);
  std::vector<CameraDeviceInfo> devices() override;
  std::unique_ptr<CameraStream> open(const std::string& name) override;

  // The names of the devices held open now, in the order they were opened.
  const std::vector<std::string>& openDevices() const { return open_; }
  nlohmann::json json() const;  // {"devices": [...], "open": [...]}

  // The test picture of `frame` for a device of `format` (what readFrame writes).
  static void drawTestPicture(const CameraFormat& format, long frame, uint8_t* rgba);

 private:
  class Stream;
  ServicesRecorder& rec_;
  std::vector<FakeCameraDevice> devices_;
  std::vector<std::string> open_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace mw
