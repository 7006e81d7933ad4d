// An interface image showing a texture directly through a uv rectangle (x, y, width,
// height in texture coordinates; a negative height flips it): the camera feed, photos.
#pragma once
#include <memory>

#include "engine/render/texture.h"
#include "engine/ui/graphic.h"

namespace mw::ui {

class RawImage : public Graphic {
  MW_COMPONENT(RawImage)
 public:
  std::shared_ptr<Texture> texture;
  Vec4 uvRect{0, 0, 1, 1};

  void populate(UiMesh& out) override;
  Texture* drawTexture() override { return texture.get(); }
  void describe(Describer& d) override;
};

}  // namespace mw::ui
