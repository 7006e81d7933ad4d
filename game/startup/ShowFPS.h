// The frame-rate meter: counts every frame, measures the average frame rate every
// `frequency` seconds into `sFPS` (read by the device check) and, in debug runs, shows it
// in a small draggable window of the immediate-mode debug interface.
#pragma once
#include <string>

#include "engine/core/describe.h"
#include "engine/core/routine.h"

namespace mw {

class ShowFPS : public Component {
  MW_COMPONENT(ShowFPS)
 public:
  // The label style of the meter: white, centred both ways, font size 25.
  struct LabelStyle {
    Color textColor{1, 1, 1, 1};
    bool centred = true;
    int fontSize = 25;
  };

  Vec4 startRect{10, 10, 75, 50};  // x, y, width, height in interface pixels (top-left origin)
  bool updateColor = true;
  bool allowDrag = true;
  float frequency = 0.5f;
  int nbDecimal = 1;
  std::string sFPS;

  // The measurement routine: measures at once, then every `frequency` seconds.
  Routine FPS();
  // The meter's window, drawn when the debug interface is drawn.
  void OnGUI();

  // Measurements taken over at least one counted frame (the first one, at start, counts
  // none); the device check waits for the first of them.
  int measurements() const { return measured_; }
  const Color& textColor() const { return color; }
  // Green at 30 and more, red above 10, yellow at 10 and less.
  static Color colorFor(double fps);

  void onEnable() override;
  void onDisable() override;
  void start() override;
  void update() override;
  void describe(Describer& d) override;

 private:
  float accum = 0;
  int frames = 0;
  // The window is drawn while debug runs are on.
  void followDebugRuns();

  Color color{1, 1, 1, 1};
  LabelStyle style;
  bool styleMade_ = false;
  int measured_ = 0;
  int guiClient_ = 0;
  Vec4 shownRect_{-1, -1, -1, -1};  // the rectangle the window had last time it was drawn
};

}  // namespace mw
