// A paintable surface: its own paint texture, which starts as a copy of the surface's
// unpainted picture and is what the surface's material draws. A brush print is stamped
// into it on the CPU where a ray hit the surface's mesh, as a round spot on the surface
// itself (the texture's stretch at the hit is undone), across the seam where the texture
// wraps; the changed rectangle goes up with the renderer's next texture upload, so the
// paint shows in the frame it was made. The material's "_isEraser" turns prints from
// paint into erasing back to the unpainted picture.
#pragma once
#include <cstddef>
#include <functional>
#include <memory>

#include "engine/core/describe.h"
#include "engine/core/mesh.h"
#include "engine/core/ray.h"
#include "engine/render/material.h"

namespace mw {

class Texture;

class PaintSurface : public Component {
  MW_COMPONENT(PaintSurface)
 public:
  // Makes the paint texture from the material's main texture (the unpainted picture)
  // and gives it to the material. `mesh` is the mesh whose triangles the surface's
  // collider reports in its hits. `wrapU`: the picture goes once round the surface in u,
  // so a print near u = 0 or 1 continues on the other side.
  void setUp(MaterialPtr paintMaterial, MeshPtr hitMesh, bool wrapU);

  // Another mesh for the hits (the same surface in more or fewer triangles, with the
  // same texture coordinates): the paint already made stays.
  void setHitMesh(MeshPtr hitMesh);
  const MeshPtr& hitMesh() const { return mesh_; }

  // One brush print at the hit (its texture coordinate and triangle): radius `scale`
  // times one and a half texture lengths (the world length per texture unit, averaged
  // over the mesh); `color` where "_isEraser" is 0, the unpainted picture where it is 1.
  // With `from` (the texture coordinate of the stroke's previous print on this surface)
  // the print is drawn out from there to the hit, so consecutive prints make one unbroken
  // line however far apart they land; prints farther apart than a fifth of a texture
  // length on the surface are not joined. False when the surface is not set up.
  bool stamp(const RaycastHit& hit, const Color& color, float scale, const Vec2* from = nullptr);
  // Back to the unpainted picture, all of it.
  void clear();

  const MaterialPtr& material() const { return material_; }
  Texture* paintTexture() const { return paint_.get(); }
  Texture* unpaintedTexture() const { return unpainted_.get(); }
  // CPU bytes of the paint texture (the GPU holds one more copy of the same size).
  size_t paintBytes() const;
  int stampCount() const { return stamps_; }
  float textureLength() const { return texLength_; }

  // Told before every change of the paint texture, with the rectangle of texels (inside
  // the texture) that a print or a clear is about to write: the undo keeps what was there.
  std::function<void(PaintSurface&, int x, int y, int w, int h)> beforeChange;

  void describe(Describer& d) override;

 private:
  MaterialPtr material_;
  MeshPtr mesh_;
  std::shared_ptr<Texture> unpainted_, paint_;
  bool wrapU_ = false;
  float texLength_ = 1;  // local units per texture unit
  int stamps_ = 0;
};

}  // namespace mw
