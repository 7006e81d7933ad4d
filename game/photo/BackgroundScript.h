// The pose workshop's background: the flat picture of the interface that stands behind
// the character while a photo is taken. This piece holds the picture the photo editor
// hides again when it closes; the backgrounds and the front camera come with the pose
// workshop.
#pragma once
#include "engine/core/describe.h"

namespace mw {
namespace ui {
class Image;
}

class BackgroundScript : public Component {
  MW_COMPONENT(BackgroundScript)
 public:
  Ref<ui::Image> I_background;

  void describe(Describer& d) override { d.field("I_background", I_background); }
};

}  // namespace mw
