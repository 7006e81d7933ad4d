/*
 * Turns pointer input into a button click for a 3D object. An unclaimed press on the prop sets
 * pressed_, which lasts across frames until the release; the button's onClick runs only if the
 * pointer is over the prop again at that moment. Both tests cast a ray from the main camera.
 */
#include "game/navigation/PhysicalColliderToButton.h"

#include "engine/core/world.h"
#include "engine/physics/physics_system.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"

namespace mw {

namespace {
// How much a pressed prop shrinks.
constexpr float kPressedScale = 0.9f;
}  // namespace

bool PhysicalColliderToButton::underPointer() const {
  Camera* cam = Camera::main(world());
  if (!cam) return false;
  RaycastHit hit;
  if (!world().sys<PhysicsSystem>().raycast(cam->screenPointToRay(world().input().pointerPosition()), hit)) return false;
  return hit.object == gameObject();
}

void PhysicalColliderToButton::setPressedLook(bool pressed) {
  Transform& t = gameObject()->transform();
  if (pressed) {
    // The rest scale is taken at each press: a prop at scale 2 dips to 1.8 and returns to exactly
    // 2.
    restScale_ = t.localScale();
    t.setLocalScale(restScale_ * kPressedScale);
  } else {
    t.setLocalScale(restScale_);
  }
}

void PhysicalColliderToButton::update() {
  const Input& in = world().input();
  if (in.pointerDown() && !in.pointerClaimed() && underPointer()) {
    pressed_ = true;
    setPressedLook(true);
  }
  if (pressed_ && in.pointerUp()) {
    pressed_ = false;
    setPressedLook(false);
    // A click: released over the prop it was pressed on.
    if (underPointer() && ButtonToInvoke) ButtonToInvoke->onClick.invoke();
  }
}

void PhysicalColliderToButton::onDisable() {
  // A release after this point may go unseen, so the scale is restored here and the press ends
  // without a click.
  if (pressed_) setPressedLook(false);
  pressed_ = false;
}

void PhysicalColliderToButton::describe(Describer& d) {
  d.field("ButtonToInvoke", ButtonToInvoke);
  d.readOnly("pressed", [this] { return Json(pressed_); });
}

}  // namespace mw
