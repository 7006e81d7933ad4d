/*
 * Keeps the lists of enabled colliders and bodies, answers ray queries over them and reports
 * trigger entries. Both ray queries normalise the direction and pass each collider through
 * castOne. fixedStep first moves the bodies, then collects the overlapping pairs, and only then
 * calls handlers. pairs_ carries the overlaps from one step to the next, so a lasting overlap is
 * reported once, on the step it begins.
 */
#include "engine/physics/physics_system.h"

#include <algorithm>

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace mw {

namespace {
template <class T>
void addOnce(std::vector<T*>& v, T* p) {
  if (std::find(v.begin(), v.end(), p) == v.end()) v.push_back(p);
}
template <class T>
void removeFrom(std::vector<T*>& v, const void* p) {
  v.erase(std::remove(v.begin(), v.end(), p), v.end());
}
// Orders the two pointers so that a pair has one key whichever collider comes first.
std::pair<const Collider*, const Collider*> key(const Collider* a, const Collider* b) {
  return a < b ? std::make_pair(a, b) : std::make_pair(b, a);
}
}  // namespace

void PhysicsSystem::addCollider(Collider* c) { addOnce(colliders_, c); }
void PhysicsSystem::removeCollider(Collider* c) {
  removeFrom(colliders_, c);
  // Forgetting the collider's pairs leaves no stale pointers in the set, and lets an overlap count
  // as new when the collider is enabled again.
  for (auto it = pairs_.begin(); it != pairs_.end();)
    it = (it->first == c || it->second == c) ? pairs_.erase(it) : std::next(it);
}
void PhysicsSystem::addBody(Rigidbody* b) { addOnce(bodies_, b); }
void PhysicsSystem::removeBody(Rigidbody* b) { removeFrom(bodies_, b); }

void PhysicsSystem::onComponentDestroyed(Component* c) {
  if (auto* col = dynamic_cast<Collider*>(c)) removeCollider(col);
  if (auto* b = dynamic_cast<Rigidbody*>(c)) removeBody(b);
}

bool PhysicsSystem::castOne(const Collider* c, const Ray& r, float maxDistance, uint32_t mask,
                            bool hitTriggers, RaycastHit& hit) const {
  // The cheap filters run first, so the shape test is reached only by colliders the query can
  // accept.
  if (!c->alive() || !c->isActiveAndEnabled()) return false;
  if (!(layerBit(c->gameObject()->layer()) & mask)) return false;
  if (c->isTrigger && !hitTriggers) return false;
  if (!c->hasShape()) return false;
  if (!c->raycastWorld(r, maxDistance, hit)) return false;
  hit.collider = const_cast<Collider*>(c);
  hit.object = c->gameObject();
  return true;
}

bool PhysicsSystem::raycast(const Ray& ray, RaycastHit& out, float maxDistance, uint32_t layerMask,
                            TriggerQuery triggers) const {
  float len = glm::length(ray.direction);
  // The comparisons are written negated so that NaN fails them too, as does a zero direction.
  if (!(len > 0) || !std::isfinite(len) || !(maxDistance >= 0)) return false;
  Ray r{ray.origin, ray.direction / len};
  bool hitTriggers = triggers == TriggerQuery::Default ? queriesHitTriggers : triggers == TriggerQuery::Hit;
  bool found = false;
  float best = maxDistance;
  for (const Collider* c : colliders_) {
    RaycastHit h;
    // The best distance so far is passed on as the limit, so later colliders are searched only up
    // to it. A first hit exactly at maxDistance still counts, and on a tie the earlier collider
    // stays.
    if (castOne(c, r, best, layerMask, hitTriggers, h) && (!found || h.distance < best)) {
      best = h.distance;
      out = h;
      found = true;
    }
  }
  return found;
}

std::vector<RaycastHit> PhysicsSystem::raycastAll(const Ray& ray, float maxDistance, uint32_t layerMask,
                                                  TriggerQuery triggers) const {
  std::vector<RaycastHit> hits;
  float len = glm::length(ray.direction);
  if (!(len > 0) || !std::isfinite(len) || !(maxDistance >= 0)) return hits;
  Ray r{ray.origin, ray.direction / len};
  bool hitTriggers = triggers == TriggerQuery::Default ? queriesHitTriggers : triggers == TriggerQuery::Hit;
  for (const Collider* c : colliders_) {
    RaycastHit h;
    if (castOne(c, r, maxDistance, layerMask, hitTriggers, h)) hits.push_back(h);
  }
  // Being stable, the sort keeps hits at equal distance in the order of colliders_.
  std::stable_sort(hits.begin(), hits.end(),
                   [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  return hits;
}

void PhysicsSystem::fixedStep(float dt) {
  // 1. bodies move (a snapshot: a body's object may be changed by nobody here, but stay safe)
  std::vector<Ref<Rigidbody>> bodies(bodies_.begin(), bodies_.end());
  for (auto& b : bodies)
    if (Rigidbody* rb = b.get(); rb && rb->isActiveAndEnabled()) rb->integrate(dt, gravity);

  // 2. overlaps of every trigger with every other collider
  struct Entry {
    Collider* c;
    WorldShape shape;
    Rigidbody* body;
  };
  // Shapes and bodies are worked out once per collider, after the movement above, so the pair loop
  // need not recompute them.
  std::vector<Entry> es;
  es.reserve(colliders_.size());
  for (Collider* c : colliders_)
    if (c->alive() && c->isActiveAndEnabled() && c->hasShape())
      es.push_back({c, c->worldShape(), c->attachedRigidbody()});
  std::set<std::pair<const Collider*, const Collider*>> now;
  std::vector<std::pair<Ref<Collider>, Ref<Collider>>> entered;
  for (size_t i = 0; i < es.size(); ++i)
    for (size_t j = i + 1; j < es.size(); ++j) {
      const Entry &a = es[i], &b = es[j];
      // A pair needs at least one trigger and at least one body; colliders on one object or under
      // one body do not report each other.
      if (!a.c->isTrigger && !b.c->isTrigger) continue;
      if (!a.body && !b.body) continue;
      if (a.c->gameObject() == b.c->gameObject() || (a.body && a.body == b.body)) continue;
      if (!shapesOverlap(a.shape, b.shape)) continue;
      auto k = key(a.c, b.c);
      now.insert(k);
      // pairs_ still holds the previous step's overlaps here, so only pairs missing from it count
      // as entered.
      if (!pairs_.count(k)) entered.emplace_back(a.c, b.c);
    }
  // Must come before the handlers run: one that disables a collider erases its pairs from pairs_,
  // and assigning later would bring them back.
  pairs_ = std::move(now);

  // 3. reports, after the scan: handlers may disable colliders or destroy objects. A pair
  // whose colliders are both still on is reported to both sides, even when the first
  // handler switches its own collider off (that only stops its later pairs).
  auto deliver = [](const Ref<Collider>& self, const Ref<Collider>& other) {
    if (!self || !other) return;
    // The component list is copied because a handler may add or remove components while it is
    // walked.
    std::vector<Ref<Component>> cs;
    for (auto& c : self->gameObject()->components()) cs.emplace_back(c.get());
    for (auto& r : cs) {
      Component* c = r.get();
      if (!c || !c->isActiveAndEnabled()) continue;
      // Checked again before each call, since the previous handler may have destroyed either
      // collider.
      if (!self || !other) return;
      c->onTriggerEnter(other.get());
    }
  };
  for (auto& [ra, rb] : entered) {
    Collider *a = ra.get(), *b = rb.get();
    // An earlier pair's handler may have switched one of these off, in which case neither side
    // hears of it.
    if (!a || !b || !a->isActiveAndEnabled() || !b->isActiveAndEnabled()) continue;
    deliver(ra, rb);
    deliver(rb, ra);
  }
}

}  // namespace mw
