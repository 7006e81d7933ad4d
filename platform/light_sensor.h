// The ambient light sensor: the illuminance around the device in lux. Three forms: none
// (a device without one reads 0), a fixed value (headless runs, tests), and the Linux
// industrial-I/O sensors under /sys/bus/iio/devices.
#pragma once
#include <functional>
#include <memory>
#include <string>

namespace mw {

class LightSensor {
 public:
  virtual ~LightSensor() = default;
  // False for the null sensor: lux() then always reads 0.
  virtual bool present() const = 0;
  virtual float lux() = 0;
};

class NullLightSensor : public LightSensor {
 public:
  bool present() const override { return false; }
  float lux() override { return 0; }
};

// Always the value it was given; `onRead` (optional) hears every read.
class FixedLightSensor : public LightSensor {
 public:
  explicit FixedLightSensor(float lux = 0, std::function<void()> onRead = {})
      : lux_(lux), onRead_(std::move(onRead)) {}
  void set(float lux) { lux_ = lux; }
  bool present() const override { return true; }
  float lux() override {
    if (onRead_) onRead_();
    return lux_;
  }

 private:
  float lux_;
  std::function<void()> onRead_;
};

// One IIO light sensor: the first device under `root` with "in_illuminance_input" (lux),
// or "in_illuminance_raw" times "in_illuminance_scale" (1 without a scale). A reading
// is kept for half a second of `now` (sysfs reads wake the sensor's driver).
class IioLightSensor : public LightSensor {
 public:
  IioLightSensor(std::string deviceFolder, std::function<double()> now);
  bool present() const override { return true; }
  float lux() override;
  const std::string& folder() const { return folder_; }

 private:
  std::string folder_;
  std::function<double()> now_;
  double readAt_ = -1e9;
  float lux_ = 0;
};

// The IIO sensor under `root` when there is one, else the null sensor.
std::unique_ptr<LightSensor> openIioLightSensor(std::function<double()> now,
                                                const std::string& root = "/sys/bus/iio/devices");

// A sysfs number ("123.45\n"), read the same under every locale; false when it is none.
bool parseSysfsNumber(const std::string& text, float& out);

}  // namespace mw
