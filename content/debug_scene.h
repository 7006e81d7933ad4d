// The debug scene: a main camera over a few lit shapes (with a backdrop behind them that
// shows while the main camera is alone), an interface camera with a text naming which
// cameras are on and the light sensor's reading as a 3D text. Every tap steps the
// cameras on (DebugSceneManager).
#pragma once

namespace mw {

class World;

struct DebugScene {
  static constexpr const char* kName = "DebugScene";
  static constexpr int kMainLayer = 0;
  static constexpr int kUiLayer = 5;
};

// "Main Camera" with "Shapes" and "FondMainCamera", "UICamera" with "LightSensor" (a 3D
// text) and the canvas "DebugCanvas" holding "TextIndication"; "DebugSceneManager".
void buildDebugScene(World& w);

}  // namespace mw
