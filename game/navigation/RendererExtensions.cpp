/*
 * Measures how much of an interface rectangle is on screen by counting its projected corners; the
 * three tests are thresholds on that count.
 */
#include "game/navigation/RendererExtensions.h"

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"

namespace mw {

int RendererExtensions::CountCornersVisibleFrom(ui::RectTransform& rectangle, const Camera& camera) {
  Vec3 scale = rectangle.gameObject()->transform().localScale();
  float sx = scale.x, sy = scale.y;
  World& w = rectangle.world();
  // At scale 1 on a screen 1080 wide, x runs from -50 to 1130; at scale 2, from -100 to 1180.
  float x0 = -50 * sx, y0 = -50 * sy;
  float x1 = x0 + float(w.screenWidth()) + 100 * sx, y1 = y0 + float(w.screenHeight()) + 100 * sy;
  Vec3 corners[4];
  rectangle.worldCorners(corners);
  int n = 0;
  for (const Vec3& c : corners) {
    Vec3 s = camera.worldToScreenPoint(c);
    if (s.x >= x0 && s.x < x1 && s.y >= y0 && s.y < y1) ++n;  // the right and top edges are outside
  }
  return n;
}

bool RendererExtensions::IsFullyVisibleFrom(ui::RectTransform& r, const Camera& c) { return CountCornersVisibleFrom(r, c) == 4; }
// Two corners are enough, so a rectangle with one whole edge inside passes.
bool RendererExtensions::IsHalfVisibleFrom(ui::RectTransform& r, const Camera& c) { return CountCornersVisibleFrom(r, c) > 1; }
bool RendererExtensions::IsVisibleFrom(ui::RectTransform& r, const Camera& c) { return CountCornersVisibleFrom(r, c) >= 1; }

}  // namespace mw
