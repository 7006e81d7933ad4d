// Keeps its rectangle at an aspect ratio (width / height): the width sets the height, the
// height sets the width, or the rectangle fits inside or envelops its parent. A rectangle
// turned a quarter (90° or 270° about its centre) fits or envelops the parent as it
// stands on the screen: its width against the parent's height and its height against
// the parent's width.
#pragma once
#include "engine/core/object.h"

namespace mw::ui {

enum class AspectMode { None = 0, WidthControlsHeight = 1, HeightControlsWidth = 2, FitInParent = 3, EnvelopeParent = 4 };

class AspectRatioFitter : public Component {
  MW_COMPONENT(AspectRatioFitter)
 public:
  AspectMode aspectMode = AspectMode::None;
  float aspectRatio = 1;

  void apply();
  void describe(Describer& d) override;
};

}  // namespace mw::ui
