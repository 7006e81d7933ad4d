/*
 * Every playback call goes to the world's AudioSystem with this emitter passed along, so no
 * playing state or parameter value is kept here. describe() offers the same calls by name.
 */
#include "engine/audio/sound_emitter.h"

#include "engine/audio/audio_system.h"
#include "engine/core/world.h"

namespace mw {

void SoundEmitter::Play() { world().sys<AudioSystem>().play(*this); }
void SoundEmitter::Stop() { world().sys<AudioSystem>().stop(*this, AllowFadeout); }
bool SoundEmitter::IsPlaying() const { return world().sys<AudioSystem>().isPlaying(*this); }
void SoundEmitter::SetParameter(const std::string& name, float value) {
  world().sys<AudioSystem>().setParameter(*this, name, value);
}
float SoundEmitter::GetParameter(const std::string& name) const {
  return world().sys<AudioSystem>().parameter(*this, name);
}

void SoundEmitter::describe(Describer& d) {
  d.field("Event", Event);
  d.field("AllowFadeout", AllowFadeout);
  d.readOnly("playing", [this] { return Json(IsPlaying()); });
  d.op("Play", this, &SoundEmitter::Play);
  d.op("Stop", this, &SoundEmitter::Stop);
  d.op("SetParameter", 2, [this](const Json& a) {
    // A call with too few or wrongly typed arguments is dropped here; the generic binding would
    // fill in defaults or throw.
    if (a.size() >= 2 && a[0].is_string() && a[1].is_number())
      SetParameter(a[0].get<std::string>(), a[1].get<float>());
  });
}

}  // namespace mw
