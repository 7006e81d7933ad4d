// The makeup workshop's choice of tool (the hub's BrushManager): which brush is in hand
// and its print, the paint colour, the sponge that wipes paint off, the paint pots that
// open when touched, the brush and sponge effects and the painting sound. Its operations
// are bound to the workshop's buttons and pots; the navigation parks the brush when the
// workshop closes and starts DecalatedFx / DecalatedOpenPot when it opens again.
#pragma once
#include <string>
#include <vector>

#include "engine/core/describe.h"
#include "engine/core/routine.h"
#include "engine/render/material.h"

namespace mw {

class Animator;
class GameManagerScript;
class PaintSurface;
class ParticleSystem;
class SoundEmitter;
class TexturePainter;

class ChooseBrush : public Component {
  MW_COMPONENT(ChooseBrush)
 public:
  Ref<GameManagerScript> Sc_GameManager;
  Ref<TexturePainter> _myPainter;
  Color Orange{0, 0, 0, 0}, Brown{0, 0, 0, 0}, Purple{0, 0, 0, 0}, Pink{0, 0, 0, 0}, Red{0, 0, 0, 0},
      Green{0, 0, 0, 0}, Blue{0, 0, 0, 0}, Black{0, 0, 0, 0}, White{0, 0, 0, 0}, Yellow{0, 0, 0, 0},
      Cyan{0, 0, 0, 0};
  Color PreviousColor{0, 0, 0, 0};
  Ref<Animator> LastAnimator;
  Ref<Animator> Animator_Sponge;
  Ref<Animator> Animator_Brushes;
  bool SpongeEnabled = false;
  std::string ActualBrush = "mid";
  std::string BrushWhenSwipe = "NoBrush";
  ObjRef Effect_BigBrush, Effect_MidBrush, Effect_SmallBrush;
  ObjRef Effect_PaintExplosion;
  Ref<ParticleSystem> Effect_BrushPaintExplosion;
  ObjRef Effect_Sponge;
  MaterialPtr Effect_Material;
  Ref<SoundEmitter> PaintingSound;

  void start() override;
  void describe(Describer& d) override;

  void SetBrush(const std::string& Choosed);
  void SetEraser();
  void SetRedColor();
  void SetGreenColor();
  void SetBlueColor();
  void SetBlackColor();
  void SetWhiteColor();
  void SetYellowColor();
  void SetBrownColor();
  void SetCyanColor();
  void SetOrangeColor();
  void SetPurpleColor();
  void SetPinkColor();
  void SetSize(float Size);
  // A tap on a pot: it opens (the one open before closes) and paint splashes out of it.
  void OpenPot(Animator* PotAnimator);
  void PlaySoundPot(SoundEmitter* emitter);
  void StartPaintingSound(SoundEmitter* emitter);
  // Half a second after the workshop opens (and after the scene starts): the brush held
  // before leaving comes back, or the sponge replays its "Use".
  Routine DecalatedFx();
  // The open pot closes at once and opens again half a second later.
  Routine DecalatedOpenPot();
  // The workshop closes: the brush's drops and the pot's splash go with it.
  void StopEffects();

  bool initialising() const { return Initialisation; }
  const std::vector<Ref<PaintSurface>>& canvases() const { return _myCanvases; }

 private:
  void OnlySetBruch(const std::string& Choosed);
  void SetColor(const Color& TargetColor);
  void StopSponge();
  void setEraserOnCanvases(int v);
  void showEffect(GameObject* which);
  // OpenPot without the splash: the pot the scene or a return to the workshop opens again.
  void reopenPot(Animator* PotAnimator);
  void splashAt(Animator* pot);

  std::vector<Ref<PaintSurface>> _myCanvases;
  bool Initialisation = false;
  // The brush comes back by itself (a return to the workshop): no burst, as the child
  // did nothing.
  bool givingBack_ = false;
};

}  // namespace mw
