// Runs every enabled Animator once per frame, in the frame's animation block (after
// update, routines and tweens; before lateUpdate).
#pragma once
#include <vector>

#include "engine/core/world.h"

namespace mw {

class Animator;

class AnimationSystem : public System {
 public:
  explicit AnimationSystem(World& w) : world_(w) {}

  void evaluate(float dt);
  void add(Animator* a);
  void remove(Animator* a);
  void onComponentDestroyed(Component* c) override;
  size_t animatorCount() const { return animators_.size(); }

 private:
  World& world_;
  std::vector<Animator*> animators_;  // in the order they were enabled
};

}  // namespace mw
