// The photo editor, on its panel. This piece clears the placed stickers when the editor
// closes; placing, moving and deleting them come with the sticker editor.
#pragma once
#include "engine/core/describe.h"

namespace mw {

class ScreenshotEditScript : public Component {
  MW_COMPONENT(ScreenshotEditScript)
 public:
  // Parent of the stickers placed on the photo.
  ObjRef CanvasParent;

  // Destroys every sticker placed on the photo.
  void ClearSticker();
  void describe(Describer& d) override;
};

}  // namespace mw
