// A sticker grid that holds more rows than its window shows scrolls up and down under a
// finger that went down in the window. Only the cells wholly inside the window show and
// take taps; a finger that moved far enough to scroll is a drag, not a tap on a cell.
#pragma once
#include "engine/core/describe.h"

namespace mw {
namespace ui {
class RectTransform;
}

class StickerGridScroll : public Component {
  MW_COMPONENT(StickerGridScroll)
 public:
  // The grid, anchored at the window's top edge with its pivot there.
  Ref<ui::RectTransform> Content;
  // How far the grid is scrolled up, in the window's units: 0 shows the first row.
  float Offset = 0;

  void update() override;
  void describe(Describer& d) override;
  // The most the grid scrolls: its height beyond the window's.
  float maxOffset();
  // Puts the grid at `offset` (clamped) and shows the cells inside the window.
  void scrollTo(float offset);

 private:
  bool tracking_ = false;
  float startY_ = 0, startOffset_ = 0;
};

}  // namespace mw
