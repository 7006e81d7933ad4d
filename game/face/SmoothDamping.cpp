/*
 * Eases one object's rotation toward another's in update.
 */
#include "game/face/SmoothDamping.h"

#include "engine/core/mathutil.h"
#include "engine/core/world.h"

namespace mw {

void SmoothDamping::update() {
  GameObject* t = target.get();
  if (!t) return;
  // The cap at 1 makes a long frame land on the target, not pass it.
  float k = clampf(world().time().deltaTime * damping, 0.f, 1.f);
  transform().setRotation(glm::slerp(transform().rotation(), t->transform().rotation(), k));
}

}  // namespace mw
