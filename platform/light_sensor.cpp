/*
 * Finds a light sensor's folder in sysfs and reads its illuminance on demand. openIioLightSensor
 * settles on one folder, or on the null sensor; from then on lux() reads that folder's number
 * files and remembers the last good value.
 */
#include "platform/light_sensor.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <vector>

#include "platform/files.h"

namespace mw {

namespace {

constexpr size_t kSysfsBytes = 4096;  // a sysfs attribute is at most one page

bool readNumber(const std::string& path, float& out) {
  std::string text;
  return files::readWhole(path, kSysfsBytes, text) && parseSysfsNumber(text, out);
}

}  // namespace

// The whole text must be one finite number with blanks around it at most: "12 3" and "nan" are
// refused, and `out` is then unchanged.
bool parseSysfsNumber(const std::string& text, float& out) {
  const char* b = text.data();
  const char* e = b + text.size();
  while (b < e && (*b == ' ' || *b == '\t')) ++b;
  float v = 0;
  auto [p, ec] = std::from_chars(b, e, v);
  if (ec != std::errc() || p == b || !std::isfinite(v)) return false;
  while (p < e && (*p == '\n' || *p == ' ' || *p == '\t')) ++p;
  if (p != e) return false;
  out = v;
  return true;
}

IioLightSensor::IioLightSensor(std::string deviceFolder, std::function<double()> now)
    : folder_(std::move(deviceFolder)), now_(std::move(now)) {}

float IioLightSensor::lux() {
  double t = now_ ? now_() : 0;
  if (t - readAt_ < 0.5) return lux_;
  // Stamped before reading, so a failed read also waits half a second before the next try.
  readAt_ = t;
  float v = 0, raw = 0, scale = 1;
  if (readNumber(folder_ + "/in_illuminance_input", v)) {
    lux_ = std::max(0.f, v);
  } else if (readNumber(folder_ + "/in_illuminance_raw", raw)) {
    if (!readNumber(folder_ + "/in_illuminance_scale", scale)) scale = 1;
    // A raw 200 with a scale of 0.5 gives 100 lux; a negative result becomes 0.
    lux_ = std::max(0.f, raw * scale);
  }
  // A read that fails (the sensor went away) keeps the last value.
  return lux_;
}

std::unique_ptr<LightSensor> openIioLightSensor(std::function<double()> now, const std::string& root) {
  std::error_code ec;
  std::vector<std::string> devices;
  // With an error code, a missing root gives an empty loop instead of an exception.
  for (auto& d : std::filesystem::directory_iterator(root, ec)) devices.push_back(d.path().string());
  std::sort(devices.begin(), devices.end());  // the same sensor on every run
  for (const std::string& d : devices)
    if (files::isFile(d + "/in_illuminance_input") || files::isFile(d + "/in_illuminance_raw"))
      return std::make_unique<IioLightSensor>(d, std::move(now));
  return std::make_unique<NullLightSensor>();
}

}  // namespace mw
