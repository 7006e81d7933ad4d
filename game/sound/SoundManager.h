// The one facade through which the game makes sound: one emitter per kind of sound (all
// children of this object), one small operation per use, each looking at the effects or
// music switch first. A process-wide singleton that survives scene loads.
#pragma once
#include <cstdint>
#include <string>

#include "engine/audio/sound_emitter.h"
#include "engine/core/describe.h"
#include "engine/core/routine.h"

namespace mw {

class SoundManager : public Component {
  MW_COMPONENT(SoundManager)
 public:
  // The live sound manager; reads as empty once it is gone (tests build several worlds).
  static Ref<SoundManager> instance;

  std::string PaintEvent;
  std::string EraseEvent;
  Ref<SoundEmitter> LightEmitter;
  Ref<SoundEmitter> ShowerEmitter;
  Ref<SoundEmitter> AmbianceEmitter;
  Ref<SoundEmitter> EarEmitter;
  Ref<SoundEmitter> NoseEmitter;
  Ref<SoundEmitter> EyelidEmitter;
  Ref<SoundEmitter> EyebrowEmitter;
  Ref<SoundEmitter> MouthEmitter;
  Ref<SoundEmitter> SpongeEmitter;
  Ref<SoundEmitter> SpongeSplashEmitter;
  Ref<SoundEmitter> ResetEmitter;
  Ref<SoundEmitter> BasicButtonEmitter;
  Ref<SoundEmitter> StoreEmitter;
  Ref<SoundEmitter> BackgroundEmitter;
  Ref<SoundEmitter> SmallBrushEmitter;
  Ref<SoundEmitter> MediumBrushEmitter;
  Ref<SoundEmitter> BigBrushEmitter;
  Ref<SoundEmitter> RemoveStickerEmitter;
  Ref<SoundEmitter> HomeMusicEmitter;
  Ref<SoundEmitter> HomeOptionEmitter;
  Ref<SoundEmitter> HomeCheckboxEmitter;
  Ref<SoundEmitter> HomeSelectionEmitter;
  Ref<SoundEmitter> TutoEmitter;
  Ref<SoundEmitter> StickerPutEmitter;
  Ref<SoundEmitter> StickerGrabEmitter;
  Ref<SoundEmitter> StickerEmotEmitter;
  Ref<SoundEmitter> TextColorEmitter;

 private:
  bool AmbienceSwitchInterupt = false;

 public:
  bool FXOn = false;
  bool MusicOn = false;

  void awake() override;
  void start() override;

  void PlayStoreSound(float ParameterValue);
  void PlayHomeMusic();
  void StopHomeMusic();
  void PlayHomeOption();
  void PlayHomeCheckBox();
  void PlayCharacterSelection();
  void PlayDeleteSticker();
  void PlayStickerPut();
  void PlayStickerGrab();
  void PlayStickerEmote();
  void PlayTextColor();
  void PlayReset();
  void PlayLight();
  void StopLight();
  void PlaySpongeSplash();
  void PlayShowerSound();
  void StopShowerSound();
  void StartAmbiance();
  void InstantAmbianceParameter(float value);
  void StopAmbiance();
  void AmbienceSwitcher(bool GoToPhoto);
  void PlayBackgroundOneShot(float ParameterValue);
  void PlaySpongeSound();
  void StopSpongeSound();
  void PlaySmallBrushSound();
  void PlayMediumBrushSound();
  void PlayBigBrushSound();
  void StopAllSounds();
  void BasicButtonPlay();
  void PlayManipulationSound(int ID);
  void StopManipulationSound(int ID);
  void PlayEmitterOutSound(SoundEmitter* OutEmitter);

  void describe(Describer& d) override;

 private:
  Routine PhotoAmbience(uint64_t generation);
  Routine NoPhotoAmbience(uint64_t generation);
  Routine waitandstop(Ref<SoundEmitter> emitter);
  SoundEmitter* manipulationEmitter(int ID) const;

  // Each ramp knows its generation; an older one sees a newer number and ends.
  uint64_t rampGeneration_ = 0;
  RoutineHandle ramp_;
};

}  // namespace mw
