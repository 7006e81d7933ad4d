#include "engine/anim/animation_system.h"

#include <algorithm>

#include "engine/anim/animator.h"

namespace mw {

void AnimationSystem::add(Animator* a) {
  if (std::find(animators_.begin(), animators_.end(), a) == animators_.end()) animators_.push_back(a);
}
void AnimationSystem::remove(Animator* a) {
  animators_.erase(std::remove(animators_.begin(), animators_.end(), a), animators_.end());
}
void AnimationSystem::onComponentDestroyed(Component* c) {
  if (auto* a = dynamic_cast<Animator*>(c)) remove(a);
}

void AnimationSystem::evaluate(float dt) {
  // A snapshot: writing a pose may not add or remove animators, but stay safe.
  std::vector<Ref<Animator>> snap(animators_.begin(), animators_.end());
  for (auto& r : snap)
    if (Animator* a = r.get(); a && a->isActiveAndEnabled()) a->evaluate(dt);
}

}  // namespace mw
