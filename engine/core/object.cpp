/*
 * Implements the transform tree and the activation state of objects and components. World poses
 * are computed by walking up the parents on each call and nothing is cached, so the local setters
 * have nothing to invalidate. Changes of parent, active flag or enabled flag are reported to the
 * World, which for the first two also receives the object's earlier hierarchy state to compare
 * with.
 */
#include "engine/core/object.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/world.h"

namespace mw {

// ---------------------------------------------------------------- Transform

void Transform::setParent(Transform* p, bool keepWorld) {
  if (p == parent_) return;
  for (Transform* a = p; a; a = a->parent_)
    if (a == this) return;  // never make a cycle
  // Both values must be read before the links change, because they are computed through the
  // current parent.
  Mat4 world = localToWorld();
  bool wasActive = owner_->activeInHierarchy();
  if (parent_) {
    auto& v = parent_->children_;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
  }
  parent_ = p;
  if (p) p->children_.push_back(this);
  if (keepWorld) {
    // Solves parent * local = world for local: under an unrotated, unscaled parent at x = 5, a
    // world x of 7 gives a local x of 2.
    Mat4 local = p ? glm::inverse(p->localToWorld()) * world : world;
    pos_ = Vec3(local[3]);
    Vec3 sx(local[0]), sy(local[1]), sz(local[2]);
    scale_ = Vec3(glm::length(sx), glm::length(sy), glm::length(sz));
    // An axis scaled to zero is divided by 1 instead, which keeps NaN out of the rotation.
    glm::mat3 r(sx / (scale_.x ? scale_.x : 1), sy / (scale_.y ? scale_.y : 1),
                sz / (scale_.z ? scale_.z : 1));
    rot_ = glm::normalize(glm::quat_cast(r));
  }
  owner_->world().onActivationChanged(owner_, wasActive);
}

Mat4 Transform::localMatrix() const {
  Mat4 m = glm::translate(Mat4(1), pos_);
  m *= glm::mat4_cast(rot_);
  m = glm::scale(m, scale_);
  return m;
}
Mat4 Transform::localToWorld() const {
  Mat4 m = localMatrix();
  // Each ancestor multiplies from the left, so a point passes through its own local matrix first
  // and the root's last.
  for (Transform* p = parent_; p; p = p->parent_) m = p->localMatrix() * m;
  return m;
}
Mat4 Transform::worldToLocal() const { return glm::inverse(localToWorld()); }
Vec3 Transform::position() const { return parent_ ? parent_->transformPoint(pos_) : pos_; }
Quat Transform::rotation() const { return parent_ ? parent_->rotation() * rot_ : rot_; }
// Multiplied axis by axis without regard to rotation, so it is only approximate when a rotated
// child sits under an unevenly scaled parent.
Vec3 Transform::lossyScale() const { return parent_ ? parent_->lossyScale() * scale_ : scale_; }
void Transform::setPosition(const Vec3& w) {
  pos_ = parent_ ? parent_->inverseTransformPoint(w) : w;
}
void Transform::setRotation(const Quat& w) {
  rot_ = parent_ ? glm::inverse(parent_->rotation()) * w : w;
}
Vec3 Transform::transformPoint(const Vec3& l) const { return Vec3(localToWorld() * Vec4(l, 1)); }
Vec3 Transform::inverseTransformPoint(const Vec3& w) const {
  return Vec3(worldToLocal() * Vec4(w, 1));
}
Vec3 Transform::transformDirection(const Vec3& l) const { return rotation() * l; }

Transform* Transform::find(const std::string& n) const {
  for (Transform* c : children_)
    if (c->owner_->name() == n) return c;
  return nullptr;
}
std::string Transform::path() const {
  std::string p = owner_->name();
  for (Transform* a = parent_; a; a = a->parent_) p = a->owner_->name() + "/" + p;
  return p;
}

// ---------------------------------------------------------------- Component

Transform& Component::transform() const { return owner_->transform(); }
World& Component::world() const { return owner_->world(); }
bool Component::isActiveAndEnabled() const {
  // owner_ is null until attach() runs, so a component not yet attached counts as inactive.
  return enabled_ && owner_ && owner_->activeInHierarchy();
}
void Component::setEnabled(bool e) {
  if (e == enabled_) return;
  enabled_ = e;
  if (owner_) owner_->world().onComponentEnabledChanged(this);
}

// ---------------------------------------------------------------- GameObject

GameObject::GameObject(World* world, std::string name)
    : world_(world), name_(std::move(name)), transform_(this) {}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
  for (const Transform* t = &transform_; t; t = t->parent())
    if (!t->gameObject()->active_) return false;
  return true;
}

void GameObject::setActive(bool a) {
  if (a == active_) return;
  // Taken before the flag flips. Under an inactive parent it is false, and the state after the
  // change is false too.
  bool was = activeInHierarchy();
  active_ = a;
  world_->onActivationChanged(this, was);
}

void GameObject::attach(std::unique_ptr<Component> c) {
  c->owner_ = this;
  // clone() copies these flags along with the other fields, so they are reset to give a copy its
  // own lifecycle. enabled_ is left alone: a disabled component stays disabled.
  c->awoken_ = c->started_ = c->enabledCalled_ = c->destroyQueued_ = false;
  Component* raw = c.get();
  components_.push_back(std::move(c));
  world_->onComponentAdded(raw);
}

// Matches the exact type name, whereas getComponent<T> also accepts derived types.
Component* GameObject::getComponentByName(const std::string& typeName) const {
  for (auto& c : components_)
    if (c->alive() && typeName == c->typeName()) return c.get();
  return nullptr;
}

}  // namespace mw
