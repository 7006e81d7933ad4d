// Physics queries and the fixed step: ray casts against colliders filtered by layer
// mask, body integration, and trigger-volume entry reports. A trigger pair is reported
// once when it starts to overlap, and only when one side has a Rigidbody (on its object
// or an ancestor), so resting trigger volumes never report each other.
#pragma once
#include <cmath>
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "engine/core/world.h"
#include "engine/core/ray.h"

namespace mw {

class Collider;
class Rigidbody;

class PhysicsSystem : public System {
 public:
  enum class TriggerQuery { Default, Hit, Ignore };

  explicit PhysicsSystem(World& w) : world_(w) {}

  Vec3 gravity{0, -9.81f, 0};
  // Whether ray casts with TriggerQuery::Default hit trigger colliders.
  bool queriesHitTriggers = true;

  // Nearest hit among enabled colliders on active objects whose layer is in the mask,
  // within maxDistance of the origin. The ray's direction need not be unit length.
  bool raycast(const Ray& ray, RaycastHit& out, float maxDistance = INFINITY,
               uint32_t layerMask = ~0u, TriggerQuery triggers = TriggerQuery::Default) const;
  // Every hit (one per collider), nearest first.
  std::vector<RaycastHit> raycastAll(const Ray& ray, float maxDistance = INFINITY,
                                     uint32_t layerMask = ~0u,
                                     TriggerQuery triggers = TriggerQuery::Default) const;

  // One physics step: integrate bodies, then report new trigger overlaps.
  void fixedStep(float dt);

  // Kept by the components themselves (while enabled on an active object).
  void addCollider(Collider* c);
  void removeCollider(Collider* c);
  void addBody(Rigidbody* b);
  void removeBody(Rigidbody* b);
  void onComponentDestroyed(Component* c) override;

  const std::vector<Collider*>& colliders() const { return colliders_; }
  // Trigger pairs overlapping as of the last step.
  size_t overlappingPairCount() const { return pairs_.size(); }

 private:
  bool castOne(const Collider* c, const Ray& unitRay, float maxDistance, uint32_t layerMask,
               bool hitTriggers, RaycastHit& hit) const;

  World& world_;
  std::vector<Collider*> colliders_;
  std::vector<Rigidbody*> bodies_;
  std::set<std::pair<const Collider*, const Collider*>> pairs_;  // (lower, higher) address
};

}  // namespace mw
