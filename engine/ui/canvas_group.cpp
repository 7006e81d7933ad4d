/*
 * Combines the enabled groups on an object and its parents: alphas multiply, and a permission
 * holds only while no group denies it. The three queries share one upward walk.
 */
#include "engine/ui/canvas_group.h"

#include "engine/core/describe.h"

namespace mw::ui {

namespace {
// Calls f for each enabled group, nearest object first; f returns false to end the walk early.
template <class F>
void forGroupsUp(GameObject* obj, F&& f) {
  for (Transform* t = obj ? &obj->transform() : nullptr; t; t = t->parent()) {
    bool stop = false;
    for (CanvasGroup* g : t->gameObject()->getComponents<CanvasGroup>()) {
      if (!g->enabled()) continue;
      if (!f(*g)) return;
      // Only noted here, so other groups on the same object still count before the walk ends.
      if (g->ignoreParentGroups) stop = true;
    }
    if (stop) return;
  }
}
}  // namespace

float CanvasGroup::alphaOf(GameObject* obj) {
  float a = 1;
  forGroupsUp(obj, [&](CanvasGroup& g) {
    // Each alpha is clamped before multiplying: 0.5 under 0.5 gives 0.25.
    a *= clampf(g.alpha, 0, 1);
    return true;
  });
  return a;
}

bool CanvasGroup::raycastsAllowed(GameObject* obj) {
  bool ok = true;
  forGroupsUp(obj, [&](CanvasGroup& g) {
    if (!g.blocksRaycasts) ok = false;
    return ok;
  });
  return ok;
}

bool CanvasGroup::interactableAt(GameObject* obj) {
  bool ok = true;
  forGroupsUp(obj, [&](CanvasGroup& g) {
    if (!g.interactable) ok = false;
    return ok;
  });
  return ok;
}

void CanvasGroup::describe(Describer& d) {
  d.field("alpha", alpha)
      .field("interactable", interactable)
      .field("blocksRaycasts", blocksRaycasts)
      .field("ignoreParentGroups", ignoreParentGroups);
}

}  // namespace mw::ui
