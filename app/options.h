// The command line of `mugwrinkle`: every flag of the automation interface, parsed into
// one struct. Parsing never exits: it returns what went wrong and main() decides.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/headless/fake_camera.h"

namespace mw {

struct Options {
  bool headless = false;
  std::string scene;        // start scene ("" → the game's first scene)
  std::string character;    // character key ("" → none)
  long frames = -1;         // -1: until quit (window) or until the script ends (headless)
  float fixedDt = 1.0f / 60.0f;
  bool fixedDtGiven = false;
  std::string input;        // input script (JSON lines)
  std::string dump;         // state dump written at the end
  std::string dataDir;
  std::string galleryDir;
  std::string clock;  // headless: the gallery's fixed local time
  int screenW = 0, screenH = 0;  // 0: the platform's default (540 × 960 portrait)
  int memoryMb = 0;              // 0: the device's own
  std::string language;          // code ("de") or name ("German"); "" → the system's
  std::optional<uint64_t> seed;
  std::string logFile;
  // --fake-camera: its devices; in a window they stand in for the desktop's cameras.
  std::vector<FakeCameraDevice> fakeCameras;
  bool fakeCamerasGiven = false;
  bool camerasFaceBack = false;               // --camera-facing back
  bool debug = false;           // show the debug windows (the frame-rate meter)
  float lightLux = 0;           // the headless light sensor's reading
  bool startupProfile = false;  // print the start-up steps after the first frame
  bool skipLogoClip = false;    // the logo scene plays no clip: its still logo, then on
  bool help = false;
};

struct OptionsResult {
  bool ok = true;
  std::string error;  // names the flag and what is wrong with it
};

// args excludes the program name.
OptionsResult parseOptions(const std::vector<std::string>& args, Options& out);
std::string usageText();

}  // namespace mw
