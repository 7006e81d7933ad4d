// Where the time goes from process start to the first presented frame: named steps,
// each timed on the thread that does it. A step timed inside another is taken out of the
// outer one, so the steps add up to the wall time on the main thread. `--startup-profile`
// prints it once the first frame is on the screen; the records cost two clock readings
// a step and are kept whether or not anyone prints them.
#pragma once
#include <string>
#include <vector>

namespace mw {

class StartupProfile {
 public:
  // The steps in the order they are printed (others are printed after them).
  static constexpr const char* kPlatform = "platform and GL";
  static constexpr const char* kFonts = "fonts";
  static constexpr const char* kArt = "procedural art";
  static constexpr const char* kSound = "sound bank synthesis";
  static constexpr const char* kScene = "scene build";
  static constexpr const char* kFirstFrame = "first frame";

  struct Step {
    std::string name;
    double ms = 0;     // on the main thread, without the steps timed inside it
    double aside = 0;  // on other threads, beside the main thread
    int count = 0;
  };

  // Milliseconds since the process started (the clock is read at static initialisation).
  static double sinceStart();
  static void add(const std::string& step, double ms, bool mainThread);
  static std::vector<Step> steps();
  static void clear();
  // One line a step, then the total to `total` ms since start.
  static std::string report(double totalMs);

  // Marks the calling thread as the one whose steps add up to the wall time.
  static void markMainThread();
  static bool onMainThread();
};

// Times the enclosing block into a step; nested scopes on one thread subtract.
class StartupStep {
 public:
  explicit StartupStep(const char* name);
  ~StartupStep();
  StartupStep(const StartupStep&) = delete;
  StartupStep& operator=(const StartupStep&) = delete;

 private:
  const char* name_;
  double start_;
  double inner_ = 0;  // ms of the steps timed inside this one
  StartupStep* outer_;
};

}  // namespace mw
