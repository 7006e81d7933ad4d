// Draws a static mesh at its object's transform with its materials.
#pragma once
#include "engine/render/drawable.h"

namespace mw {

class MeshRenderer : public Drawable {
  MW_COMPONENT(MeshRenderer)
 public:
  MeshRenderer() = default;
  explicit MeshRenderer(MeshPtr m, MaterialPtr mat = nullptr) : mesh(std::move(m)) {
    if (mat) materials.push_back(std::move(mat));
  }
  MeshPtr mesh;
  MeshPtr meshToDraw() override { return mesh; }
};

}  // namespace mw
