/*
 * Merges the drawables supplied by a callback into one world-space mesh. The first meshToDraw()
 * call with a new frame number empties the buffers, walks the list and bakes each usable source's
 * transform and colour into its vertices; later calls in that frame return the same mesh. Each
 * rebuild raises the version so that GPU copies refresh.
 */
#include "engine/render/mesh_batch.h"

#include "engine/core/describe.h"
#include "engine/core/world.h"

namespace mw {

MeshPtr MeshBatch::meshToDraw() {
  const long frame = world().time().frameCount;
  if (frame == builtFrame_) return mesh_;
  builtFrame_ = frame;
  // A copy made by instantiate shares the pointer: give it its own mesh.
  if (mesh_.use_count() > 1) mesh_ = std::make_shared<Mesh>();
  Mesh& m = *mesh_;
  m.positions.clear();
  m.normals.clear();
  m.uvs.clear();
  m.colors.clear();
  m.indices.clear();
  batched_ = 0;
  list_.clear();
  if (sources) sources(list_);
  for (Drawable* d : list_) {
    if (!d || !d->gameObject()->activeInHierarchy()) continue;
    // Done before the mesh, material and alpha tests, so a source skipped by those is switched off
    // as well.
    d->setEnabled(false);  // drawn here only
    MeshPtr src = d->meshToDraw();
    MaterialPtr mat = d->sharedMaterial();
    if (!src || src->positions.empty() || !mat) continue;
    const Color c = d->drawColor(*mat, "_Color") * d->drawColor(*mat, "_TintColor");
    if (c.a <= 0) continue;
    const Mat4 model = d->transform().localToWorld();
    const glm::mat3 normalM = glm::mat3(model);
    // Indices are shifted by the vertices already merged: after a source with 4 vertices, the next
    // one's index 2 becomes 6.
    const uint32_t base = uint32_t(m.positions.size());
    const bool hasN = src->normals.size() == src->positions.size();
    const bool hasUv = src->uvs.size() == src->positions.size();
    const bool hasC = src->colors.size() == src->positions.size();
    for (size_t i = 0; i < src->positions.size(); ++i) {
      m.positions.push_back(Vec3(model * Vec4(src->positions[i], 1)));
      Vec3 n = hasN ? normalM * src->normals[i] : Vec3(0, 0, -1);
      float l = glm::length(n);
      m.normals.push_back(l > 1e-12f ? n / l : Vec3(0, 0, -1));
      m.uvs.push_back(hasUv ? src->uvs[i] : Vec2(0));
      m.colors.push_back(hasC ? src->colors[i] * c : c);
    }
    for (uint32_t idx : src->indices) m.indices.push_back(base + idx);
    ++batched_;
  }
  ++m.version;
  return mesh_;
}

void MeshBatch::describe(Describer& d) {
  Drawable::describe(d);
  d.readOnly("batchedCount", [this] { return Json(batched_); });
}

}  // namespace mw
