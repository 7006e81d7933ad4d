// A sprite: a texture, the part of it to show (pixels; empty means all of it) and an
// optional nine-slice border (left, bottom, right, top in pixels) that stays unscaled.
#pragma once
#include <memory>
#include <string>

#include "engine/render/texture.h"
#include "engine/ui/rect_transform.h"

namespace mw::ui {

struct Sprite {
  std::shared_ptr<Texture> texture;
  Rect rect;            // pixels in the texture; width 0 = the whole texture
  Vec4 border{0, 0, 0, 0};
  Vec2 pivot{0.5f, 0.5f};
  std::string name;

  static std::shared_ptr<Sprite> create(std::shared_ptr<Texture> tex, Rect r = {}, Vec4 border = {}) {
    auto s = std::make_shared<Sprite>();
    s->texture = std::move(tex);
    s->rect = r;
    s->border = border;
    if (s->texture) s->name = s->texture->name;
    return s;
  }
  Rect pixelRect() const {
    if (rect.width > 0 && rect.height > 0) return rect;
    if (!texture) return Rect{0, 0, 1, 1};
    return Rect{0, 0, float(texture->width()), float(texture->height())};
  }
  // uv corners of pixelRect (texture row 0 at v = 0).
  Vec4 uv() const {
    Rect r = pixelRect();
    float w = texture ? float(std::max(1, texture->width())) : 1;
    float h = texture ? float(std::max(1, texture->height())) : 1;
    return Vec4(r.x / w, r.y / h, (r.x + r.width) / w, (r.y + r.height) / h);
  }
  bool hasBorder() const { return border.x > 0 || border.y > 0 || border.z > 0 || border.w > 0; }
};

using SpritePtr = std::shared_ptr<Sprite>;

}  // namespace mw::ui
