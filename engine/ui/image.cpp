/*
 * Turns an optional sprite and a rectangle into quads. populate() takes the colour from the base
 * class and the texture coordinates from the sprite, then emits up to nine slices, one partial
 * quad or one full quad. Without a sprite it uses the whole 0..1 range, and drawTexture() returns
 * null.
 */
#include "engine/ui/image.h"

#include "engine/core/describe.h"

namespace mw::ui {

void Image::setSprite(SpritePtr s) { sprite_ = std::move(s); }
void Image::setSprite(std::shared_ptr<Texture> tex) { sprite_ = tex ? Sprite::create(std::move(tex)) : nullptr; }

Texture* Image::drawTexture() { return sprite_ ? sprite_->texture.get() : nullptr; }

namespace {
// The largest rectangle of this aspect inside r, centred.
Rect fitAspect(const Rect& r, float aspect) {
  // Sizes without a usable ratio leave the rectangle as it is and avoid a division by zero.
  if (aspect <= 0 || r.width <= 0 || r.height <= 0) return r;
  Rect o = r;
  // The rectangle is too wide, so the height stays: 200 x 100 with aspect 1 becomes 100 x 100,
  // moved right by 50.
  if (r.width / r.height > aspect) {
    o.width = r.height * aspect;
    o.x = r.x + (r.width - o.width) * 0.5f;
  } else {
    o.height = r.width / aspect;
    o.y = r.y + (r.height - o.height) * 0.5f;
  }
  return o;
}
}  // namespace

void Image::populate(UiMesh& out) {
  Rect r = rectTransform()->rect();
  Color c = drawColor();
  Vec4 uv = sprite_ ? sprite_->uv() : Vec4(0, 0, 1, 1);
  Rect px = sprite_ ? sprite_->pixelRect() : Rect{0, 0, 1, 1};
  if (preserveAspect && sprite_ && type != ImageType::Sliced) r = fitAspect(r, px.width / px.height);

  // A sliced image whose sprite has no border falls through to the single quad at the end.
  if (type == ImageType::Sliced && sprite_ && sprite_->hasBorder()) {
    Vec4 b = sprite_->border;  // left, bottom, right, top (pixels = canvas units)
    // Borders wider than the rectangle shrink together so the slices never overlap.
    float sx = (b.x + b.z) > r.width && (b.x + b.z) > 0 ? r.width / (b.x + b.z) : 1;
    // Borders of 30 + 30 in a height of 40 scale by 2/3 to 20 + 20, leaving nothing for the
    // middle.
    float sy = (b.y + b.w) > r.height && (b.y + b.w) > 0 ? r.height / (b.y + b.w) : 1;
    float xs[4] = {r.x, r.x + b.x * sx, r.x + r.width - b.z * sx, r.x + r.width};
    float ys[4] = {r.y, r.y + b.y * sy, r.y + r.height - b.w * sy, r.y + r.height};
    float du = uv.z - uv.x, dv = uv.w - uv.y;
    // Texture cuts use the unshrunk border, so a squeezed border still shows its whole strip: 10
    // of 100 pixels is a tenth of the uv span.
    float us[4] = {uv.x, uv.x + du * b.x / px.width, uv.z - du * b.z / px.width, uv.z};
    float vs[4] = {uv.y, uv.y + dv * b.y / px.height, uv.w - dv * b.w / px.height, uv.w};
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i < 3; ++i) {
        if (i == 1 && j == 1 && !fillCenter) continue;
        // Slices without area are skipped, such as those of a border that is zero.
        if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
        out.addQuad({xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j]}, {us[i + 1], vs[j + 1]}, c);
      }
    return;
  }
  if (type == ImageType::Filled) {
    float f = clampf(fillAmount, 0, 1);
    if (f <= 0) return;
    // Rectangle and uv span are cut by the same fraction, so the picture is revealed rather than
    // squashed.
    float w = r.width * f, du = (uv.z - uv.x) * f;
    if (fillOrigin == FillOrigin::Left)
      out.addQuad({r.x, r.y}, {r.x + w, r.y + r.height}, {uv.x, uv.y}, {uv.x + du, uv.w}, c);
    else
      out.addQuad({r.x + r.width - w, r.y}, {r.x + r.width, r.y + r.height}, {uv.z - du, uv.y}, {uv.z, uv.w}, c);
    return;
  }
  out.addQuad(r.min(), r.max(), {uv.x, uv.y}, {uv.z, uv.w}, c);
}

void Image::describe(Describer& d) {
  describeGraphic(d);
  d.field("type", type)
      .field("preserveAspect", preserveAspect)
      .field("fillAmount", fillAmount)
      .field("fillOrigin", fillOrigin)
      .readOnly("sprite", [this]() -> Json {
        if (!sprite_) return Json();
        return Json(sprite_->name);
      });
}

}  // namespace mw::ui
