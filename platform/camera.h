// The device cameras: list them, open one, and read its newest picture each frame into
// memory the caller owns. One open stream holds the device (its light on); destroying
// the stream releases it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace mw {

struct CameraDeviceInfo {
  std::string name;
  bool front = false;
};

struct CameraFormat {
  int width = 0, height = 0;  // pixels of every frame readFrame writes
  int rotation = 0;           // degrees the picture must turn to stand upright
  // Rows come bottom-up (GL order, upright as a texture) when true; top-down, as a
  // sensor reads them out, when false (the picture is then drawn flipped).
  bool mirrored = false;
};

class CameraStream {
 public:
  virtual ~CameraStream() = default;  // stops streaming and releases the device
  virtual CameraFormat format() const = 0;
  // The newest picture not read yet, as RGBA8 rows in the order `mirrored` says, written into
  // `rgba` (at least width * height * 4 bytes of format()), with the second it was taken
  // at. False, and nothing written, while no new picture has come; never blocks.
  virtual bool readFrame(uint8_t* rgba, size_t bytes, double& timestamp) = 0;
};

class CameraService {
 public:
  virtual ~CameraService() = default;
  virtual std::vector<CameraDeviceInfo> devices() = 0;
  // Null when the device is unknown or cannot be opened (the reason goes to the log).
  virtual std::unique_ptr<CameraStream> open(const std::string& name) = 0;
};

// No cameras.
class NullCamera : public CameraService {
 public:
  std::vector<CameraDeviceInfo> devices() override { return {}; }
  std::unique_ptr<CameraStream> open(const std::string&) override { return nullptr; }
};

}  // namespace mw
