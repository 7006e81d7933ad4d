// A collider made of a mesh's triangles (positions, indices; UVs for the hit's texture
// coordinate). Rays test the triangles through a hierarchy rebuilt only when the mesh
// or its version changes; trigger overlaps use the mesh's bounding box.
#pragma once
#include <memory>

#include "engine/physics/collider.h"
#include "engine/physics/mesh_bvh.h"
#include "engine/core/mesh.h"

namespace mw {

class MeshCollider : public Collider {
  MW_COMPONENT(MeshCollider)
 public:
  MeshPtr sharedMesh;

  bool raycastWorld(const Ray& ray, float maxDistance, RaycastHit& hit) const override;
  WorldShape worldShape() const override;
  bool hasShape() const override { return bvh() && !bvh()->empty(); }
  void describe(Describer& d) override;

  // The hierarchy for the current mesh (built on first use after a change); null without a mesh.
  const MeshBvh* bvh() const;

 private:
  // Shared, so clones of this collider reuse the same hierarchy.
  mutable std::shared_ptr<MeshBvh> bvh_;
  mutable const Mesh* bvhMesh_ = nullptr;
  mutable unsigned bvhVersion_ = 0;
};

}  // namespace mw
