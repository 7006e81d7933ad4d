// Scene objects, their transforms and components, and weak references to them.
// A scene object is owned by its World (by scene); components are owned by their object.
// Space convention: left-handed, x right, y up, z forward (into the screen for a camera
// with identity rotation). Angles in the public API are degrees.
#pragma once
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/mathutil.h"

namespace mw {

class World;
class GameObject;
class Component;
class Describer;
class Collider;

// A weak reference: reads as empty once its target has been destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p);  // defined below, needs the alive token
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& o) : ptr_(o.raw()), alive_(o.token()) {}

  T* get() const {
    auto a = alive_.lock();
    return (a && *a) ? ptr_ : nullptr;
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }

  T* raw() const { return ptr_; }
  const std::weak_ptr<bool>& token() const { return alive_; }

 private:
  T* ptr_ = nullptr;
  std::weak_ptr<bool> alive_;
};

// Shared by objects and components: the alive token that weak references watch.
class Lifetime {
 public:
  Lifetime() : alive_(std::make_shared<bool>(true)) {}
  // A copy is a new identity: references to the original never see the copy.
  Lifetime(const Lifetime&) : alive_(std::make_shared<bool>(true)) {}
  Lifetime& operator=(const Lifetime&) { return *this; }
  virtual ~Lifetime() { *alive_ = false; }
  bool alive() const { return *alive_; }
  std::weak_ptr<bool> token() const { return alive_; }

 protected:
  void markDead() { *alive_ = false; }

 private:
  std::shared_ptr<bool> alive_;
};

template <class T>
Ref<T>::Ref(T* p) : ptr_(p) {
  if (p) alive_ = static_cast<const Lifetime*>(p)->token();
}

class Transform {
 public:
  explicit Transform(GameObject* owner) : owner_(owner) {}

  GameObject* gameObject() const { return owner_; }
  Transform* parent() const { return parent_; }
  // This transform or one of its parents is `p`.
  bool isChildOf(const Transform& p) const {
    for (const Transform* t = this; t; t = t->parent_)
      if (t == &p) return true;
    return false;
  }
  const std::vector<Transform*>& children() const { return children_; }
  int childCount() const { return int(children_.size()); }
  Transform* child(int i) const { return children_.at(size_t(i)); }
  // Re-parents; keepWorld keeps the world pose. Re-parenting during a frame is safe:
  // the child lists are only walked through copies.
  void setParent(Transform* p, bool keepWorld = true);

  Vec3 localPosition() const { return pos_; }
  Quat localRotation() const { return rot_; }
  Vec3 localScale() const { return scale_; }
  Vec3 localEulerAngles() const { return toEulerDeg(rot_); }
  void setLocalPosition(const Vec3& v) { pos_ = v; }
  void setLocalRotation(const Quat& q) { rot_ = q; }
  void setLocalScale(const Vec3& s) { scale_ = s; }
  void setLocalEulerAngles(const Vec3& deg) { rot_ = eulerDeg(deg); }

  Mat4 localMatrix() const;
  Mat4 localToWorld() const;
  Mat4 worldToLocal() const;
  Vec3 position() const;
  Quat rotation() const;
  Vec3 lossyScale() const;
  Vec3 eulerAngles() const { return toEulerDeg(rotation()); }
  void setPosition(const Vec3& world);
  void setRotation(const Quat& world);

  Vec3 transformPoint(const Vec3& local) const;
  Vec3 inverseTransformPoint(const Vec3& world) const;
  Vec3 transformDirection(const Vec3& local) const;  // rotation only
  Vec3 forward() const { return transformDirection(Vec3(0, 0, 1)); }
  Vec3 up() const { return transformDirection(Vec3(0, 1, 0)); }
  Vec3 right() const { return transformDirection(Vec3(1, 0, 0)); }

  Transform* find(const std::string& childName) const;  // direct children only
  std::string path() const;                             // "Root/Child/Leaf"

 private:
  friend class GameObject;
  friend class World;
  GameObject* owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vec3 pos_{0, 0, 0};
  Quat rot_{1, 0, 0, 0};
  Vec3 scale_{1, 1, 1};
};

class Component : public Lifetime {
 public:
  virtual ~Component() = default;
  virtual const char* typeName() const = 0;

  GameObject* gameObject() const { return owner_; }
  Transform& transform() const;
  World& world() const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool e);
  // Enabled and its object active in the hierarchy.
  bool isActiveAndEnabled() const;

  // Lifecycle hooks, called by the frame in the order of docs/ARCHITECTURE.md (One frame).
  virtual void awake() {}
  virtual void onEnable() {}
  virtual void start() {}
  virtual void update() {}
  virtual void lateUpdate() {}
  virtual void fixedUpdate() {}
  virtual void onPostRender() {}
  virtual void onTriggerEnter(Collider* other) {}
  virtual void onDisable() {}
  virtual void onDestroy() {}

  // Fields and public operations by name (dump, script `set` and `invoke`, scene bindings).
  virtual void describe(Describer& d) {}

  // Copy for World::instantiate (MW_COMPONENT provides it for copyable components).
  virtual std::unique_ptr<Component> clone() const { return nullptr; }

  template <class T>
  T* getComponent() const;

 private:
  friend class GameObject;
  friend class World;
  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // onEnable delivered and onDisable not yet
  bool destroyQueued_ = false;
};

// Declares the type name used by the dump, `invoke` and `set`.
#define MW_COMPONENT(Name)                                            \
 public:                                                              \
  static constexpr const char* kTypeName = #Name;                     \
  const char* typeName() const override { return kTypeName; }         \
  std::unique_ptr<::mw::Component> clone() const override {           \
    if constexpr (std::is_copy_constructible_v<Name>)                 \
      return std::make_unique<Name>(*this);                           \
    else                                                              \
      return nullptr;                                                 \
  }

class GameObject : public Lifetime {
 public:
  GameObject(World* world, std::string name);
  ~GameObject() override;

  const std::string& name() const { return name_; }
  void setName(std::string n) { name_ = std::move(n); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string t) { tag_ = std::move(t); }
  int layer() const { return layer_; }
  void setLayer(int l) { layer_ = l; }

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  World& world() const { return *world_; }
  int sceneId() const { return sceneId_; }

  bool activeSelf() const { return active_; }
  bool activeInHierarchy() const;
  void setActive(bool a);

  template <class T, class... Args>
  T* addComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* p = c.get();
    attach(std::move(c));
    return p;
  }
  template <class T>
  T* getComponent() const {
    for (auto& c : components_)
      if (c->alive())
        if (auto* p = dynamic_cast<T*>(c.get())) return p;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (c->alive())
        if (auto* p = dynamic_cast<T*>(c.get())) out.push_back(p);
    return out;
  }
  // Searches this object and then its descendants, depth first.
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const;
  Component* getComponentByName(const std::string& typeName) const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  friend class World;
  friend class Component;
  void attach(std::unique_ptr<Component> c);

  World* world_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool active_ = true;
  int sceneId_ = 0;
  bool destroyQueued_ = false;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* Component::getComponent() const {
  return owner_->getComponent<T>();
}

template <class T>
T* GameObject::getComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy()) return nullptr;
  if (T* p = getComponent<T>()) return p;
  for (Transform* c : transform_.children())
    if (T* p = c->gameObject()->getComponentInChildren<T>(includeInactive)) return p;
  return nullptr;
}

using ObjRef = Ref<GameObject>;

}  // namespace mw
