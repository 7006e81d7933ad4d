/*
 * Empties the sticker parent on request and exposes both the parent and that operation to the
 * describer.
 */
#include "game/photo/ScreenshotEditScript.h"

#include "engine/core/world.h"

namespace mw {

void ScreenshotEditScript::ClearSticker() {
  // With no parent set there is nothing to clear.
  if (!CanvasParent) return;
  for (Transform* t : CanvasParent->transform().children()) world().destroy(t->gameObject());
}

void ScreenshotEditScript::describe(Describer& d) {
  d.field("CanvasParent", CanvasParent);
  d.op("ClearSticker", this, &ScreenshotEditScript::ClearSticker);
}

}  // namespace mw
