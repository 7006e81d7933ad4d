// Where content sits in its rectangle: upper/middle/lower by left/center/right. Used by
// texts and by layout groups for their children.
#pragma once

namespace mw::ui {

enum class TextAnchor {
  UpperLeft = 0, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight
};
// 0 left, 0.5 centre, 1 right.
inline float anchorX(TextAnchor a) { return float(int(a) % 3) * 0.5f; }
// 0 upper, 0.5 middle, 1 lower (measured down from the top).
inline float anchorDown(TextAnchor a) { return float(int(a) / 3) * 0.5f; }

}  // namespace mw::ui
