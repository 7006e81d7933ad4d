/*
 * Turns calls from the game into Play, Stop and SetParameter on emitters wired in by the scene.
 * start() copies the effects and music switches from DataManager; operations that test a switch
 * return quietly while it is off, whereas real stops are sent regardless, so a sound begun earlier
 * can still be ended. Looping sounds are steered through event parameters, and the ambience blend
 * runs as a routine over several frames, with a generation number deciding which ramp may still
 * write. describe() publishes the same fields and operations by name.
 */
#include "game/sound/SoundManager.h"

#include "engine/core/world.h"
#include "game/core/DataManager.h"

namespace mw {

Ref<SoundManager> SoundManager::instance;

namespace {
// Emitters are wired by the scene; an empty one is simply not heard.
void play(const Ref<SoundEmitter>& e) {
  if (SoundEmitter* p = e.get()) p->Play();
}
void stop(const Ref<SoundEmitter>& e) {
  if (SoundEmitter* p = e.get()) p->Stop();
}
void set(const Ref<SoundEmitter>& e, const char* name, float v) {
  if (SoundEmitter* p = e.get()) p->SetParameter(name, v);
}
// An unwired emitter counts as silent, so a caller goes on to play(), which then does nothing.
bool playing(const Ref<SoundEmitter>& e) {
  SoundEmitter* p = e.get();
  return p && p->IsPlaying();
}
void stopWithFade(const Ref<SoundEmitter>& e) {
  if (SoundEmitter* p = e.get()) {
    // Set before Stop so that this very stop sees it; the flag is not put back afterwards.
    p->AllowFadeout = true;
    p->Stop();
  }
}
}  // namespace

// ---------------------------------------------------------------- lifecycle

void SoundManager::awake() {
  // The first manager to wake claims the static slot. A later one on another object destroys its
  // own object, while a second component on the same object is left alone.
  if (!instance) instance = this;
  else if (instance->gameObject() != gameObject()) world().destroy(gameObject());
  world().dontDestroyOnLoad(gameObject());
}

void SoundManager::start() {
  // These are copies: a later change to DataManager does not reach the manager unless someone
  // writes FXOn or MusicOn here as well.
  FXOn = DataManager::FxOn;
  MusicOn = DataManager::MusicOn;
}

// ---------------------------------------------------------------- operations

void SoundManager::PlayStoreSound(float ParameterValue) {
  if (!FXOn) return;
  // Repeated calls, each with a new step, must not restart the event; while it is sounding only
  // the parameter below moves.
  if (!playing(StoreEmitter)) play(StoreEmitter);
  set(StoreEmitter, "CurtainStep", ParameterValue);
}

void SoundManager::PlayHomeMusic() {
  // The music switch governs this operation alone; the others that test a switch look at FXOn.
  if (MusicOn) play(HomeMusicEmitter);
}
void SoundManager::StopHomeMusic() { stop(HomeMusicEmitter); }
void SoundManager::PlayHomeOption() {
  if (FXOn) play(HomeOptionEmitter);
}
void SoundManager::PlayHomeCheckBox() {
  if (FXOn) play(HomeCheckboxEmitter);
}
void SoundManager::PlayCharacterSelection() {
  if (FXOn) play(HomeSelectionEmitter);
}
void SoundManager::PlayDeleteSticker() {
  if (FXOn) play(RemoveStickerEmitter);
}
void SoundManager::PlayStickerPut() {
  if (FXOn) play(StickerPutEmitter);
}
void SoundManager::PlayStickerGrab() {
  if (FXOn) play(StickerGrabEmitter);
}
void SoundManager::PlayStickerEmote() {
  if (FXOn) play(StickerEmotEmitter);
}
void SoundManager::PlayTextColor() {
  if (FXOn) play(TextColorEmitter);
}
void SoundManager::PlayReset() {
  if (FXOn) play(ResetEmitter);
}

void SoundManager::PlayLight() {
  if (!FXOn) return;
  set(LightEmitter, "Activation", 0);
  // Activation goes to 0 before Play, so the event begins in its active state even if the last
  // StopLight left the parameter at 1.
  play(LightEmitter);
}
void SoundManager::StopLight() {
  set(LightEmitter, "Activation", 1);
  // The parameter is moved to 1 first, while the event still sounds, and then the fading stop
  // follows. FXOn is not tested, so a light switched on before effects were turned off can still
  // be silenced.
  stopWithFade(LightEmitter);
}

void SoundManager::PlaySpongeSplash() { play(SpongeSplashEmitter); }

void SoundManager::PlayShowerSound() {
  if (!FXOn) return;
  set(ShowerEmitter, "ActivateShower", 0);
  // Same pattern as the light: 0 before playing, 1 before the fading stop in StopShowerSound.
  play(ShowerEmitter);
}
void SoundManager::StopShowerSound() {
  set(ShowerEmitter, "ActivateShower", 1);
  stopWithFade(ShowerEmitter);
}

void SoundManager::StartAmbiance() {
  // The playing test makes repeated calls harmless: ambience already running carries on instead of
  // starting over.
  if (FXOn && !playing(AmbianceEmitter)) play(AmbianceEmitter);
}
void SoundManager::InstantAmbianceParameter(float value) { set(AmbianceEmitter, "Room", value); }
void SoundManager::StopAmbiance() { stop(AmbianceEmitter); }

void SoundManager::AmbienceSwitcher(bool GoToPhoto) {
  RoutineSystem& rs = world().sys<RoutineSystem>();
  // The flag is raised only when a ramp is still under way; that ramp lowers it again when it
  // finds itself superseded.
  if (ramp_.valid() && rs.isRunning(ramp_)) AmbienceSwitchInterupt = true;
  // The number must rise before the new ramp starts, so the new one matches and any older one does
  // not. With generation 4 running, this call makes it 5; the old ramp wakes, sees 4 != 5 and ends
  // without writing.
  uint64_t gen = ++rampGeneration_;
  ramp_ = rs.start(this, GoToPhoto ? PhotoAmbience(gen) : NoPhotoAmbience(gen));
}

// Raises SwitchToPhoto from 0 by each frame's deltaTime until the sum reaches 1. With frames of
// 0.3 it writes 0.3, 0.6, 0.9 and 1.2, and the next pass writes exactly 1 and ends.
Routine SoundManager::PhotoAmbience(uint64_t generation) {
  float counter = 0;
  for (;;) {
    // Tested on every pass before any write, otherwise two ramps in opposite directions would
    // fight over the same parameter.
    if (generation != rampGeneration_) {  // superseded: leave the parameter where it is
      AmbienceSwitchInterupt = false;
      co_return;
    }
    if (counter >= 1) {
      set(AmbianceEmitter, "SwitchToPhoto", 1);
      co_return;
    }
    counter += world().time().deltaTime;
    set(AmbianceEmitter, "SwitchToPhoto", counter);
    // Gives up the frame here; without this wait the loop would run through the whole ramp at
    // once.
    co_await WaitEndOfFrame{};
  }
}

// The mirror of PhotoAmbience: counts down from 1 and finishes by writing exactly 0, since the
// last step may land below it. With frames of 0.3 it writes about 0.7, 0.4, 0.1 and -0.2, then 0.
Routine SoundManager::NoPhotoAmbience(uint64_t generation) {
  float counter = 1;
  for (;;) {
    if (generation != rampGeneration_) {
      AmbienceSwitchInterupt = false;
      co_return;
    }
    if (counter <= 0) {
      set(AmbianceEmitter, "SwitchToPhoto", 0);
      co_return;
    }
    counter -= world().time().deltaTime;
    set(AmbianceEmitter, "SwitchToPhoto", counter);
    co_await WaitEndOfFrame{};
  }
}

void SoundManager::PlayBackgroundOneShot(float ParameterValue) {
  if (!FXOn) return;
  set(BackgroundEmitter, "SwitchBG", ParameterValue);
  // The parameter is written first so that the event starts with the requested background value.
  play(BackgroundEmitter);
}

void SoundManager::PlaySpongeSound() {
  if (!FXOn) return;
  set(SpongeEmitter, "StateSponge", 1);
  // StopSpongeSound only lowers StateSponge, so the loop may still be running; then setting the
  // parameter to 1 is enough to make it heard again, and Play is needed only when the event has
  // really ended.
  if (!playing(SpongeEmitter)) play(SpongeEmitter);
}
void SoundManager::StopSpongeSound() {
  if (FXOn) set(SpongeEmitter, "StateSponge", 0);  // the loop goes on, silent
}

void SoundManager::PlaySmallBrushSound() {
  if (!FXOn) return;
  set(SmallBrushEmitter, "BrushSize", 1);
  // Each brush size has its own emitter and also passes its size as BrushSize: 1 small, 2 medium,
  // 3 big.
  play(SmallBrushEmitter);
}
void SoundManager::PlayMediumBrushSound() {
  if (!FXOn) return;
  set(MediumBrushEmitter, "BrushSize", 2);
  play(MediumBrushEmitter);
}
void SoundManager::PlayBigBrushSound() {
  if (!FXOn) return;
  set(BigBrushEmitter, "BrushSize", 3);
  play(BigBrushEmitter);
}

void SoundManager::StopAllSounds() {
  // A copy: stopping never changes the tree, but the list is not ours to hold.
  std::vector<Transform*> children = transform().children();
  // Visits direct children only, whatever the switches say. An emitter living elsewhere, such as
  // one handed to PlayEmitterOutSound, is not reached. Music is stopped too when its emitter is a
  // child.
  for (Transform* c : children)
    if (auto* e = c->gameObject()->getComponent<SoundEmitter>()) e->Stop();
}

void SoundManager::BasicButtonPlay() {
  if (FXOn) play(BasicButtonEmitter);
}

// Maps a face part's number to its emitter. An unknown ID and an unwired emitter both give null,
// which the two callers test for, so a bad ID is simply silent.
SoundEmitter* SoundManager::manipulationEmitter(int ID) const {
  switch (ID) {
    case 0: return EarEmitter.get();
    case 1: return NoseEmitter.get();
    case 2: return EyelidEmitter.get();
    case 3: return EyebrowEmitter.get();
    case 4: return MouthEmitter.get();
    default: return nullptr;
  }
}

void SoundManager::PlayManipulationSound(int ID) {
  if (!FXOn) return;
  const Input& in = world().input();
  // The sound belongs to a hand or key at work: with no touch and no key at this moment the
  // request is dropped. StopManipulationSound has no such condition, as it may come after the
  // release.
  if (in.touchCount() == 0 && !in.anyKey()) return;
  if (SoundEmitter* e = manipulationEmitter(ID)) e->Play();
}
void SoundManager::StopManipulationSound(int ID) {
  if (SoundEmitter* e = manipulationEmitter(ID)) e->Stop();
}

void SoundManager::PlayEmitterOutSound(SoundEmitter* OutEmitter) {
  if (!FXOn || !OutEmitter) return;
  OutEmitter->Play();
  // The routine gets a Ref, not the raw pointer, because the emitter may be destroyed during the
  // wait.
  world().sys<RoutineSystem>().start(this, waitandstop(Ref<SoundEmitter>(OutEmitter)));
}

// Taken by value so the Ref lives in the routine's own frame across the wait. The stop comes two
// seconds after the start, even if the emitter was played again in between.
Routine SoundManager::waitandstop(Ref<SoundEmitter> emitter) {
  co_await WaitSeconds{2};
  if (SoundEmitter* e = emitter.get()) e->Stop();
}

// ---------------------------------------------------------------- describe

void SoundManager::describe(Describer& d) {
  d.field("PaintEvent", PaintEvent);
  d.field("EraseEvent", EraseEvent);
  d.field("LightEmitter", LightEmitter);
  d.field("ShowerEmitter", ShowerEmitter);
  d.field("AmbianceEmitter", AmbianceEmitter);
  d.field("EarEmitter", EarEmitter);
  d.field("NoseEmitter", NoseEmitter);
  d.field("EyelidEmitter", EyelidEmitter);
  d.field("EyebrowEmitter", EyebrowEmitter);
  d.field("MouthEmitter", MouthEmitter);
  d.field("SpongeEmitter", SpongeEmitter);
  d.field("SpongeSplashEmitter", SpongeSplashEmitter);
  d.field("ResetEmitter", ResetEmitter);
  d.field("BasicButtonEmitter", BasicButtonEmitter);
  d.field("StoreEmitter", StoreEmitter);
  d.field("BackgroundEmitter", BackgroundEmitter);
  d.field("SmallBrushEmitter", SmallBrushEmitter);
  d.field("MediumBrushEmitter", MediumBrushEmitter);
  d.field("BigBrushEmitter", BigBrushEmitter);
  d.field("RemoveStickerEmitter", RemoveStickerEmitter);
  d.field("HomeMusicEmitter", HomeMusicEmitter);
  d.field("HomeOptionEmitter", HomeOptionEmitter);
  d.field("HomeCheckboxEmitter", HomeCheckboxEmitter);
  d.field("HomeSelectionEmitter", HomeSelectionEmitter);
  d.field("TutoEmitter", TutoEmitter);
  d.field("StickerPutEmitter", StickerPutEmitter);
  d.field("StickerGrabEmitter", StickerGrabEmitter);
  d.field("StickerEmotEmitter", StickerEmotEmitter);
  d.field("TextColorEmitter", TextColorEmitter);
  // Published for reading only, through a callback that fetches the current value at each query;
  // the ramps alone should change it.
  d.readOnly("AmbienceSwitchInterupt", [this] { return Json(AmbienceSwitchInterupt); });
  d.field("FXOn", FXOn);
  d.field("MusicOn", MusicOn);

  d.op("PlayStoreSound", this, &SoundManager::PlayStoreSound);
  d.op("PlayHomeMusic", this, &SoundManager::PlayHomeMusic);
  d.op("StopHomeMusic", this, &SoundManager::StopHomeMusic);
  d.op("PlayHomeOption", this, &SoundManager::PlayHomeOption);
  d.op("PlayHomeCheckBox", this, &SoundManager::PlayHomeCheckBox);
  d.op("PlayCharacterSelection", this, &SoundManager::PlayCharacterSelection);
  d.op("PlayDeleteSticker", this, &SoundManager::PlayDeleteSticker);
  d.op("PlayStickerPut", this, &SoundManager::PlayStickerPut);
  d.op("PlayStickerGrab", this, &SoundManager::PlayStickerGrab);
  d.op("PlayStickerEmote", this, &SoundManager::PlayStickerEmote);
  d.op("PlayTextColor", this, &SoundManager::PlayTextColor);
  d.op("PlayReset", this, &SoundManager::PlayReset);
  d.op("PlayLight", this, &SoundManager::PlayLight);
  d.op("StopLight", this, &SoundManager::StopLight);
  d.op("PlaySpongeSplash", this, &SoundManager::PlaySpongeSplash);
  d.op("PlayShowerSound", this, &SoundManager::PlayShowerSound);
  d.op("StopShowerSound", this, &SoundManager::StopShowerSound);
  d.op("StartAmbiance", this, &SoundManager::StartAmbiance);
  d.op("InstantAmbianceParameter", this, &SoundManager::InstantAmbianceParameter);
  d.op("StopAmbiance", this, &SoundManager::StopAmbiance);
  d.op("AmbienceSwitcher", this, &SoundManager::AmbienceSwitcher);
  d.op("PlayBackgroundOneShot", this, &SoundManager::PlayBackgroundOneShot);
  d.op("PlaySpongeSound", this, &SoundManager::PlaySpongeSound);
  d.op("StopSpongeSound", this, &SoundManager::StopSpongeSound);
  d.op("PlaySmallBrushSound", this, &SoundManager::PlaySmallBrushSound);
  d.op("PlayMediumBrushSound", this, &SoundManager::PlayMediumBrushSound);
  d.op("PlayBigBrushSound", this, &SoundManager::PlayBigBrushSound);
  d.op("StopAllSounds", this, &SoundManager::StopAllSounds);
  d.op("BasicButtonPlay", this, &SoundManager::BasicButtonPlay);
  d.op("PlayManipulationSound", this, &SoundManager::PlayManipulationSound);
  d.op("StopManipulationSound", this, &SoundManager::StopManipulationSound);
  // The emitter argument is an object name or path; its SoundEmitter is played.
  d.op("PlayEmitterOutSound", 1, [this](const Json& a) {
    // A missing or non-string argument is ignored. A name that finds no object is passed on as
    // null, which PlayEmitterOutSound also ignores.
    if (a.empty() || !a[0].is_string()) return;
    GameObject* g = resolveObjectForSet(world(), a[0].get<std::string>());
    PlayEmitterOutSound(g ? g->getComponent<SoundEmitter>() : nullptr);
  });
}

}  // namespace mw
