// Lays out the active children of its object in a grid of equal cells, row by row from
// the upper left, with padding and spacing; the column count is fixed or follows the
// width. The grid as a whole sits in the rectangle by childAlignment.
#pragma once
#include "engine/core/object.h"
#include "engine/ui/text_anchor.h"

namespace mw::ui {

enum class GridConstraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

class GridLayoutGroup : public Component {
  MW_COMPONENT(GridLayoutGroup)
 public:
  Vec2 cellSize{100, 100};
  Vec2 spacing{0, 0};
  Vec4 padding{0, 0, 0, 0};  // left, right, top, bottom
  TextAnchor childAlignment = TextAnchor::UpperLeft;
  GridConstraint constraint = GridConstraint::Flexible;
  int constraintCount = 2;

  // Places the children now (the layout pass calls it every frame).
  void apply();
  void describe(Describer& d) override;
};

}  // namespace mw::ui
