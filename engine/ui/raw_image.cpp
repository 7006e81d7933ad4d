/*
 * Draws its texture as one tinted quad over the whole rectangle.
 */
#include "engine/ui/raw_image.h"

#include "engine/core/describe.h"

namespace mw::ui {

void RawImage::populate(UiMesh& out) {
  Rect r = rectTransform()->rect();
  // uvRect holds a size, not a corner: (0, 1, 1, -1) runs v from 1 to 0.
  out.addQuad(r.min(), r.max(), {uvRect.x, uvRect.y}, {uvRect.x + uvRect.z, uvRect.y + uvRect.w}, drawColor());
}

void RawImage::describe(Describer& d) {
  describeGraphic(d);
  d.field("uvRect", uvRect).readOnly("texture", [this]() -> Json {
    if (!texture) return Json();
    return Json(texture->name);
  });
}

}  // namespace mw::ui
