// A physical body: velocity under gravity, drag and applied forces, integrated at every
// fixed step by the PhysicsSystem. Bodies do not collide with each other; they move
// colliders through trigger volumes (a body on an object or an ancestor counts).
#pragma once
#include "engine/core/object.h"

namespace mw {

enum class ForceMode {
  Force,           // continuous: v += F / mass * dt at the next step
  Acceleration,    // v += F * dt, mass ignored
  Impulse,         // v += F / mass, once
  VelocityChange,  // v += F, once
};

class Rigidbody : public Component {
  MW_COMPONENT(Rigidbody)
 public:
  float mass = 1;
  bool useGravity = true;
  bool isKinematic = false;  // moved by code only; still reports triggers
  Vec3 velocity{0, 0, 0};
  float drag = 0;            // linear damping per second

  void addForce(const Vec3& f, ForceMode mode = ForceMode::Force);
  // One integration step; called by the PhysicsSystem.
  void integrate(float dt, const Vec3& gravity);

  void onEnable() override;
  void onDisable() override;
  void describe(Describer& d) override;

 private:
  Vec3 force_{0, 0, 0};   // accumulated continuous force until the next step
  Vec3 accel_{0, 0, 0};   // accumulated acceleration until the next step
};

}  // namespace mw
