/*
 * Collects forces between physics steps and turns them into motion. Impulse and VelocityChange
 * alter velocity at once, while Force and Acceleration add up until integrate consumes and zeroes
 * them. Enabling registers the body with the PhysicsSystem, and disabling removes it.
 */
#include "engine/physics/rigidbody.h"

#include "engine/core/describe.h"
#include "engine/core/world.h"
#include "engine/physics/physics_system.h"

namespace mw {

void Rigidbody::addForce(const Vec3& f, ForceMode mode) {
  // The floor keeps the division finite when mass is zero or negative.
  float m = mass > 1e-6f ? mass : 1e-6f;
  switch (mode) {
    case ForceMode::Force: force_ += f; break;
    case ForceMode::Acceleration: accel_ += f; break;
    case ForceMode::Impulse: velocity += f / m; break;
    case ForceMode::VelocityChange: velocity += f; break;
  }
}

void Rigidbody::integrate(float dt, const Vec3& gravity) {
  // Pending forces are dropped, so they cannot burst out once the body stops being kinematic.
  if (isKinematic) {
    force_ = accel_ = Vec3(0);
    return;
  }
  float m = mass > 1e-6f ? mass : 1e-6f;
  Vec3 a = force_ / m + accel_ + (useGravity ? gravity : Vec3(0));
  force_ = accel_ = Vec3(0);
  // Semi-implicit Euler: the new velocity moves the body.
  velocity += a * dt;
  // Clamped at zero so strong drag stops the body instead of reversing it: drag 60 with dt 0.02
  // would give -0.2.
  if (drag > 0) velocity *= std::max(0.f, 1.f - drag * dt);
  Transform& t = transform();
  t.setPosition(t.position() + velocity * dt);
}

void Rigidbody::onEnable() { world().sys<PhysicsSystem>().addBody(this); }
void Rigidbody::onDisable() {
  if (auto* ps = world().sysIfAny<PhysicsSystem>()) ps->removeBody(this);
}

void Rigidbody::describe(Describer& d) {
  d.field("mass", mass).field("useGravity", useGravity).field("isKinematic", isKinematic);
  d.field("velocity", velocity).field("drag", drag);
  d.op("addForce", 3, [this](const Json& a) {
    if (a.size() == 3 && a[0].is_number() && a[1].is_number() && a[2].is_number())
      addForce(Vec3(a[0].get<float>(), a[1].get<float>(), a[2].get<float>()));
  });
}

}  // namespace mw
