// The hair workshop's shampoo: a squeezed bottle covers the hair zones with a cap of
// foam bubbles taken from a fixed pool, sprays in the bottle's colour and dyes the hair
// a quarter of a second later; a wash sphere follows the finger in the hair workshop and
// pops the bubbles it touches (BubbleScript).
#pragma once
#include <string>
#include <vector>

#include "engine/core/describe.h"
#include "engine/core/object_pool.h"
#include "engine/core/routine.h"
#include "engine/render/material.h"

namespace mw {

class GameManagerScript;
class Animator;
class Collider;
class Drawable;
class ParticleSystem;
class SoundEmitter;

class HairSystemScript : public Component {
  MW_COMPONENT(HairSystemScript)
 public:
  static constexpr int kBubblesPerZone = 13;

  Ref<GameManagerScript> Sc_Manager;
  std::vector<ObjRef> Zones;
  ObjRef HairObj;
  ObjRef BublePrefab;
  ObjRef HeadParent;
  ObjRef WashSphere;
  MaterialPtr BlondMat, BrownMat, BlueMat, BlackMat, BleachedMat, GingerMat, PinkMat, PurpleMat, RainbowMat,
      SilverMat, RedBlackMat;
  std::vector<Color> List_C_Bottles;
  Color BubbleColor{1, 1, 1, 1};
  ObjRef G_BottleFx;
  MaterialPtr M_BottleFx;
  Ref<ParticleSystem> Ps_BottleFx;
  Ref<Collider> WhashSphereCollider;
  std::string ActualColor;
  // A cap is on the hair and its reaction still to come; cleared when the reaction plays
  // and when the cap is taken away unrinsed (DestroyBubbles).
  bool B_NeedShower = false;
  int I_InitialHeadChildren = 0;
  ObjectPool objectPool;

  void awake() override;
  void start() override;
  void update() override;
  void describe(Describer& d) override;

  void SpawnBubles(const std::string& color);
  void AnimBottle(Animator* BottleAnim);
  void PlaceFX(const std::string& color);
  void DestroyBubbles();
  void PlayHairSound(SoundEmitter* emitter);

  // A bubble removed while the eyes are closed leaves its cleaning check here; it runs
  // once the eyes are open again.
  void DeferCleaningCheck() { cleaningCheckPending_ = true; }
  bool cleaningCheckPending() const { return cleaningCheckPending_; }

  // Index of a colour name in List_C_Bottles (exact match), -1 for any other text.
  static int colorIndex(const std::string& color);
  // The hair material of a colour name, null for any other text.
  MaterialPtr hairMaterial(const std::string& color) const;
  Drawable* hairRenderer() const { return HairRenderer.get(); }

 private:
  Routine AddBubles(std::string color);
  void SpawnBubble(const Vec3& position);
  void washSphereStep();
  bool eyesClosed() const;

  Ref<Drawable> HairRenderer;
  float delaySpawn = 0.0025f;
  bool cleaningCheckPending_ = false;
};

}  // namespace mw
