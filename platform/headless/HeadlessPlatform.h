// The platform for tests, CI and the demo: no window, no audio device, a fixed screen,
// and every service scripted or recorded. It may borrow a GL context from another
// backend (the SDL one in offscreen mode) so that renders have real pixels.
#pragma once
#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/headless/fake_camera.h"
#include "platform/headless/scripted_permissions.h"
#include "platform/background_writer.h"
#include "platform/gallery.h"
#include "platform/platform.h"
#include "platform/services_recorder.h"
#include "platform/text_input.h"

namespace mw {

struct HeadlessOptions {
  int width = 540, height = 960;
  std::string dataFolder;     // "" → a fresh temporary folder, removed at the end
  std::string galleryFolder;  // "" → gallery saves are only recorded
  std::string fixedClock;     // "2026-03-05T14:07:09": the gallery's local time, fixed
  std::string resourceFolder; // "" → the source tree's assets/
  int memoryMb = 4096;
  std::string language = "English";  // a name or a code ("de")
  float lightLux = 0;         // the light sensor's fixed reading
};

class HeadlessPlatform : public Platform {
 public:
  explicit HeadlessPlatform(HeadlessOptions opt = {});
  ~HeadlessPlatform() override;

  // Drawing goes to the host's GL context (not owned); null: no GL at all.
  void setGlHost(Platform* host) { glHost_ = host; }

  // Script controls.
  // The answer given to requests for `permission` (its platform string) from now on;
  // requests still waiting are answered at the next pollEvents (answers arrive later,
  // on the main thread).
  void setAnswer(const std::string& permission, PermissionAnswer answer) { permissions_.setAnswer(permission, answer); }
  void setCameraDevices(std::vector<FakeCameraDevice> devices) { camera_.setDevices(std::move(devices)); }
  FakeCamera& fakeCamera() { return camera_; }
  ScriptedPermissions& scriptedPermissions() { return permissions_; }
  void setLightLux(float lux) { light_.set(lux); }
  void queueEvent(const PlatformEvent& e) { queued_.push_back(e); }
  int pendingPermissionRequests() const { return permissions_.pending(); }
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

  AudioDevice& audio() override;

  // Gallery saves go to galleryFolder; the share attachment is written in the data
  // folder and its opening only recorded.
  GalleryService& gallery() override { return gallery_; }
  ShareService& shareSheet() override { return share_; }
  // Waits for the pictures still being written.
  void flushPictures() { writer_.flush(); }
  LightSensor& lightSensor() override { return light_; }
  // Only recorded: the script types (its "text" and "key" actions).
  TextInputService& textInput() override { return textInput_; }
  RecordingTextInput& recordingTextInput() { return textInput_; }
  void openUrl(const std::string& url) override;
  PermissionService& permissions() override { return permissions_; }
  CameraService& camera() override { return camera_; }
  AnalyticsService& analytics() override { return analytics_; }
  void showDialog(const std::string& title, const std::string& message, const std::string& yes, const std::string& no,
                  const std::string& url) override;
  nlohmann::json servicesJson() override;

 private:
  HeadlessOptions opt_;
  FixedLightSensor light_;
  RecordingTextInput textInput_;
  Platform* glHost_ = nullptr;
  std::string tempData_;
  ServicesRecorder rec_;
  ScriptedPermissions permissions_{rec_, [this](const std::string& l) { log(l); }};
  FakeCamera camera_{rec_};
  FileAnalytics analytics_{rec_, [this] { return dataFolder(); }};
  std::vector<PlatformEvent> queued_;
  std::unique_ptr<AudioDevice> audio_;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  BackgroundWriter writer_;
  FolderGallery gallery_;
  FileShare share_;
};

}  // namespace mw
