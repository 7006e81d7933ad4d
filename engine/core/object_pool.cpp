/*
 * Hands out pooled copies without a separate free list: whether a copy is free is read from its
 * active flag and its parent, so changing either from outside also changes what spawn() may
 * return. The references are weak, so copies destroyed elsewhere simply drop out of the search.
 */
#include "engine/core/object_pool.h"

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace mw {

void ObjectPool::create(World& w, GameObject* templ, const std::string& name, int count) {
  // objects_ is checked as well because root_ reads as empty once the root object is destroyed.
  if (root_ || !objects_.empty()) {
    Log::write("ObjectPool " + name_ + ": already made");
    return;
  }
  name_ = name;
  GameObject* root = w.createObject(name);
  root_ = root;
  if (!templ) {
    Log::write("ObjectPool " + name + ": no template");
    return;
  }
  // The copies are made under an inactive root and deactivated before the root comes
  // back, so none of them wakes before it is first handed out.
  const bool rootWasActive = root->activeSelf();
  root->setActive(false);
  objects_.reserve(size_t(std::max(count, 0)));
  for (int i = 0; i < count; ++i) {
    GameObject* o = w.instantiate(templ, root);
    if (!o) break;
    o->setActive(false);
    objects_.emplace_back(o);
  }
  root->setActive(rootWasActive);
}

bool ObjectPool::owns(const GameObject* obj) const {
  if (!obj) return false;
  for (const ObjRef& r : objects_)
    if (r.get() == obj) return true;
  return false;
}

bool ObjectPool::isFree(const GameObject* obj) const {
  return obj && !obj->activeSelf() && root_ && obj->transform().parent() == &root_->transform();
}

int ObjectPool::freeCount() const {
  int n = 0;
  // A destroyed copy yields nullptr, which isFree counts as not free.
  for (const ObjRef& r : objects_) n += isFree(r.get());
  return n;
}

GameObject* ObjectPool::spawn(const Vec3& position, const Quat& rotation) {
  const size_t n = objects_.size();
  for (size_t k = 0; k < n; ++k) {
    // Starts after the copy handed out last and wraps round: with n = 4 and next_ = 3 it tries 3,
    // 0, 1, 2. An empty pool never reaches the modulo.
    size_t i = (next_ + k) % n;
    GameObject* o = objects_[i].get();
    if (!isFree(o)) continue;
    next_ = (i + 1) % n;
    // The pose is set before activation, so whatever reacts to the activation sees the new place.
    o->transform().setPosition(position);
    o->transform().setRotation(rotation);
    o->setActive(true);
    return o;
  }
  return nullptr;
}

void ObjectPool::despawn(GameObject* obj) {
  if (!obj || !root_) return;
  if (obj->transform().parent() != &root_->transform()) obj->transform().setParent(&root_->transform(), true);
  obj->setActive(false);
}

void ObjectPool::despawnAll() {
  for (const ObjRef& r : objects_)
    if (GameObject* o = r.get()) despawn(o);
}

}  // namespace mw
