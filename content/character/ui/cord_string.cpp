/*
 * Sizes the string to the distance its parent, the handle, has dropped below restY.
 */
#include "content/character/ui/cord_string.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"

namespace mw {

void CordString::lateUpdate() {
  auto* rt = getComponent<ui::RectTransform>();
  ui::RectTransform* handle = rt ? rt->parentRect() : nullptr;
  if (!rt || !handle) return;
  // With restY -50, a handle at -170 gives 120; one above its rest gives 0.
  float pulled = std::max(0.f, restY - handle->anchoredPosition().y);
  Vec2 size = rt->sizeDelta();
  if (size.y != pulled) rt->setSizeDelta(Vec2(size.x, pulled));
}

void CordString::describe(Describer& d) { d.field("restY", restY); }

}  // namespace mw
