#include "game/makeup_hair/ChooseBrush.h"

#include "engine/anim/animator.h"
#include "engine/audio/sound_emitter.h"
#include "engine/core/world.h"
#include "engine/render/paint_surface.h"
#include "engine/render/particle_system.h"
#include "engine/ui/rect_transform.h"
#include "game/core/GameManagerScript.h"
#include "game/makeup_hair/TexturePainter.h"
#include "game/navigation/MenusAnimationsManager.h"
#include "game/sound/SoundManager.h"

namespace mw {

namespace {

constexpr const char* kNoBrush = "NoBrush";

// Ties a brush name to its print scale, stroke spacing, animator trigger, sound and effect. The
// last two are pointers to members, so one constant table serves whichever SoundManager and
// ChooseBrush are live.
struct BrushRow {
  const char* name;
  float scale;
  const char* trigger;
  float spacing;
  void (SoundManager::*sound)();
  ObjRef ChooseBrush::*effect;
};
const BrushRow kBrushes[] = {
    {"big", 0.03f, "BigBrush", 40, &SoundManager::PlayBigBrushSound, &ChooseBrush::Effect_BigBrush},
    {"mid", 0.02f, "MiddleBrush", 30, &SoundManager::PlayMediumBrushSound, &ChooseBrush::Effect_MidBrush},
    {"small", 0.01f, "SmallBrush", 20, &SoundManager::PlaySmallBrushSound, &ChooseBrush::Effect_SmallBrush},
};

SoundManager* soundManager() { return SoundManager::instance.get(); }

void setActive(const ObjRef& g, bool on) {
  if (GameObject* o = g.get()) o->setActive(on);
}

}  // namespace

void ChooseBrush::start() {
  // the painter and every paintable surface in the scene
  Initialisation = true;
  _myPainter = getComponent<TexturePainter>();
  _myCanvases.clear();
  for (GameObject* o : world().allObjects())
    if (o->activeInHierarchy())
      if (PaintSurface* s = o->getComponent<PaintSurface>()) _myCanvases.push_back(s);
  // red to start with (the brush in hand is still "mid", so no brush changes)
  SetColor(Red);
  // no brush in hand yet; a swipe comes back to the middle one
  ActualBrush = kNoBrush;
  BrushWhenSwipe = "mid";
  // the brushes' effects appear one after another
  startRoutine(this, DecalatedFx());
  // the red pot opens
  Animator* p = LastAnimator.get();
  LastAnimator = nullptr;
  reopenPot(p);
}

void ChooseBrush::SetBrush(const std::string& Choosed) {
  OnlySetBruch(Choosed);
  // The brush is already stored, so SetColor's own OnlySetBruch call returns at once. As the
  // colour is unchanged too, this call serves to clear the eraser flag and stop the sponge.
  SetColor(PreviousColor);
  StopSponge();
}

void ChooseBrush::OnlySetBruch(const std::string& Choosed) {
  if (ActualBrush == Choosed) return;
  if (PaintingSound && soundManager()) PaintingSound->Event = soundManager()->PaintEvent;
  if (Effect_BrushPaintExplosion && !givingBack_) Effect_BrushPaintExplosion->play();
  for (const BrushRow& r : kBrushes) {
    if (Choosed != r.name) continue;
    showEffect((this->*r.effect).get());
    if (_myPainter) {
      _myPainter->brushScale = r.scale;
      _myPainter->F_DistancePoints = r.spacing;
    }
    if (Animator_Brushes) Animator_Brushes->SetTrigger(r.trigger);
    if (!Initialisation)
      if (SoundManager* s = soundManager()) (s->*r.sound)();
  }
  ActualBrush = Choosed;
}

void ChooseBrush::showEffect(GameObject* which) {
  // With nullptr all three effects go off: an empty reference compares equal to it, but setActive
  // skips empty ones.
  for (const ObjRef* e : {&Effect_BigBrush, &Effect_MidBrush, &Effect_SmallBrush}) setActive(*e, e->get() == which);
}

void ChooseBrush::SetColor(const Color& TargetColor) {
  // a new colour goes to the painter and the brush effect
  if (TargetColor != PreviousColor) {
    if (_myPainter) _myPainter->brushColor = TargetColor;
    if (Effect_Material) Effect_Material->setColor(TargetColor);
    PreviousColor = TargetColor;
  }
  // every surface paints again (not erases)
  setEraserOnCanvases(0);
  // a brush back in hand: the one held, else the one parked for the sponge
  std::string brush = ActualBrush != kNoBrush ? ActualBrush : BrushWhenSwipe == kNoBrush ? "mid" : BrushWhenSwipe;
  // Picking a colour while the sponge is in use brings a brush back: with "NoBrush" in hand and
  // "big" parked the result is "big", and with nothing parked it is "mid".
  OnlySetBruch(brush);
  // the sponge is put away
  StopSponge();
}

void ChooseBrush::SetEraser() {
  // The brush is parked only when one is in hand: a second tap on the sponge must
  // not overwrite the parked brush with "NoBrush".
  if (ActualBrush != kNoBrush) BrushWhenSwipe = ActualBrush;
  ActualBrush = kNoBrush;
  // only the sponge's effect shows
  showEffect(nullptr);
  setActive(Effect_Sponge, true);
  // the painting sound becomes the wiping one, with a splash
  if (PaintingSound && soundManager()) PaintingSound->Event = soundManager()->EraseEvent;
  if (SoundManager* s = soundManager()) s->PlaySpongeSplash();
  // the sponge comes up and the brushes go down, once
  if (!SpongeEnabled) {
    // Reached only when the sponge was at rest, so a second tap repeats the splash but not the
    // triggers or the sponge sound.
    SpongeEnabled = true;
    if (Animator_Sponge) Animator_Sponge->SetTrigger("Use");
    if (Animator_Brushes) Animator_Brushes->SetTrigger("NoBrush");
    if (SoundManager* s = soundManager()) s->PlaySpongeSound();
  }
  // every surface erases
  setEraserOnCanvases(1);
  // the print keeps the last brush's size
  if (_myPainter) _myPainter->F_DistancePoints = 40;
}

void ChooseBrush::StopSponge() {
  // SetBrush gets here twice, once through SetColor; the second call ends here, so "Stop" is sent
  // once.
  if (!SpongeEnabled) return;
  setActive(Effect_Sponge, false);
  if (Animator_Sponge) Animator_Sponge->SetTrigger("Stop");
  SpongeEnabled = false;
  if (SoundManager* s = soundManager()) s->StopSpongeSound();
}

void ChooseBrush::setEraserOnCanvases(int v) {
  for (const Ref<PaintSurface>& c : _myCanvases)
    if (PaintSurface* s = c.get())
      if (s->material()) s->material()->setInt("_isEraser", v);
}

void ChooseBrush::SetRedColor() { SetColor(Red); }
void ChooseBrush::SetGreenColor() { SetColor(Green); }
void ChooseBrush::SetBlueColor() { SetColor(Blue); }
void ChooseBrush::SetBlackColor() { SetColor(Black); }
void ChooseBrush::SetWhiteColor() { SetColor(White); }
void ChooseBrush::SetYellowColor() { SetColor(Yellow); }
void ChooseBrush::SetBrownColor() { SetColor(Brown); }
void ChooseBrush::SetCyanColor() { SetColor(Cyan); }
void ChooseBrush::SetOrangeColor() { SetColor(Orange); }
void ChooseBrush::SetPurpleColor() { SetColor(Purple); }
void ChooseBrush::SetPinkColor() { SetColor(Pink); }

void ChooseBrush::SetSize(float Size) {
  // Changes the print only: the stroke spacing stays as it was, and the next change of brush
  // overwrites this scale.
  if (_myPainter) _myPainter->brushScale = Size;
}

void ChooseBrush::reopenPot(Animator* PotAnimator) {
  // the pot open before closes
  if (LastAnimator && LastAnimator.get() != PotAnimator) LastAnimator->SetTrigger("Close");
  // the chosen pot opens
  if (PotAnimator && PotAnimator != LastAnimator.get()) {
    PotAnimator->SetTrigger("Open");
    LastAnimator = PotAnimator;
  }
}

void ChooseBrush::OpenPot(Animator* PotAnimator) {
  reopenPot(PotAnimator);
  // the paint splash bursts again out of the pot
  splashAt(PotAnimator);
}

void ChooseBrush::splashAt(Animator* pot) {
  GameObject* fx = Effect_PaintExplosion.get();
  if (!fx) return;
  fx->setActive(false);
  fx->setActive(true);
  // Out of the pot's mouth: the middle of its top edge, in the pot's own space (an offset
  // in world units would land anywhere on an interface whose units are not the scene's).
  if (pot) {
    Vec3 at = pot->transform().position();
    if (auto* rt = pot->getComponent<ui::RectTransform>()) {
      Vec3 c[4];
      rt->worldCorners(c);
      at = (c[1] + c[2]) * 0.5f;
    }
    fx->transform().setPosition(at);
  }
  if (auto* ps = fx->getComponent<ParticleSystem>()) {
    ps->clear();
    ps->play();
  }
}

void ChooseBrush::StopEffects() {
  if (ParticleSystem* ps = Effect_BrushPaintExplosion.get()) ps->stop(true);
  if (GameObject* fx = Effect_PaintExplosion.get())
    if (auto* ps = fx->getComponent<ParticleSystem>()) ps->stop(true);
}

void ChooseBrush::PlaySoundPot(SoundEmitter* emitter) {
  SoundManager* s = soundManager();
  if (emitter && s && s->FXOn) emitter->Play();
}

void ChooseBrush::StartPaintingSound(SoundEmitter* emitter) {
  SoundManager* s = soundManager();
  if (emitter && s && s->FXOn) emitter->Play();
}

Routine ChooseBrush::DecalatedFx() {
  Ref<ChooseBrush> self = this;
  co_await WaitSeconds{0.5f};
  if (!self) co_return;
  // Left again within the half second: nothing is given back in another workshop (no
  // brush sound, no burst there); the parked brush stays parked for the next visit.
  MenusAnimationsManager* nav = Sc_GameManager ? Sc_GameManager->Sc_AnimationManager.get() : nullptr;
  bool inMakeup = !nav || nav->ActualWorkshop == 0;
  if (inMakeup) {
    if (SpongeEnabled) {
      if (nav && nav->Animator_Makeup_Erase) nav->Animator_Makeup_Erase->SetTrigger("Use");
    } else {
      givingBack_ = true;
      SetBrush(BrushWhenSwipe);
      givingBack_ = false;
    }
  }
  Initialisation = false;
}

Routine ChooseBrush::DecalatedOpenPot() {
  Ref<ChooseBrush> self = this;
  if (GameObject* g = LastAnimator ? LastAnimator->gameObject() : nullptr) {
    g->setActive(false);
    g->setActive(true);
  }
  co_await WaitSeconds{0.5f};
  if (!self) co_return;
  if (LastAnimator) LastAnimator->Play("iddleClose", 0, 0);
  Animator* p = LastAnimator.get();
  LastAnimator = nullptr;
  reopenPot(p);
}

void ChooseBrush::describe(Describer& d) {
  d.field("Sc_GameManager", Sc_GameManager).field("_myPainter", _myPainter);
  d.readOnly("_myCanvases", [this] {
    Json a = Json::array();
    for (const Ref<PaintSurface>& c : _myCanvases)
      a.push_back(c ? Json(c->gameObject()->transform().path()) : Json());
    return a;
  });
  d.field("Orange", Orange).field("Brown", Brown).field("Purple", Purple).field("Pink", Pink).field("Red", Red);
  d.field("Green", Green).field("Blue", Blue).field("Black", Black).field("White", White);
  d.field("Yellow", Yellow).field("Cyan", Cyan).field("PreviousColor", PreviousColor);
  d.field("LastAnimator", LastAnimator).field("Animator_Sponge", Animator_Sponge);
  d.field("Animator_Brushes", Animator_Brushes).field("SpongeEnabled", SpongeEnabled);
  d.field("ActualBrush", ActualBrush).field("BrushWhenSwipe", BrushWhenSwipe);
  d.field("Effect_BigBrush", Effect_BigBrush).field("Effect_MidBrush", Effect_MidBrush);
  d.field("Effect_SmallBrush", Effect_SmallBrush).field("Effect_PaintExplosion", Effect_PaintExplosion);
  d.field("Effect_BrushPaintExplosion", Effect_BrushPaintExplosion).field("Effect_Sponge", Effect_Sponge);
  d.readOnly("Effect_Material", [this] {
    if (!Effect_Material) return Json();
    Color c = Effect_Material->color();
    return Json::array({c.r, c.g, c.b, c.a});
  });
  d.readOnly("Initialisation", [this] { return Json(Initialisation); });
  d.field("PaintingSound", PaintingSound);
  d.op("SetBrush", this, &ChooseBrush::SetBrush);
  d.op("SetEraser", this, &ChooseBrush::SetEraser);
  d.op("StopEffects", this, &ChooseBrush::StopEffects);
  d.op("SetRedColor", this, &ChooseBrush::SetRedColor);
  d.op("SetGreenColor", this, &ChooseBrush::SetGreenColor);
  d.op("SetBlueColor", this, &ChooseBrush::SetBlueColor);
  d.op("SetBlackColor", this, &ChooseBrush::SetBlackColor);
  d.op("SetWhiteColor", this, &ChooseBrush::SetWhiteColor);
  d.op("SetYellowColor", this, &ChooseBrush::SetYellowColor);
  d.op("SetBrownColor", this, &ChooseBrush::SetBrownColor);
  d.op("SetCyanColor", this, &ChooseBrush::SetCyanColor);
  d.op("SetOrangeColor", this, &ChooseBrush::SetOrangeColor);
  d.op("SetPurpleColor", this, &ChooseBrush::SetPurpleColor);
  d.op("SetPinkColor", this, &ChooseBrush::SetPinkColor);
  d.op("SetSize", this, &ChooseBrush::SetSize);
  Ref<ChooseBrush> self = this;
  d.op("DecalatedFx", 0, [self](const Json&) { if (self) startRoutine(self.get(), self->DecalatedFx()); });
  d.op("DecalatedOpenPot", 0, [self](const Json&) { if (self) startRoutine(self.get(), self->DecalatedOpenPot()); });
}

}  // namespace mw
