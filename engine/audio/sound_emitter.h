// A sound emitter: one event of the sound bank placed on a scene object. It can be
// played (again from the start when already playing), stopped (fading out when
// `AllowFadeout` is set), asked whether it plays, and given named float parameters that
// move toward the value set at the parameter's own seek speed. The work is done by the
// AudioSystem, which also records every call for the state dump.
#pragma once
#include <string>

#include "engine/core/describe.h"

namespace mw {

class SoundEmitter : public Component {
  MW_COMPONENT(SoundEmitter)
 public:
  std::string Event;        // name of the event in the bank
  bool AllowFadeout = false;

  void Play();
  void Stop();
  bool IsPlaying() const;
  void SetParameter(const std::string& name, float value);
  // The parameter's value now (it may still be moving toward what was set).
  float GetParameter(const std::string& name) const;

  void describe(Describer& d) override;
};

}  // namespace mw
