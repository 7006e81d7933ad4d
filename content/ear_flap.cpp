#include "content/ear_flap.h"

#include "engine/core/world.h"

namespace mw {

namespace {
// p as a signed fraction of the limit on its side (a little past 1 while springing back).
float fraction(float p, float lo, float hi) {
  float f = p >= 0 ? (hi > 1e-6f ? p / hi : 0.f) : (lo < -1e-6f ? -p / lo : 0.f);
  return clampf(f, -1.25f, 1.25f);
}
}  // namespace

Quat EarFlap::rotationFor(const Vec3& c) const {
  float side = left ? 1.f : -1.f;
  // outward is +x for the left ear and -x for the right one
  float out = left ? fraction(c.x, minX, maxX) : -fraction(c.x, minX, maxX);
  float turn = out * (out > 0 ? turnOutDeg : turnInDeg);
  float up = fraction(c.y, minY, maxY);
  float flap = up * (up > 0 ? flapUpDeg : flapDownDeg);
  // in the head's axes at the ear's root: the flap about the view axis lifts the tip,
  // the turn about the vertical swings it toward the face
  Quat r = glm::angleAxis(glm::radians(side * flap), Vec3(0, 0, 1)) *
           glm::angleAxis(glm::radians(side * turn), Vec3(0, 1, 0));
  return restRotation * r;
}

void EarFlap::lateUpdate() {
  GameObject* c = controller.get();
  if (!c) return;
  transform().setLocalRotation(rotationFor(c->transform().localPosition()));
}

void EarFlap::describe(Describer& d) {
  d.field("controller", controller).field("left", left);
  d.field("minX", minX).field("maxX", maxX).field("minY", minY).field("maxY", maxY);
  d.field("flapUpDeg", flapUpDeg).field("flapDownDeg", flapDownDeg).field("turnOutDeg", turnOutDeg).field("turnInDeg", turnInDeg);
}

}  // namespace mw
