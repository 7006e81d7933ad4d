/*
 * Shows a line of text in the world by painting it into a texture and putting that on a quad.
 * lateUpdate() compares the settings with those last shown and, on a difference, draws a new
 * picture and builds a new mesh sized to it, while the material is kept and only given the new
 * texture.
 */
#include "engine/ui/text_mesh.h"

#include <algorithm>
#include <cmath>

#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture.h"
#include "engine/ui/font.h"
#include "engine/ui/utf8.h"

namespace mw {

namespace {

// The line at the font's base size: RGBA, the colour with the glyphs' coverage as alpha,
// row 0 at the bottom (v = 0).
Image drawLine(ui::Font& font, const std::string& text, const Color& color) {
  const std::vector<uint32_t> cps = ui::utf8Decode(text);
  float width = 0;
  for (uint32_t cp : cps)
    if (const ui::Glyph* g = font.glyph(cp)) width += g->advance;
  const int pad = 2;
  // The padding goes on both sides: a width of 37.2 rounds up to 38 and gives 42 pixels. Empty
  // text still gives a small picture.
  const int w = std::max(1, int(std::ceil(width)) + 2 * pad);
  const int h = std::max(1, int(std::ceil(font.lineHeight())) + 2 * pad);
  Image img(w, h, 0);
  uint8_t rgb[3];
  for (int k = 0; k < 3; ++k) rgb[k] = uint8_t(std::clamp(color[k], 0.f, 1.f) * 255.f + 0.5f);
  const float baseline = float(pad) + font.ascender();  // from the top
  float pen = float(pad);
  for (uint32_t cp : cps) {
    const ui::Glyph* g = font.glyph(cp);
    if (!g) continue;
    const std::vector<uint8_t>& atlas = font.atlas();
    if (g->inAtlas && !atlas.empty())
      for (int y = 0; y < g->height; ++y)
        for (int x = 0; x < g->width; ++x) {
          // Only the drawn position is rounded; pen keeps its fraction, so rounding errors don't
          // add up along the line.
          int px = int(std::lround(pen + g->bearingX)) + x;
          int top = int(std::lround(baseline - g->bearingY)) + y;
          // Flips the row counted from the top into the image's bottom-up order: with h = 20, top
          // 0 lands in row 19.
          int py = h - 1 - top;
          if (px < 0 || px >= w || py < 0 || py >= h) continue;
          uint8_t cov = font.coverage(g->atlasX + x, g->atlasY + y);
          uint8_t* p = img.at(px, py);
          p[0] = rgb[0], p[1] = rgb[1], p[2] = rgb[2];
          // Glyph boxes can overlap; taking the larger alpha keeps an empty corner of one from
          // erasing its neighbour.
          p[3] = std::max(p[3], uint8_t(cov * std::clamp(color.a, 0.f, 1.f)));
        }
    pen += g->advance;
  }
  return img;
}

}  // namespace

void TextMesh::lateUpdate() {
  // Testing picture_ as well means that, until a first picture exists, a missing font is tried
  // again on each call.
  if (text == shownText_ && characterSize == shownSize_ && color == shownColor_ && picture_) return;
  shownText_ = text;
  shownSize_ = characterSize;
  shownColor_ = color;
  auto font = ui::Font::defaultFont();
  if (!font || !font->valid()) return;
  Image img = drawLine(*font, text, color);
  // Scaled so that the line height, not the padded picture, measures characterSize: at 0.1, a line
  // height of 40 in a picture 44 high gives 0.11. The sizes are read before the image is moved
  // away.
  const float hgt = characterSize * float(img.height) / std::max(1.f, font->lineHeight());
  const float wid = hgt * float(img.width) / float(img.height);
  picture_ = Texture::fromImage(std::move(img));
  picture_->name = gameObject()->name() + "_Text";
  picture_->clampUv = true;
  if (!material_) material_ = Material::create(ShaderKind::Sprite, Color(1));
  material_->setMainTexture(picture_);

  auto mesh = std::make_shared<Mesh>();
  mesh->name = gameObject()->name() + "_TextQuad";
  const float x = wid * 0.5f, y = hgt * 0.5f;
  mesh->positions = {{-x, -y, 0}, {x, -y, 0}, {x, y, 0}, {-x, y, 0}};
  mesh->normals.assign(4, Vec3(0, 0, -1));
  mesh->uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  // This winding makes both triangles face -z, in agreement with the normals.
  mesh->indices = {0, 2, 1, 0, 3, 2};
  MeshRenderer* r = getComponent<MeshRenderer>();
  if (!r) r = gameObject()->addComponent<MeshRenderer>();
  // An existing renderer on the object is taken over, its mesh and materials replaced.
  r->mesh = std::move(mesh);
  r->materials = {material_};
}

void TextMesh::describe(Describer& d) {
  d.field("text", text).field("characterSize", characterSize).field("color", color);
}

}  // namespace mw
