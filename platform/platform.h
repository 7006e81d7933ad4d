// The operating-system boundary. Every service is an interface with a desktop (SDL2,
// platform/sdl) and a headless (platform/headless) implementation; the headless ones
// record every call so tests and the state dump can see them. game/ and engine/ only
// see these interfaces.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/analytics.h"
#include "platform/camera.h"
#include "platform/permissions.h"
#include "platform/light_sensor.h"
#include "platform/gallery.h"
#include "platform/text_input.h"

namespace mw {

// Picture handed across the boundary: RGBA8, rows bottom-up (GL order).
struct PlatformPicture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
};

// Pull-model audio output: the device calls `mix` on its own thread to fill
// interleaved stereo float frames at sampleRate().
class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  virtual bool open(std::function<void(float* out, int frames)> mix) = 0;  // false: silent
  virtual void close() = 0;
  virtual int sampleRate() const = 0;
  virtual bool isOpen() const = 0;
};

// One raw input event for the frame (the engine turns them into touch phases).
struct PlatformEvent {
  enum Kind { FingerDown, FingerMove, FingerUp, FingerCancel, KeyDown, KeyUp, TextInput, TextEditing, Quit, Resize } kind;
  int id = 0;             // finger id (mouse = 0, mirrored second finger = 1)
  float x = 0, y = 0;     // pixels, origin bottom-left
  std::string text;       // key name ("R", "comma", "Escape" …), typed UTF-8 text, or the
                          // text an input method is composing (TextEditing; "" when done)
};

class Platform {
 public:
  virtual ~Platform() = default;
  virtual std::string name() const = 0;  // "sdl" or "headless"

  // Files and device facts
  virtual std::string dataFolder() = 0;       // persistent data folder, created on demand
  virtual int deviceMemoryMb() = 0;
  virtual std::string systemLanguage() = 0;   // "English", "Spanish", "French", "German", …
  // Packaged resources (assets/): the one place that says where they are. Backends
  // return a folder given in their options, else packagedResourceFolder().
  virtual std::string resourceFolder() { return packagedResourceFolder(); }
  // "assets" beside the executable when it is there (an installed game), else the
  // source tree's assets/ (a build runs on the tree it was built from).
  static std::string packagedResourceFolder();

  // Window and events
  virtual int screenWidth() = 0;
  virtual int screenHeight() = 0;
  virtual std::vector<PlatformEvent> pollEvents() = 0;
  virtual void swapBuffers() = 0;
  virtual bool hasGl() = 0;                  // a GL ES 3 context is current
  virtual double nowSeconds() = 0;           // monotonic real time
  virtual void setVSync(int) {}

  // Audio
  virtual AudioDevice& audio() = 0;

  // Services
  // The text input for an input field (the on-screen keyboard on a phone); the null one
  // where there is none.
  virtual TextInputService& textInput();
  // The ambient light sensor (the null sensor where there is none).
  virtual LightSensor& lightSensor();
  virtual void openUrl(const std::string& url) = 0;

  // Narrow services, each its own interface; a backend without one gives its null form.
  virtual PermissionService& permissions();
  virtual CameraService& camera();
  virtual AnalyticsService& analytics();
  // A two-button dialog of the system with an address handed to it. The desktop and
  // headless backends have none that would not stop the frames: they record it.
  virtual void showDialog(const std::string& title, const std::string& message, const std::string& yes,
                          const std::string& no, const std::string& url) = 0;

  // The gallery and the share sheet (platform/gallery.h); a backend without them gives
  // the null forms, whose jobs fail at once.
  virtual GalleryService& gallery();
  virtual ShareService& shareSheet();

  // Everything a service was asked, for the dump's "services" (headless records all).
  virtual nlohmann::json servicesJson() = 0;

  // The platform sits below the engine's log: the app hands it a sink for its messages
  // (no sink: stderr).
  void setLogSink(std::function<void(const std::string&)> sink) { logSink_ = std::move(sink); }

 protected:
  void log(const std::string& line) const;

 private:
  std::function<void(const std::string&)> logSink_;
};

}  // namespace mw
