// A group over an interface subtree: its alpha multiplies every graphic below it, and it
// can make the subtree non-interactable or let touches pass through it.
#pragma once
#include "engine/core/object.h"

namespace mw::ui {

class CanvasGroup : public Component {
  MW_COMPONENT(CanvasGroup)
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  // Products over the enabled groups from obj up (stopping after one that ignores its
  // parents).
  static float alphaOf(GameObject* obj);
  static bool raycastsAllowed(GameObject* obj);
  static bool interactableAt(GameObject* obj);
  void describe(Describer& d) override;
};

}  // namespace mw::ui
