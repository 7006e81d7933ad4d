// A fixed set of copies of one template object, made all at once and handed out one by
// one: spawn() places the next free copy at a position and rotation and activates it.
// A copy is free while it is inactive under the pool's own object, so putting it back
// there and deactivating it (despawn) returns it. The pool never grows and shares
// nothing with other pools; handing out and taking back allocate nothing.
#pragma once
#include <string>
#include <vector>

#include "engine/core/object.h"

namespace mw {

class ObjectPool {
 public:
  ObjectPool() = default;
  // A pool is never shared: a copy (of a component holding one) starts empty.
  ObjectPool(const ObjectPool&) {}
  ObjectPool& operator=(const ObjectPool&) { return *this; }

  // Makes `count` inactive copies of `templ` under a new root object called `name`.
  // A pool is made once: a second call logs and changes nothing.
  void create(World& w, GameObject* templ, const std::string& name, int count);

  // The next free copy, moved to `position` and `rotation` (world) and activated; it
  // stays under the pool's object until the caller re-parents it. nullptr when none is
  // free (or the pool was never made).
  GameObject* spawn(const Vec3& position, const Quat& rotation);
  // Back under the pool's object, keeping its world pose, and deactivated.
  void despawn(GameObject* obj);
  // Every copy still alive with despawn().
  void despawnAll();

  bool isFree(const GameObject* obj) const;
  bool owns(const GameObject* obj) const;
  const std::vector<ObjRef>& objects() const { return objects_; }
  int size() const { return int(objects_.size()); }
  int freeCount() const;
  GameObject* root() const { return root_.get(); }
  const std::string& name() const { return name_; }

 private:
  ObjRef root_;
  std::string name_;
  std::vector<ObjRef> objects_;
  size_t next_ = 0;  // where the search for a free copy begins
};

}  // namespace mw
