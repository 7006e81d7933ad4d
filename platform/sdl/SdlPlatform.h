// The desktop platform on SDL2: a portrait window with a GL ES 3 context (or a hidden
// one through SDL's offscreen driver for headless renders), touch/mouse/keyboard
// events, the audio device, and the desktop forms of every service.
#pragma once
#include <sys/types.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/background_writer.h"
#include "platform/gallery.h"
#include "platform/platform.h"
#include "platform/sdl/desktop_permissions.h"
#include "platform/sdl/v4l2_camera.h"
#include "platform/services_recorder.h"

namespace mw {

struct SdlOptions {
  int width = 540, height = 960;  // window size in screen points
  bool offscreen = false;         // hidden window, SDL's offscreen driver (no input)
  bool audio = true;              // open the audio subsystem
  int vsync = 1;
  std::string dataFolder;         // "" → $XDG_DATA_HOME/mugwrinkle
  std::string galleryFolder;      // "" → <pictures dir>
  std::string resourceFolder;     // "" → assets/ next to the binary, else the source tree's
  int memoryMb = 0;               // 0 → SDL_GetSystemRAM
  std::string language;           // "" → the system's preferred locale
  std::string title = "Mugwrinkle";
  bool camerasFaceFront = true;   // a laptop's or a USB webcam faces the person at the screen
};

class SdlPlatform;

// The window's text input: SDL's, with the input method's candidates put under the field.
class SdlTextInput : public TextInputService {
 public:
  explicit SdlTextInput(SdlPlatform& p) : p_(p) {}
  void start(const TextInputArea& area) override;
  void stop() override;
  bool isOpen() const override;

 private:
  SdlPlatform& p_;
};

class SdlPlatform : public Platform {
 public:
  explicit SdlPlatform(SdlOptions opt = {});
  ~SdlPlatform() override;
  // False when SDL or the window could not start (the reason is in error()).
  bool ok() const { return ok_; }
  const std::string& error() const { return error_; }

  std::string name() const override { return "sdl"; }
  std::string dataFolder() override;
  int deviceMemoryMb() override;
  std::string systemLanguage() override;
  std::string resourceFolder() override;

  int screenWidth() override { return drawW_; }
  int screenHeight() override { return drawH_; }
  std::vector<PlatformEvent> pollEvents() override;
  void swapBuffers() override;
  bool hasGl() override { return gl_ != nullptr; }
  double nowSeconds() override;
  void setVSync(int interval) override;

  AudioDevice& audio() override;

  GalleryService& gallery() override { return gallery_; }
  ShareService& shareSheet() override { return share_; }
  LightSensor& lightSensor() override;
  TextInputService& textInput() override { return textInput_; }
  void openUrl(const std::string& url) override;
  PermissionService& permissions() override { return *permissions_; }
  CameraService& camera() override { return *camera_; }
  // Other cameras in place of the desktop's (app/ puts test cameras in a window); they
  // record into this platform's services.
  void setCamera(std::unique_ptr<CameraService> camera) { camera_ = std::move(camera); }
  ServicesRecorder& recorder() { return rec_; }
  AnalyticsService& analytics() override { return analytics_; }
  void showDialog(const std::string& title, const std::string& message, const std::string& yes, const std::string& no,
                  const std::string& url) override;
  nlohmann::json servicesJson() override;

  // The permission question's own program (the game run as
  // `mugwrinkle --permission-dialog TITLE MESSAGE`): shows a message box with the three
  // answers and returns the exit status ProcessPermissionDialog reads.
  static int runPermissionDialog(const std::string& title, const std::string& message);

  // The gallery's root folder (XDG pictures dir, or ~/Pictures), for tests and logs.
  std::string picturesFolder() const;

 private:
  friend class SdlTextInput;
  struct Impl;
  void updateDrawableSize();

  SdlOptions opt_;
  bool ok_ = false;
  std::string error_;
  void* window_ = nullptr;  // SDL_Window*
  void* gl_ = nullptr;      // SDL_GLContext
  int drawW_ = 0, drawH_ = 0;
  std::unique_ptr<Impl> impl_;
  ServicesRecorder rec_;
  std::unique_ptr<DesktopPermissions> permissions_;
  std::unique_ptr<CameraService> camera_;
  FileAnalytics analytics_{rec_, [this] { return dataFolder(); }};
  std::unique_ptr<LightSensor> light_;
  SdlTextInput textInput_{*this};
  std::string dataFolder_;
  // The writer goes before the opener its share jobs call, the services before it.
  DesktopOpener opener_;
  BackgroundWriter writer_;
  FolderGallery gallery_;
  FileShare share_;
};

}  // namespace mw
