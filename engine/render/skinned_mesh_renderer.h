// Draws a mesh deformed by blend-shape weights (0..100) and by bone objects of the scene.
// The mesh can be swapped at run time (`sharedMesh`); the bind poses come from it.
// Deformation runs on the CPU, only when a weight, a bone or the mesh changed.
#pragma once
#include <string>
#include <vector>

#include "engine/render/blend_shape_target.h"
#include "engine/render/drawable.h"

namespace mw {

class SkinnedMeshRenderer : public Drawable, public BlendShapeTarget {
  MW_COMPONENT(SkinnedMeshRenderer)
 public:
  SkinnedMeshRenderer() = default;
  SkinnedMeshRenderer(const SkinnedMeshRenderer& o);
  SkinnedMeshRenderer& operator=(const SkinnedMeshRenderer&) = delete;

  MeshPtr sharedMesh;
  // Bone i deforms the vertices whose boneIndices name i; a missing bone leaves its
  // vertices where this object puts them.
  std::vector<Ref<GameObject>> bones;
  Ref<GameObject> rootBone;

  // Weights are clamped to 0..100; an index outside the mesh's shapes is ignored (0 read).
  void setBlendShapeWeight(int index, float weight) override;
  float getBlendShapeWeight(int index) const;
  float blendShapeWeight(int index) const override { return getBlendShapeWeight(index); }
  int blendShapeIndex(const std::string& name) const override;
  int blendShapeCount() const;

  // The deformed mesh in this object's local space (the undeformed mesh itself when
  // nothing deforms it). Recomputed only when something changed since the last call.
  MeshPtr bakedMesh();
  MeshPtr meshToDraw() override { return bakedMesh(); }

  void describe(Describer& d) override;

 private:
  bool deforms() const;
  std::vector<float> weights_;
  MeshPtr baked_;
  const Mesh* bakedFrom_ = nullptr;
  unsigned bakedVersion_ = 0;
  bool weightsDirty_ = true;
  std::vector<Mat4> lastSkin_;
};

}  // namespace mw
