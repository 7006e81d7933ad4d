// CPU deformation: positions and normals get the weighted blend-shape deltas, then the
// linear blend of up to four bone matrices (bone to world times the bind pose, brought
// back into this object's local space).
#include "engine/render/skinned_mesh_renderer.h"

#include "engine/core/describe.h"

namespace mw {

// Weights come along but the bake cache does not: with a shared baked_, two objects in different
// poses would overwrite each other's vertices.
SkinnedMeshRenderer::SkinnedMeshRenderer(const SkinnedMeshRenderer& o)
    : Drawable(o), sharedMesh(o.sharedMesh), bones(o.bones), rootBone(o.rootBone), weights_(o.weights_) {
  // The copy bakes into its own mesh.
}

// Weights are percentages, clamped to 0..100; an index the mesh has no shape for is ignored. Only
// a real change marks the bake stale, so setting the same weight every frame costs no rebake.
void SkinnedMeshRenderer::setBlendShapeWeight(int index, float weight) {
  if (index < 0 || !sharedMesh || index >= int(sharedMesh->blendShapes.size())) return;
  // Grown on demand: setting index 3 first makes four entries, the others 0.
  if (weights_.size() <= size_t(index)) weights_.resize(size_t(index) + 1, 0.0f);
  float w = clampf(weight, 0.0f, 100.0f);
  if (w != weights_[size_t(index)]) {
    weights_[size_t(index)] = w;
    weightsDirty_ = true;
  }
}

float SkinnedMeshRenderer::getBlendShapeWeight(int index) const {
  if (index < 0 || size_t(index) >= weights_.size()) return 0.0f;
  return weights_[size_t(index)];
}

int SkinnedMeshRenderer::blendShapeIndex(const std::string& name) const {
  return sharedMesh ? sharedMesh->blendShapeIndex(name) : -1;
}

int SkinnedMeshRenderer::blendShapeCount() const {
  return sharedMesh ? int(sharedMesh->blendShapes.size()) : 0;
}

bool SkinnedMeshRenderer::deforms() const {
  if (!sharedMesh) return false;
  if (!bones.empty() && !sharedMesh->boneWeights.empty()) return true;
  // The two sizes can differ, since weights_ grows lazily and sharedMesh can be replaced.
  size_t n = std::min(weights_.size(), sharedMesh->blendShapes.size());
  for (size_t i = 0; i < n; ++i)
    if (weights_[i] != 0.0f) return true;
  return false;
}

// Gives sharedMesh itself when nothing deforms, so callers must not write to the result. Otherwise
// the cached bake is returned until the source, a weight or a skin matrix changes.
MeshPtr SkinnedMeshRenderer::bakedMesh() {
  if (!sharedMesh) return nullptr;
  if (!deforms()) return sharedMesh;
  const Mesh& src = *sharedMesh;
  const size_t nv = src.positions.size();

  // Skin matrices: mesh space -> world (bone pose × bind pose) -> this object's space.
  std::vector<Mat4> skin;
  // Unless both arrays match the vertex count, skinning is skipped and only blend shapes apply.
  bool skinned = !bones.empty() && src.boneWeights.size() == nv && src.boneIndices.size() == nv;
  if (skinned) {
    Mat4 toLocal = transform().worldToLocal();
    skin.resize(bones.size());
    for (size_t b = 0; b < bones.size(); ++b) {
      GameObject* bone = bones[b].get();
      if (!bone) {
        skin[b] = Mat4(1);
        continue;
      }
      Mat4 bind = b < src.bindPoses.size() ? src.bindPoses[b] : Mat4(1);
      skin[b] = toLocal * bone->transform().localToWorld() * bind;
    }
  }

  bool meshChanged = bakedFrom_ != &src || bakedVersion_ != src.version || !baked_;
  // The matrices are compared exactly; the list is empty when unskinned, so gaining or losing the
  // skin also forces a rebake.
  if (!meshChanged && !weightsDirty_ && skin == lastSkin_) return baked_;

  // Pose and weight changes rewrite the existing mesh; a new one is made only when the source
  // differs.
  if (meshChanged) {
    // Holders of the baked mesh (colliders, the painter) see it update in place.
    baked_ = std::make_shared<Mesh>(src);
    baked_->name = src.name + " (baked)";
    baked_->blendShapes.clear();
    bakedFrom_ = &src;
    bakedVersion_ = src.version;
  }
  Mesh& out = *baked_;
  // Each bake restarts from the source, otherwise deltas would pile up from one bake to the next.
  out.positions = src.positions;
  bool hasNormals = src.normals.size() == nv;
  if (hasNormals) out.normals = src.normals;

  size_t nShapes = std::min(weights_.size(), src.blendShapes.size());
  for (size_t s = 0; s < nShapes; ++s) {
    // Weight 50 gives 0.5, so a delta of 0.2 moves the vertex by 0.1.
    float w = weights_[s] / 100.0f;
    if (w == 0.0f) continue;
    const BlendShape& bs = src.blendShapes[s];
    size_t n = std::min(nv, bs.dPos.size());
    for (size_t i = 0; i < n; ++i) out.positions[i] += bs.dPos[i] * w;
    if (hasNormals && bs.dNormal.size() == nv)
      for (size_t i = 0; i < nv; ++i) out.normals[i] += bs.dNormal[i] * w;
  }

  if (skinned) {
    for (size_t i = 0; i < nv; ++i) {
      const auto& bi = src.boneIndices[i];
      const auto& bw = src.boneWeights[i];
      Mat4 m(0.0f);
      float total = 0;
      for (int k = 0; k < 4; ++k) {
        int b = bi[size_t(k)];
        float w = bw[size_t(k)];
        if (w <= 0 || b < 0 || size_t(b) >= skin.size()) continue;
        m += skin[size_t(b)] * w;
        total += w;
      }
      if (total <= 0) continue;  // unweighted vertices stay in mesh space
      // Makes up for skipped or unnormalised influences: with 0.6 and 0.2 left, the total is 0.8
      // and scaling by 1.25 restores 0.75 and 0.25.
      if (total != 1.0f) m *= 1.0f / total;
      out.positions[i] = Vec3(m * Vec4(out.positions[i], 1.0f));
      if (hasNormals) out.normals[i] = glm::mat3(m) * out.normals[i];
    }
  }
  // Added deltas and blended matrices change a normal's length; one that cancels out to nearly
  // zero becomes straight up instead of dividing by zero.
  if (hasNormals && (skinned || nShapes))
    for (auto& n : out.normals) {
      float l = glm::length(n);
      n = l > 1e-12f ? n / l : Vec3(0, 1, 0);
    }
  // The mesh object stays the same across rebakes, so the version is what shows its contents
  // changed.
  ++out.version;
  weightsDirty_ = false;
  lastSkin_ = std::move(skin);
  return baked_;
}

void SkinnedMeshRenderer::describe(Describer& d) {
  Drawable::describe(d);
  d.readOnly("sharedMesh", [this] { return sharedMesh ? Json(sharedMesh->name) : Json(); });
  d.field("bones", bones);
  d.field("rootBone", rootBone);
  d.readOnly("blendShapeWeights", [this] { return detail::toJson(weights_); });
  d.op("setBlendShapeWeight", this, &SkinnedMeshRenderer::setBlendShapeWeight);
}

}  // namespace mw
