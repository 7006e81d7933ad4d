// The animation state machine of a scene object: plays an AnimatorController, keeps its
// parameter values and each layer's current state, and every frame (AnimationSystem)
// writes the mixed clip values to transforms, blend shapes and material properties at
// the clips' paths below its object. Deactivating and reactivating the object restarts
// it in the entry states with the parameters' defaults.
#pragma once
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/anim/animator_controller.h"
#include "engine/core/describe.h"
#include "engine/core/object.h"

namespace mw {

class Animator : public Component {
  MW_COMPONENT(Animator)
 public:
  ControllerPtr controller;
  float speed = 1;

  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  void SetFloat(const std::string& name, float v);
  float GetFloat(const std::string& name) const;
  void SetInteger(const std::string& name, int v);
  int GetInteger(const std::string& name) const;
  void SetBool(const std::string& name, bool v);
  bool GetBool(const std::string& name) const;
  bool hasParameter(const std::string& name) const;

  // Switch the layer to the state at once (no crossfade), at a normalised time.
  void Play(const std::string& stateName, int layer = 0, float normalizedTime = 0);
  // Fade into the state over `duration` seconds.
  void CrossFade(const std::string& stateName, float duration, int layer = 0);
  // Entry states, parameter defaults, no pending triggers.
  void restart();

  std::string currentStateName(int layer = 0) const;
  bool isInState(int layer, const std::string& name) const;
  float normalizedTime(int layer = 0) const;
  bool isInTransition(int layer = 0) const;
  int layerCount() const;
  void setLayerWeight(int layer, float w);

  // Advance by dt seconds (times `speed`), follow transitions, write the pose.
  void evaluate(float dt);

  // Layers' states, parameter values, pending triggers and the triggers set since the
  // previous call (that record is then cleared).
  Json dumpState();

  void onEnable() override;
  void onDisable() override;
  void describe(Describer& d) override;

 private:
  struct LayerRun {
    int state = -1;
    float time = 0;  // normalised
    int from = -1;   // crossfade source, -1 when none
    float fromTime = 0;
    float fade = 0, fadeDuration = 0;
    float weight = 1;
  };
  struct Channel {
    std::string path;
    ClipProperty property;
    std::string name;
    int axis;
    // resolved target
    Ref<GameObject> object;
    Ref<Component> component;
    bool warned = false;
  };
  // A copy (an instantiated animator) must bind its own targets again.
  struct BindState {
    const AnimatorController* controller = nullptr;
    BindState() = default;
    BindState(const BindState&) {}
    BindState& operator=(const BindState&) {
      controller = nullptr;
      return *this;
    }
  };

  bool ensureBound();
  void bind();
  int param(const std::string& name, AnimatorParameter::Type type, const char* what) const;
  void warnOnce(const std::string& line) const;
  float motionLength(const Motion& m) const;
  bool motionLoops(const Motion& m) const;
  void sample(const Motion& m, float normalizedTime, float weight);
  void updateLayer(int li, float dt);
  bool conditionsHold(const AnimatorTransition& t) const;
  void fire(LayerRun& run, const AnimatorTransition& t, int target);
  bool resolve(Channel& ch);
  bool readChannel(Channel& ch, float& v);
  void registerChannels(const Motion& m);

  BindState bound_;
  std::vector<float> values_;  // one per controller parameter (triggers: 0/1)
  std::vector<LayerRun> layers_;
  std::vector<Channel> channels_;
  std::unordered_map<const AnimationClip*, std::vector<int>> clipChannels_;
  std::vector<float> acc_, wsum_, final_;  // per channel, reused every frame
  std::vector<char> touched_;
  std::vector<std::string> triggersSinceDump_;
  mutable std::set<std::string> warned_;
};

}  // namespace mw
