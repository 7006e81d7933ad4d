/*
 * Copies a bone's world height on each update and does nothing without a bone.
 */
#include "game/face/EyeLidDown_AdjustHeight.h"

namespace mw {

void EyeLidDown_AdjustHeight::update() {
  GameObject* b = BoneParent.get();
  if (!b) return;
  Vec3 p = transform().position();
  transform().setPosition(Vec3(p.x, b->transform().position().y, p.z));
}

}  // namespace mw
