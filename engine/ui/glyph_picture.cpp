/*
 * Draws a line of text into a new image in three passes. First each character is loaded through
 * loadGlyph as a float RGBA bitmap, while the pen position and the extent above and below the
 * baseline are gathered. Then the bitmaps are blended onto one canvas at the face's own size, top
 * row first. Last, that canvas is averaged down or up to the asked height and written bottom row
 * first. Nothing is kept between calls.
 */
#include "engine/ui/glyph_picture.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/files.h"

namespace mw::ui {

namespace {

constexpr size_t kMaxFontBytes = size_t(64) << 20;

// One glyph's pixels at the face's size: premultiplied-free RGBA, top row first.
struct Bitmap {
  // left counts from the pen to the bitmap's left edge, top from the baseline up to its first row.
  int w = 0, h = 0, left = 0, top = 0;
  float advance = 0;
  std::vector<float> rgba;
};

// False when the glyph does not load or has pixels in a format other than BGRA or 8-bit grey. A
// glyph without pixels, such as a space, skips the loops and succeeds, so its advance still
// counts.
bool loadGlyph(FT_Face face, FT_UInt idx, bool colourFont, const Color& tint, Bitmap& out) {
  if (FT_Load_Glyph(face, idx, FT_LOAD_RENDER | (colourFont ? FT_LOAD_COLOR : 0)) != 0) return false;
  FT_GlyphSlot s = face->glyph;
  out.w = int(s->bitmap.width);
  out.h = int(s->bitmap.rows);
  out.left = s->bitmap_left;
  out.top = s->bitmap_top;
  out.advance = float(s->advance.x) / 64.f;
  out.rgba.assign(size_t(out.w) * size_t(out.h) * 4, 0.f);
  for (int y = 0; y < out.h; ++y) {
    const unsigned char* row = s->bitmap.buffer + ptrdiff_t(y) * s->bitmap.pitch;
    for (int x = 0; x < out.w; ++x) {
      float* d = &out.rgba[(size_t(y) * size_t(out.w) + size_t(x)) * 4];
      if (s->bitmap.pixel_mode == FT_PIXEL_MODE_BGRA) {
        // premultiplied BGRA
        float a = row[x * 4 + 3] / 255.f;
        // Dividing by alpha undoes the premultiplication: red 64 at alpha 128 becomes 0.5. Fully
        // transparent pixels keep the zeros from assign, which avoids a division by zero.
        if (a > 0) {
          d[0] = row[x * 4 + 2] / 255.f / a;
          d[1] = row[x * 4 + 1] / 255.f / a;
          d[2] = row[x * 4 + 0] / 255.f / a;
        }
        d[3] = a;
      } else if (s->bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
        d[0] = tint.r;
        d[1] = tint.g;
        d[2] = tint.b;
        d[3] = row[x] / 255.f * tint.a;
      } else {
        return false;
      }
    }
  }
  return true;
}

}  // namespace

Image glyphPicture(const std::string& fontPath, const std::u32string& text, int height, const Color& colour,
                   std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return Image();
  };
  if (height <= 0 || text.empty()) return fail("nothing to draw");
  std::vector<uint8_t> bytes;
  {
    std::string raw;
    if (!files::readWhole(fontPath, kMaxFontBytes, raw)) return fail("the font " + fontPath + " cannot be read");
    bytes.assign(raw.begin(), raw.end());
  }
  // FreeType's library is not shared between threads: each picture has its own.
  FT_Library lib = nullptr;
  if (FT_Init_FreeType(&lib) != 0) return fail("FreeType does not start");
  FT_Face face = nullptr;
  // The face reads from bytes without copying them, so the vector has to outlive FT_Done_Face
  // below.
  if (FT_New_Memory_Face(lib, bytes.data(), FT_Long(bytes.size()), 0, &face) != 0) {
    FT_Done_FreeType(lib);
    return fail("the font " + fontPath + " does not open");
  }
  bool colourFont = FT_HAS_COLOR(face);
  if (FT_IS_SCALABLE(face)) {
    FT_Set_Pixel_Sizes(face, 0, FT_UInt(height));
  } else if (face->num_fixed_sizes > 0) {
    // A bitmap font: the strike nearest the height, scaled below.
    int best = 0;
    for (int i = 1; i < face->num_fixed_sizes; ++i)
      if (std::abs(face->available_sizes[i].height - height) < std::abs(face->available_sizes[best].height - height))
        best = i;
    FT_Select_Size(face, best);
  }
  std::vector<Bitmap> glyphs;
  float pen = 0;
  int top = 0, bottom = 0;
  std::vector<float> pens;
  for (char32_t cp : text) {
    FT_UInt idx = FT_Get_Char_Index(face, FT_ULong(cp));
    // A character the font lacks is left out altogether, with no gap, since the pen does not move.
    if (!idx) continue;
    Bitmap b;
    if (!loadGlyph(face, idx, colourFont, colour, b)) continue;
    pens.push_back(pen);
    pen += b.advance;
    top = std::max(top, b.top);
    // The lowest row reached, negative below the baseline: top 50 with 60 rows gives -10, and srcH
    // becomes at least 60.
    bottom = std::min(bottom, b.top - b.h);
    glyphs.push_back(std::move(b));
  }
  // The glyph pixels were copied into the Bitmaps, so the face can go now; it must go before its
  // library.
  FT_Done_Face(face);
  FT_Done_FreeType(lib);
  if (glyphs.empty()) return fail("the font " + fontPath + " has none of the text");
  // Laid out at the face's size, then scaled to `height` by area sampling.
  int srcW = std::max(1, int(std::ceil(pen))), srcH = std::max(1, top - bottom);
  // A glyph's pixels may reach past its advance, so the canvas is widened to hold them.
  for (size_t i = 0; i < glyphs.size(); ++i) srcW = std::max(srcW, int(pens[i]) + glyphs[i].left + glyphs[i].w);
  std::vector<float> src(size_t(srcW) * size_t(srcH) * 4, 0.f);
  for (size_t i = 0; i < glyphs.size(); ++i) {
    const Bitmap& b = glyphs[i];
    int ox = int(pens[i]) + b.left, oy = top - b.top;  // top-down
    for (int y = 0; y < b.h; ++y)
      for (int x = 0; x < b.w; ++x) {
        int tx = ox + x, ty = oy + y;
        if (tx < 0 || ty < 0 || tx >= srcW || ty >= srcH) continue;
        const float* s = &b.rgba[(size_t(y) * size_t(b.w) + size_t(x)) * 4];
        float* d = &src[(size_t(ty) * size_t(srcW) + size_t(tx)) * 4];
        // Source-over blending with straight alpha, for glyphs that overlap: 0.5 over 0.5 gives
        // 0.75. The colour is divided by that result to stay unmultiplied.
        float a = s[3] + d[3] * (1 - s[3]);
        if (a <= 0) continue;
        for (int c = 0; c < 3; ++c) d[c] = (s[c] * s[3] + d[c] * d[3] * (1 - s[3])) / a;
        d[3] = a;
      }
  }
  // Scaled by the extent of the glyphs, not by the face size, so the text fills the picture from
  // top to bottom: 50 source rows at height 100 give a scale of 2.
  float scale = float(height) / float(srcH);
  int outW = std::max(1, int(std::lround(float(srcW) * scale)));
  Image out(outW, height, 0x00000000u);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < outW; ++x) {
      // the source box this pixel covers
      float x0 = float(x) / scale, x1 = float(x + 1) / scale, y0 = float(y) / scale, y1 = float(y + 1) / scale;
      float acc[4] = {0, 0, 0, 0}, area = 0;
      for (int sy = int(y0); sy < std::min(srcH, int(std::ceil(y1))); ++sy)
        for (int sx = int(x0); sx < std::min(srcW, int(std::ceil(x1))); ++sx) {
          // The overlap of the box with this source pixel. At scale 0.5, output column 3 covers
          // source 6 to 8, two whole pixels; at scale 2 it covers 1.5 to 2, half of one.
          float wx = std::min(x1, float(sx + 1)) - std::max(x0, float(sx));
          float wy = std::min(y1, float(sy + 1)) - std::max(y0, float(sy));
          float wgt = std::max(0.f, wx) * std::max(0.f, wy);
          const float* s = &src[(size_t(sy) * size_t(srcW) + size_t(sx)) * 4];
          // Colours are weighted by alpha as well as area, so transparent neighbours do not darken
          // the edges.
          for (int c = 0; c < 3; ++c) acc[c] += s[c] * s[3] * wgt;
          acc[3] += s[3] * wgt;
          area += wgt;
        }
      // Pixels with no coverage keep the transparent fill, and the divisions below never see zero.
      if (area <= 0 || acc[3] <= 0) continue;
      uint8_t* d = out.at(x, height - 1 - y);  // rows from the bottom
      for (int c = 0; c < 3; ++c) d[c] = uint8_t(std::clamp(acc[c] / acc[3], 0.f, 1.f) * 255.f + 0.5f);
      d[3] = uint8_t(std::clamp(acc[3] / area, 0.f, 1.f) * 255.f + 0.5f);
    }
  return out;
}

}  // namespace mw::ui
