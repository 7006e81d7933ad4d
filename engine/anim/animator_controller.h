// The data of an animation state machine, shared by every animator that plays it:
// parameters with defaults, and layers of named states joined by transitions. A state
// plays a clip or a blend tree (clips mixed by one or two float parameters). Lists are
// deques so that references returned by the add* builders stay valid.
#pragma once
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/core/mathutil.h"

namespace mw {

struct BlendTree;

// What a state (or a blend-tree child) plays: a clip, a blend tree, or nothing.
struct Motion {
  ClipPtr clip;
  std::shared_ptr<BlendTree> tree;
  Motion() = default;
  Motion(ClipPtr c) : clip(std::move(c)) {}
  Motion(std::shared_ptr<BlendTree> t) : tree(std::move(t)) {}
  bool empty() const { return !clip && !tree; }
};

struct BlendChild {
  Motion motion;
  float threshold = 0;  // 1D trees
  Vec2 position{0, 0};  // 2D trees
};

struct BlendTree {
  enum Type {
    Simple1D,    // linear between the two thresholds around the parameter, held at the ends
    Freeform2D,  // gradient-band weights over the children's positions
  };
  Type type = Simple1D;
  std::string parameter;   // x
  std::string parameterY;  // y (2D)
  std::vector<BlendChild> children;

  BlendTree& add(Motion m, float threshold);
  BlendTree& add(Motion m, Vec2 position);
  // Child weights (summing to 1) for a parameter point.
  void weights(float x, float y, std::vector<float>& out) const;
};

struct AnimatorParameter {
  enum Type { Float, Int, Bool, Trigger };
  std::string name;
  Type type = Float;
  float defaultValue = 0;  // float, int or bool (0/1); triggers start unset
};

struct AnimatorCondition {
  enum Mode { If, IfNot, Greater, Less, Equals, NotEqual };
  Mode mode = If;          // If: bool/trigger set; IfNot: bool clear
  std::string parameter;
  float threshold = 0;     // Greater/Less for floats and ints, Equals/NotEqual for ints
};

struct AnimatorTransition {
  std::string to;  // target state name
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1;        // normalised time of the source state
  float duration = 0;        // crossfade, seconds; 0 switches at once
  float offset = 0;          // normalised start time in the target
  bool canTransitionToSelf = true;  // any-state transitions only

  AnimatorTransition& when(const std::string& p, AnimatorCondition::Mode m = AnimatorCondition::If,
                           float threshold = 0);
};

struct AnimatorState {
  std::string name;
  Motion motion;
  float speed = 1;
  std::string speedParameter;  // optional float multiplying speed
  std::deque<AnimatorTransition> transitions;

  AnimatorTransition& addTransition(const std::string& to);
};

struct AnimatorLayer {
  std::string name;
  float defaultWeight = 1;  // the first layer always counts fully
  std::string entryState;   // empty: the first state
  std::deque<AnimatorState> states;
  std::deque<AnimatorTransition> anyStateTransitions;

  AnimatorState& addState(const std::string& name, Motion m = {});
  AnimatorTransition& addAnyStateTransition(const std::string& to);
  int stateIndex(const std::string& name) const;  // -1 when absent
  int entryIndex() const;
};

class AnimatorController {
 public:
  std::string name;
  std::vector<AnimatorParameter> parameters;
  std::deque<AnimatorLayer> layers;

  AnimatorController& addFloat(const std::string& n, float def = 0);
  AnimatorController& addInt(const std::string& n, int def = 0);
  AnimatorController& addBool(const std::string& n, bool def = false);
  AnimatorController& addTrigger(const std::string& n);
  AnimatorLayer& addLayer(const std::string& n);
  int parameterIndex(const std::string& n) const;

  // Faults in the data (unknown states or parameters, empty layers), one line each.
  std::vector<std::string> validate() const;
};

using ControllerPtr = std::shared_ptr<AnimatorController>;

}  // namespace mw
