// How much of an interface rectangle a camera shows: its four world corners projected to
// the screen, counted inside the screen grown by a margin of 50 units times the
// rectangle's own scale on each side.
#pragma once

namespace mw {
class Camera;
namespace ui {
class RectTransform;
}

struct RendererExtensions {
  static int CountCornersVisibleFrom(ui::RectTransform& rectangle, const Camera& camera);
  static bool IsFullyVisibleFrom(ui::RectTransform& rectangle, const Camera& camera);
  static bool IsHalfVisibleFrom(ui::RectTransform& rectangle, const Camera& camera);
  static bool IsVisibleFrom(ui::RectTransform& rectangle, const Camera& camera);
};

}  // namespace mw
