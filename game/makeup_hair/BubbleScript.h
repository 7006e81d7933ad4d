// One foam bubble of the hair cap. The first collider that enters its trigger (the
// finger's wash sphere or one thrown by the shower) sends it drifting off while it fades
// for a second; then it goes back to the bubble pool and the hair is checked for the
// end-of-shampoo reaction. Going back to or leaving the pool stops its own tweens
// without their completion and makes it opaque again, so a reused bubble starts clean.
#pragma once
#include <cstdint>

#include "engine/core/describe.h"

namespace mw {

class HairSystemScript;
class GameManagerScript;
class Drawable;
class Collider;
class SoundEmitter;

class BubbleScript : public Component {
  MW_COMPONENT(BubbleScript)
 public:
  static constexpr float kDriftTime = 1.0f;

  float myAlpha = 1;
  Ref<HairSystemScript> HairManager;
  Ref<Drawable> ThisRenderer;
  Ref<Collider> ThisCollider;
  Ref<GameManagerScript> Sc_GameManager;
  Ref<SoundEmitter> ThisEmitter;

  void awake() override;
  void start() override;
  void onEnable() override;
  void onDisable() override;
  void onTriggerEnter(Collider* other) override;
  void describe(Describer& d) override;

  void LauchDestruction(const Vec3& DestroyerPosition);
  // Stops this bubble's growth, drift and fade (no completion runs) and makes it opaque.
  void ResetMotion();

 private:
  void takeParts();
  void AlphaUpdate();
  void Delete();
};

}  // namespace mw
