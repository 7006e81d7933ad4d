/*
 * Places the active child rectangles in equal cells. It collects them, settles the column count,
 * derives the rows, aligns the occupied block inside the padding, then writes each child's
 * anchors, size and position. Nothing is kept between runs, so each call works afresh from the
 * public fields.
 */
#include "engine/ui/grid_layout_group.h"

#include "engine/core/describe.h"
#include "engine/ui/rect_transform.h"

namespace mw::ui {

void GridLayoutGroup::apply() {
  RectTransform* self = getComponent<RectTransform>();
  if (!self) return;
  std::vector<RectTransform*> kids;
  for (Transform* c : transform().children())
    if (c->gameObject()->activeSelf())
      if (auto* rt = c->gameObject()->getComponent<RectTransform>()) kids.push_back(rt);
  if (kids.empty()) return;
  Rect r = self->rect();
  int n = int(kids.size());
  float innerW = r.width - padding.x - padding.y;
  int cols;
  if (constraint == GridConstraint::FixedColumnCount) {
    cols = std::max(1, constraintCount);
  } else if (constraint == GridConstraint::FixedRowCount) {
    int rows = std::max(1, constraintCount);
    // Rounds up so the rows suffice: 7 children in 3 rows give (7 + 2) / 3 = 3 columns.
    cols = (n + rows - 1) / rows;
  } else {
    float step = cellSize.x + spacing.x;
    // A row has one gap fewer than cells, hence the extra spacing: (320 + 10) / 110 gives 3
    // columns. The small addend absorbs rounding errors.
    cols = step > 0 ? int(std::floor((innerW + spacing.x + 1e-3f) / step)) : n;
    cols = std::max(1, cols);
  }
  cols = std::min(cols, n);
  int rows = (n + cols - 1) / cols;
  Vec2 used(cellSize.x * float(cols) + spacing.x * float(cols - 1),
            cellSize.y * float(rows) + spacing.y * float(rows - 1));
  float innerH = r.height - padding.z - padding.w;
  float startX = padding.x + (innerW - used.x) * anchorX(childAlignment);
  float startY = padding.z + (innerH - used.y) * anchorDown(childAlignment);
  for (int i = 0; i < n; ++i) {
    int cx = i % cols, cy = i / cols;
    RectTransform* k = kids[size_t(i)];
    float x = startX + float(cx) * (cellSize.x + spacing.x);  // from the left edge
    float y = startY + float(cy) * (cellSize.y + spacing.y);  // down from the top edge
    Vec2 pv = k->pivot();
    k->setAnchors(Vec2(0, 1), Vec2(0, 1));
    k->setSizeDelta(cellSize);
    // The offset runs from the parent's top left corner to the child's pivot, with y negated
    // because it grows upwards.
    k->setAnchoredPosition(Vec2(x + cellSize.x * pv.x, -(y + cellSize.y * (1 - pv.y))));
  }
}

void GridLayoutGroup::describe(Describer& d) {
  d.field("cellSize", cellSize)
      .field("spacing", spacing)
      .field("constraint", constraint)
      .field("constraintCount", constraintCount);
}

}  // namespace mw::ui
