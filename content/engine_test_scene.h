// A small scene of the engine's own pieces, for tests, benchmarks and a quick look:
// lit cartoon shapes with colliders, a bendy skinned tube swung by an animation state
// machine, and an interface panel with a text, a button and a slider, and a name field.
#pragma once

namespace mw {

class World;

// Object names and layers the scene uses (tests aim at them).
struct EngineTestScene {
  static constexpr const char* kName = "EngineTest";
  // One layer per shape, so a ray cast can tell which one it met.
  static constexpr int kSphereLayer = 8;
  static constexpr int kBoxLayer = 9;
  static constexpr int kCapsuleLayer = 10;
  static constexpr int kTubeLayer = 11;
  static constexpr int kUiLayer = 5;
  // The swing of the tube's bone, degrees either side of upright.
  static constexpr float kSwingDegrees = 35;
};

// Builds the scene into the current scene: "Main Camera" (tagged "MainCamera"), "Sphere",
// "Box", "Capsule", "Tube" (bones "TubeRoot" and "TubeRoot/TubeBone", an Animator playing
// "Swing"), and "Canvas" with "Panel" holding "Title", "Button" (with "Label") and "Slider",
// and above the panel the input field "Name".
// The button cycles the sphere's colour; the slider sets the swing's speed (0..2).
void buildEngineTestScene(World& w);

}  // namespace mw
