// Base of everything drawn on a canvas: a colour, whether it catches touches, and the
// quads it builds in its rectangle. Selectables tint it; a toggle fades its check mark.
#pragma once
#include "engine/core/object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_mesh.h"

namespace mw {
class Texture;
}

namespace mw::ui {

class Graphic : public Component {
 public:
  Color color{1, 1, 1, 1};
  bool raycastTarget = true;

  // Quads in local space; colours already include tint and fade (not the group alpha).
  virtual void populate(UiMesh& out) = 0;
  // The texture to draw with (null: plain white); a coverage texture (glyph atlases)
  // gives the alpha of the colour.
  virtual Texture* drawTexture() { return nullptr; }
  // Whether a screen point (already in local space) counts as a hit.
  virtual bool hitLocal(Vec2 local) { return rectTransform()->rect().contains(local); }

  RectTransform* rectTransform();
  Color drawColor() const { return color * tint_ * Color(1, 1, 1, fade_); }
  void setTint(Color c) { tint_ = c; }
  Color tint() const { return tint_; }
  void setFadeAlpha(float a) { fade_ = a; }
  float fadeAlpha() const { return fade_; }

  void awake() override;
  void describeGraphic(Describer& d);

 private:
  Color tint_{1, 1, 1, 1};
  float fade_ = 1;
};

}  // namespace mw::ui
