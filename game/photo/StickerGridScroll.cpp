/*
 * Scrolls a grid of cells in a window by following the pointer, and hides the cells that are not
 * fully inside. update turns the pointer's travel since the press into an offset, and scrollTo
 * clamps it with maxOffset, moves the grid and sets each cell's CanvasGroup. This runs each frame
 * even without a touch, so a change in the cells corrects both the limit and what is shown.
 */
#include "game/photo/StickerGridScroll.h"

#include <algorithm>
#include <cmath>

#include "engine/core/input.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/rect_transform.h"

namespace mw {

namespace {
// A cell a pixel past the window's edge still counts as inside (layout rounding).
constexpr float kSlack = 1;
}  // namespace

float StickerGridScroll::maxOffset() {
  auto* view = getComponent<ui::RectTransform>();
  ui::RectTransform* content = Content.get();
  if (!view || !content) return 0;
  auto* grid = content->gameObject()->getComponent<ui::GridLayoutGroup>();
  if (!grid) return 0;
  int cells = 0;
  // Hidden cells are not counted, so they add no rows.
  for (Transform* c : content->gameObject()->transform().children()) cells += c->gameObject()->activeSelf();
  int columns = grid->constraint == ui::GridConstraint::FixedColumnCount ? std::max(1, grid->constraintCount) : 1;
  if (grid->constraint != ui::GridConstraint::FixedColumnCount) {
    // One spacing is added because n cells have n - 1 gaps: a width of 430 with cells of 100 and
    // spacing 10 gives 440 / 110 = 4 columns.
    float w = content->rect().width - grid->padding.x - grid->padding.y + grid->spacing.x;
    columns = std::max(1, int(std::floor(w / (grid->cellSize.x + grid->spacing.x))));
  }
  // Rounds up: 10 cells in 4 columns make 3 rows. At 100 each with spacing 10 and no padding that
  // is 320 high, so a window of 250 scrolls by 70.
  int rows = (cells + columns - 1) / columns;
  float height = grid->padding.z + grid->padding.w + float(rows) * grid->cellSize.y +
                 float(std::max(0, rows - 1)) * grid->spacing.y;
  return std::max(0.f, height - view->rect().height);
}

void StickerGridScroll::scrollTo(float offset) {
  auto* view = getComponent<ui::RectTransform>();
  ui::RectTransform* content = Content.get();
  if (!view || !content) return;
  Offset = std::clamp(offset, 0.f, maxOffset());
  content->setAnchoredPosition(Vec2(content->anchoredPosition().x, Offset));
  ui::Canvas* canvas = ui::Canvas::rootOf(gameObject());
  Camera* cam = canvas ? canvas->camera() : nullptr;
  // Measured after the grid has moved, so the cells are judged at their new places.
  ui::Rect window = view->screenRect(cam);
  for (Transform* c : content->gameObject()->transform().children()) {
    GameObject* cell = c->gameObject();
    auto* rt = cell->getComponent<ui::RectTransform>();
    if (!rt) continue;
    ui::Rect r = rt->screenRect(cam);
    bool inside = r.y >= window.y - kSlack && r.y + r.height <= window.y + window.height + kSlack;
    auto* group = cell->getComponent<ui::CanvasGroup>();
    if (!group) group = cell->addComponent<ui::CanvasGroup>();
    // Cells are hidden by alpha and not by setActive, since maxOffset counts active cells and
    // would shrink the range.
    group->alpha = inside ? 1.f : 0.f;
    group->blocksRaycasts = inside;
    group->interactable = inside;
  }
}

void StickerGridScroll::update() {
  auto* view = getComponent<ui::RectTransform>();
  if (!view || !Content) return;
  Input& in = world().input();
  ui::Canvas* canvas = ui::Canvas::rootOf(gameObject());
  Camera* cam = canvas ? canvas->camera() : nullptr;
  ui::Rect window = view->screenRect(cam);
  Vec2 p(in.pointerPosition());
  if (in.pointerDown() && window.contains(p)) {
    tracking_ = true;
    startY_ = p.y;
    startOffset_ = Offset;
  }
  float offset = Offset;
  if (tracking_ && in.pointerHeld()) {
    // Screen pixels to the window's own units.
    float perUnit = view->rect().height > 0 ? window.height / view->rect().height : 1.f;
    // A 250-unit window drawn 500 pixels high has 2 pixels per unit, so moving up 100 pixels adds
    // 50.
    offset = startOffset_ + (p.y - startY_) / std::max(perUnit, 1e-6f);
  }
  if (in.pointerUp() || !in.pointerHeld()) tracking_ = false;
  // Laid out again every frame: cells added or shown since show and hide by where they are.
  scrollTo(offset);
}

void StickerGridScroll::describe(Describer& d) {
  d.field("Content", Content);
  d.field("Offset", Offset);
  d.op("scrollTo", this, &StickerGridScroll::scrollTo);
}

}  // namespace mw
