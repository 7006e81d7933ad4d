// The play options a grown-up sets for a child, kept in the key-value store (not in the
// settings file, whose layout is fixed): bigger buttons, reduced motion, a left-handed
// layout and the one-finger mouth. Each is read where it acts (the choreography's slides,
// the camera rig, the mouth, the layout of the interface); this component, on the
// persistent settings object, keeps the engine's calm motion in step with the store.
#pragma once
#include <string>

#include "engine/core/describe.h"
#include "engine/core/object.h"

namespace mw {

class World;

enum class PlayOption { BiggerButtons, ReducedMotion, LeftHanded, OneFingerMouth };
inline constexpr PlayOption kPlayOptions[] = {PlayOption::BiggerButtons, PlayOption::ReducedMotion,
                                              PlayOption::LeftHanded, PlayOption::OneFingerMouth};

class PlayOptions : public Component {
  MW_COMPONENT(PlayOptions)
 public:
  // The store's key of an option ("PlayBiggerButtons" …: 1 on, 0 or missing off).
  static const char* key(PlayOption o);
  // The string table's key of its label.
  static const char* labelKey(PlayOption o);
  static bool on(PlayOption o);
  // Keeps the choice in the store and writes the store at once (whole or not at all), so
  // a phone that ends the game later keeps it; the calm motion follows in `w`.
  static void set(World& w, PlayOption o, bool value);

  static bool biggerButtons() { return on(PlayOption::BiggerButtons); }
  static bool reducedMotion() { return on(PlayOption::ReducedMotion); }
  static bool leftHanded() { return on(PlayOption::LeftHanded); }
  static bool oneFingerMouth() { return on(PlayOption::OneFingerMouth); }

  // How much bigger every control is drawn.
  static constexpr float kBigScale = 1.5f;
  // The plain fades that stand in for slides and glides under reduced motion.
  static constexpr float kFadeSeconds = 0.2f;

  void awake() override;
  void update() override;
  void describe(Describer& d) override;

 private:
  static void applyCalm(World& w);
};

}  // namespace mw
