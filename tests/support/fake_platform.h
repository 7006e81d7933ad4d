// A do-nothing Platform for tests and benchmarks that need an Engine but no window, GL,
// audio or services: every call succeeds quietly or answers a settable fact.
// Header only, so benchmarks (which do not link the test support library) can use it.
#pragma once
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "platform/background_writer.h"
#include "platform/gallery.h"
#include "platform/platform.h"

namespace mw {

class FakeAudioDevice : public AudioDevice {
 public:
  bool open(std::function<void(float*, int)>) override { return false; }  // silent
  void close() override {}
  int sampleRate() const override { return 48000; }
  bool isOpen() const override { return false; }
};

// Grants what it is asked, as a person who always says yes; the answer comes at the
// next pollEvents, as on a device.
class FakePermissions : public PermissionService {
 public:
  bool grantAll = true;  // false: nothing granted, every request refused
  bool isGranted(Permission) override { return grantAll; }
  void request(Permission p, PermissionAnswerFn answer) override { due_.push_back({p, std::move(answer)}); }
  void deliverDue() {
    auto due = std::move(due_);
    due_.clear();
    for (auto& [p, fn] : due)
      if (fn) fn(p, grantAll ? PermissionAnswer::Granted : PermissionAnswer::Denied);
  }

 private:
  std::vector<std::pair<Permission, PermissionAnswerFn>> due_;
};

class FakePlatform : public Platform {
 public:
  FakePlatform() = default;
  ~FakePlatform() override {
    writer_.stop();
    if (ownsDataDir_) {
      std::error_code ec;
      std::filesystem::remove_all(dataDir, ec);
    }
  }

  // Settable facts.
  std::string dataDir;  // empty: a fresh temporary folder made on first use, removed at exit
  int width = 1280, height = 720;
  int memoryMb = 4096;
  std::string language = "English";
  double now = 0;                      // nowSeconds(); tests move it by hand
  std::vector<PlatformEvent> pending;  // handed out (and cleared) by pollEvents()
  bool gl = false;                     // a GL ES 3 context is current (the caller made it)
  FixedLightSensor light{0};           // the light sensor's reading
  std::string galleryDir;              // gallery pictures go here ("": recorded, not written)
  std::vector<std::string> opened;     // the share attachments handed on, in order
  std::string resources;               // the packaged resources ("": the source tree's)

  std::string resourceFolder() override { return resources.empty() ? Platform::resourceFolder() : resources; }

  std::string name() const override { return "fake"; }
  std::string dataFolder() override {
    if (dataDir.empty()) {
      std::string tmpl = (std::filesystem::temp_directory_path() / "mw-fake-XXXXXX").string();
      if (::mkdtemp(tmpl.data())) {
        dataDir = tmpl;
        ownsDataDir_ = true;
      }
    } else {
      std::error_code ec;
      std::filesystem::create_directories(dataDir, ec);
    }
    return dataDir;
  }
  int deviceMemoryMb() override { return memoryMb; }
  std::string systemLanguage() override { return language; }
  int screenWidth() override { return width; }
  int screenHeight() override { return height; }
  std::vector<PlatformEvent> pollEvents() override {
    permissionsService.deliverDue();
    std::vector<PlatformEvent> out;
    out.swap(pending);
    return out;
  }
  void swapBuffers() override {}
  bool hasGl() override { return gl; }
  double nowSeconds() override { return now; }
  AudioDevice& audio() override { return audio_; }
  LightSensor& lightSensor() override { return light; }
  RecordingTextInput textInputService;  // opened and closed, never typed into
  TextInputService& textInput() override { return textInputService; }
  // What went out: opened addresses, dialogs, analytics events ({"event", "data"}).
  std::vector<std::string> urls;
  std::vector<nlohmann::json> dialogs;
  void openUrl(const std::string& url) override { urls.push_back(url); }
  void showDialog(const std::string& title, const std::string& message, const std::string& yes, const std::string& no,
                  const std::string& url) override {
    dialogs.push_back({{"title", title}, {"message", message}, {"yes", yes}, {"no", no}, {"url", url}});
  }
  struct RecordingAnalytics : AnalyticsService {
    std::vector<nlohmann::json> events;
    void event(const std::string& name, const nlohmann::json& data) override {
      events.push_back({{"event", name}, {"data", data}});
    }
  } analyticsService;
  AnalyticsService& analytics() override { return analyticsService; }
  nlohmann::json servicesJson() override { return nlohmann::json::object(); }
  PermissionService& permissions() override { return permissionsService; }
  CameraService& camera() override { return cameraService ? *cameraService : Platform::camera(); }

  FakePermissions permissionsService;
  CameraService* cameraService = nullptr;  // not owned; null: no cameras
  GalleryService& gallery() override { return gallery_; }
  ShareService& shareSheet() override { return share_; }
  FolderGallery& folderGallery() { return gallery_; }
  // Waits for the pictures still being written.
  void flushPictures() { writer_.flush(); }

 private:
  FakeAudioDevice audio_;
  bool ownsDataDir_ = false;
  std::mutex openedMutex_;
  BackgroundWriter writer_;
  FolderGallery gallery_{writer_, [this] { return galleryDir; }};
  FileShare share_{writer_, [this] { return dataFolder(); }, [this](const std::string& path, std::string&) {
                     std::lock_guard<std::mutex> g(openedMutex_);
                     opened.push_back(path);
                     return true;
                   }};
};

}  // namespace mw
