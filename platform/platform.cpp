/*
 * Supplies what a backend gets without overriding: null services, the search for the packaged
 * assets, and logging to the sink or stderr.
 */
#include "platform/platform.h"

#include <cstdio>
#include <filesystem>

namespace mw {

PermissionService& Platform::permissions() {
  // Built at the first call and shared by every Platform, so the reference does not depend on
  // one's lifetime.
  static NullPermissions none;
  return none;
}

CameraService& Platform::camera() {
  static NullCamera none;
  return none;
}

AnalyticsService& Platform::analytics() {
  static NullAnalytics none;
  return none;
}

std::string Platform::packagedResourceFolder() {
  // Searched once; later calls return the same folder.
  static const std::string folder = [] {
    namespace fs = std::filesystem;
    std::error_code ec;
    // If the link cannot be read, or has no assets folder beside its target, the source tree's
    // folder is used.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
      fs::path beside = exe.parent_path() / "assets";
      if (fs::is_directory(beside, ec)) return beside.string();
    }
    return std::string(MW_SOURCE_DIR) + "/assets";
  }();
  return folder;
}

GalleryService& Platform::gallery() {
  static NullGallery none;
  return none;
}

ShareService& Platform::shareSheet() {
  static NullShare none;
  return none;
}

TextInputService& Platform::textInput() {
  static NullTextInput none;
  return none;
}

LightSensor& Platform::lightSensor() {
  static NullLightSensor none;
  return none;
}

void Platform::log(const std::string& line) const {
  if (logSink_) logSink_(line);
  else std::fprintf(stderr, "%s\n", line.c_str());
}

}  // namespace mw
