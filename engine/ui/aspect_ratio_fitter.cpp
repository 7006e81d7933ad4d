/*
 * Sizes its own rectangle from the ratio in apply(), which reads the current rect, picks a rule by
 * mode and writes the result back through the rect transform.
 */
#include "engine/ui/aspect_ratio_fitter.h"

#include <cmath>

#include "engine/core/describe.h"
#include "engine/ui/rect_transform.h"

namespace mw::ui {

void AspectRatioFitter::apply() {
  if (!isActiveAndEnabled() || aspectMode == AspectMode::None) return;
  RectTransform* rt = getComponent<RectTransform>();
  if (!rt) return;
  float a = (std::isfinite(aspectRatio) && aspectRatio > 1e-4f) ? aspectRatio : 1e-4f;
  Rect r = rt->rect();
  switch (aspectMode) {
    case AspectMode::WidthControlsHeight:
      rt->setSizeWithCurrentAnchors(Vec2(r.width, r.width / a));
      break;
    case AspectMode::HeightControlsWidth:
      rt->setSizeWithCurrentAnchors(Vec2(r.height * a, r.height));
      break;
    case AspectMode::FitInParent:
    case AspectMode::EnvelopeParent: {
      RectTransform* p = rt->parentRect();
      Vec2 ps = p ? p->rect().size() : Vec2(0);
      // The parent as the turned rectangle's own sides meet it.
      float turn = std::fmod(std::fabs(rt->transform().localEulerAngles().z), 180.f);
      bool quarter = std::fabs(turn - 90.f) < 1.f;
      Vec2 seen = quarter ? Vec2(ps.y, ps.x) : ps;
      Vec2 size(seen.x, seen.x / a);
      bool tooTall = size.y > seen.y;
      // The width-matched size gives way to a height-matched one when the mode needs it: in a 200
      // by 100 parent at ratio 1, 200 by 200 is too tall, so FitInParent takes 100 by 100 and
      // EnvelopeParent keeps 200 by 200.
      if ((aspectMode == AspectMode::FitInParent) == tooTall) size = Vec2(seen.y * a, seen.y);
      rt->setAnchors(Vec2(0), Vec2(1));
      rt->setAnchoredPosition(Vec2(0));
      // Stretched anchors add the delta to the parent's unturned size, so ps is subtracted, not
      // seen.
      rt->setSizeDelta(size - ps);
      break;
    }
    default:
      break;
  }
}

void AspectRatioFitter::describe(Describer& d) { d.field("aspectMode", aspectMode).field("aspectRatio", aspectRatio); }

}  // namespace mw::ui
