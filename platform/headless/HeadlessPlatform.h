// The platform for tests, CI and the demo: no window, no audio device, a fixed screen,
// and every service scripted or recorded. It may borrow a GL context from another
// backend (the SDL one in offscreen mode) so that renders have real pixels.
#pragma once
#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/services_recorder.h"

namespace mw {

struct HeadlessOptions {
  int width = 540, height = 960;
  std::string dataFolder;     // "" → a fresh temporary folder, removed at the end
  std::string galleryFolder;  // "" → gallery saves are only recorded
  std::string resourceFolder; // "" → the source tree's assets/
  int memoryMb = 4096;
  std::string language = "English";  // a name or a code ("de")
  float lightLux = 0;
};

class HeadlessPlatform : public Platform {
 public:
  explicit HeadlessPlatform(HeadlessOptions opt = {});
  ~HeadlessPlatform() override;

  // Drawing goes to the host's GL context (not owned); null: no GL at all.
  void setGlHost(Platform* host) { glHost_ = host; }

  // Script controls.
  // The answer given to requests for `permission` from now on; requests still waiting
  // are answered at the next pollEvents (answers arrive later, on the main thread).
  void setAnswer(const std::string& permission, PermissionAnswer answer);
  void setCameraDevices(std::vector<CameraDeviceInfo> devices);
  void setLightLux(float lux) { opt_.lightLux = lux; }
  void queueEvent(const PlatformEvent& e) { queued_.push_back(e); }
  int pendingPermissionRequests() const { return int(pending_.size()); }
  ServicesRecorder& recorder() { return rec_; }

  std::string name() const override { return "headless"; }
  std::string dataFolder() override;
  int deviceMemoryMb() override { return opt_.memoryMb; }
  std::string systemLanguage() override;
  std::string resourceFolder() override;

  int screenWidth() override { return opt_.width; }
  int screenHeight() override { return opt_.height; }
  std::vector<PlatformEvent> pollEvents() override;
  void swapBuffers() override;
  bool hasGl() override { return glHost_ && glHost_->hasGl(); }
  double nowSeconds() override;
  bool readFramebuffer(PlatformPicture& out) override;

  AudioDevice& audio() override;

  bool saveToGallery(const std::string& album, const std::string& fileName,
                     const PlatformPicture& pic) override;
  bool share(const std::string& filePath, const std::string& attachmentName) override;
  bool hasPermission(const std::string& permission) override;
  void requestPermission(const std::string& permission,
                         std::function<void(PermissionAnswer)> answer) override;
  std::vector<CameraDeviceInfo> cameraDevices() override;
  bool cameraFrame(const std::string& device, PlatformPicture& out) override;
  float lightLux() override;
  void openUrl(const std::string& url) override;
  void analyticsEvent(const std::string& name, const nlohmann::json& data) override;
  nlohmann::json servicesJson() override;

 private:
  struct Pending {
    std::string permission;
    std::function<void(PermissionAnswer)> answer;
  };
  void deliverAnswers();

  HeadlessOptions opt_;
  Platform* glHost_ = nullptr;
  std::string tempData_;
  ServicesRecorder rec_;
  std::map<std::string, PermissionAnswer> answers_;
  std::vector<Pending> pending_;
  std::vector<CameraDeviceInfo> cameras_;
  std::vector<PlatformEvent> queued_;
  std::unique_ptr<AudioDevice> audio_;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  long cameraFrames_ = 0;
};

}  // namespace mw
