/*
 * Casts rays against a mesh's triangles in local space and turns the nearest hit back into a world
 * point, normal and texture coordinate. bvh() is the common entry: raycastWorld, worldShape and
 * hasShape go through it, so whichever runs first after a mesh change pays for the rebuild.
 */
#include "engine/physics/mesh_collider.h"

#include <cmath>

#include "engine/core/describe.h"

namespace mw {

const MeshBvh* MeshCollider::bvh() const {
  if (!sharedMesh) return nullptr;
  // A mesh edited in place keeps its address, so its version must change for the edit to be
  // noticed.
  if (!bvh_ || bvhMesh_ != sharedMesh.get() || bvhVersion_ != sharedMesh->version) {
    // A new hierarchy is made instead of refilling the old one, which other colliders may share.
    auto b = std::make_shared<MeshBvh>();
    b->build(*sharedMesh);
    bvh_ = std::move(b);
    bvhMesh_ = sharedMesh.get();
    bvhVersion_ = sharedMesh->version;
  }
  return bvh_.get();
}

bool MeshCollider::raycastWorld(const Ray& ray, float maxDistance, RaycastHit& hit) const {
  const MeshBvh* b = bvh();
  if (!b || b->empty()) return false;
  Mat4 m = transform().localToWorld();
  glm::mat3 m3(m);
  if (std::fabs(glm::determinant(m3)) < 1e-18f) return false;
  Mat4 inv = glm::inverse(m);
  Vec3 o = Vec3(inv * Vec4(ray.origin, 1)), d = Vec3(inv * Vec4(ray.direction, 0));
  MeshBvh::TriHit th;
  // d is not normalised, so t stays a world distance: at scale 2 a unit ray becomes 0.5 long
  // locally, and a surface 3 local units away is hit at t = 6.
  if (!b->raycast(o, d, maxDistance, th)) return false;
  const Mesh& mesh = *sharedMesh;
  size_t i0 = mesh.indices[size_t(th.triangle) * 3], i1 = mesh.indices[size_t(th.triangle) * 3 + 1],
         i2 = mesh.indices[size_t(th.triangle) * 3 + 2];
  hit.distance = th.t;
  hit.point = ray.at(th.t);
  hit.triangleIndex = th.triangle;
  float w0 = 1 - th.u - th.v;
  if (mesh.uvs.size() == mesh.positions.size())
    hit.textureCoord = mesh.uvs[i0] * w0 + mesh.uvs[i1] * th.u + mesh.uvs[i2] * th.v;
  else
    hit.textureCoord = Vec2(0);
  Vec3 a = mesh.positions[i0], e1 = mesh.positions[i1] - a, e2 = mesh.positions[i2] - a;
  Vec3 wn = glm::transpose(glm::inverse(m3)) * glm::cross(e1, e2);
  float l = glm::length(wn);
  wn = l > 0 ? wn / l : -ray.direction;
  // The face's normal on the side the ray came from.
  hit.normal = glm::dot(wn, ray.direction) > 0 ? -wn : wn;
  return true;
}

WorldShape MeshCollider::worldShape() const {
  const MeshBvh* b = bvh();
  if (!b || b->empty()) {
    // Without triangles the shape is a zero-size box at the object's origin.
    WorldShape s = worldBox(Vec3(0), Vec3(0));
    return s;
  }
  Vec3 mn = b->boundsMin(), mx = b->boundsMax();
  return worldBox((mn + mx) * 0.5f, mx - mn);
}

void MeshCollider::describe(Describer& d) {
  Collider::describe(d);
  d.readOnly("mesh", [this] { return sharedMesh ? Json(sharedMesh->name) : Json(); });
  d.readOnly("triangles", [this] { return sharedMesh ? sharedMesh->triangleCount() : 0; });
}

}  // namespace mw
