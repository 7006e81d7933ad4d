// An interface image: a sprite (or plain colour when there is none) drawn simple, nine-
// sliced or filled horizontally (progress bars), optionally keeping the sprite's aspect.
#pragma once
#include "engine/ui/graphic.h"
#include "engine/ui/sprite.h"

namespace mw::ui {

enum class ImageType { Simple = 0, Sliced = 1, Filled = 2 };
enum class FillOrigin { Left = 0, Right = 1 };

class Image : public Graphic {
  MW_COMPONENT(Image)
 public:
  ImageType type = ImageType::Simple;
  bool preserveAspect = false;
  float fillAmount = 1;  // Filled: the shown part, 0..1, horizontal
  FillOrigin fillOrigin = FillOrigin::Left;
  bool fillCenter = true;  // Sliced: draw the middle

  void setSprite(SpritePtr s);
  // Shorthand: the whole texture as a sprite.
  void setSprite(std::shared_ptr<Texture> tex);
  const SpritePtr& sprite() const { return sprite_; }

  void populate(UiMesh& out) override;
  Texture* drawTexture() override;
  void describe(Describer& d) override;

 private:
  SpritePtr sprite_;
};

}  // namespace mw::ui
