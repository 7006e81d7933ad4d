// The pose workshop's background pictures: the one shown stands on the flat interface
// image (behind the character while a photo is taken) and on the 3D backdrop's
// material. The background pull cord shows the next one, the last followed by the first.
#pragma once
#include <memory>
#include <vector>

#include "engine/core/describe.h"
#include "engine/render/material.h"
#include "engine/ui/sprite.h"

namespace mw {
namespace ui {
class Image;
}

class BackgroundScript : public Component {
  MW_COMPONENT(BackgroundScript)
 public:
  std::vector<std::shared_ptr<ui::Sprite>> Backgrounds;
  Ref<ui::Image> I_background;
  MaterialPtr M_3dSprite;

  void start() override;
  void NextBackground();
  int index() const { return index_; }
  void describe(Describer& d) override;

 private:
  void show();
  int index_ = 0;
};

}  // namespace mw
