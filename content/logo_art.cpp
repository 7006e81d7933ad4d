/*
 * Paints one frame of the logo from the time alone, so frames can be asked for in any order. Each
 * part turns the time into its own 0 to 1 progress, often eased, and is painted over the parts
 * before it, from the shadow up to the name. Lengths are fractions of the picture's size and y
 * grows upwards. The letters are resampled from the font's atlas and blended in by coverage.
 */
#include "content/logo_art.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "content/painter2d.h"
#include "engine/core/easing.h"
#include "engine/ui/font.h"

namespace mw {

namespace {

// Progress of t through a time span, held at 0 before it and 1 after: phase(1.4, 1.0, 1.8) is 0.5.
// The two ends must differ.
float phase(float t, float from, float to) { return clampf((t - from) / (to - from), 0.f, 1.f); }

Color hex(unsigned v, float a = 1) {
  return Color(float((v >> 16) & 255) / 255.f, float((v >> 8) & 255) / 255.f, float(v & 255) / 255.f, a);
}

// One glyph of the default font, scaled from its 64-pixel bitmap, centred at `c`.
void letter(Painter2D& p, ui::Font& font, uint32_t cp, Vec2 pen, float px, float scale, const Color& col) {
  const ui::Glyph* g = font.glyph(cp);
  if (!g || g->width <= 0 || !g->inAtlas) return;
  float k = px / float(ui::Font::kBaseSize) * scale;
  // The glyph's box in the picture (row 0 at the bottom), growing around its middle.
  float gw = float(g->width) * k, gh = float(g->height) * k;
  // The middle leaves `scale` out, so a letter stays in place while it pops up.
  float cx = pen.x + (g->bearingX + float(g->width) * 0.5f) * px / float(ui::Font::kBaseSize);
  float cy = pen.y + (g->bearingY - float(g->height) * 0.5f) * px / float(ui::Font::kBaseSize);
  int x0 = std::max(0, int(cx - gw / 2)), x1 = std::min(p.width() - 1, int(cx + gw / 2) + 1);
  int y0 = std::max(0, int(cy - gh / 2)), y1 = std::min(p.height() - 1, int(cy + gh / 2) + 1);
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      // Maps the pixel's centre back into the bitmap; v is measured down from the top because
      // bitmap rows run the other way.
      float u = (float(x) + 0.5f - (cx - gw / 2)) / k, v = ((cy + gh / 2) - (float(y) + 0.5f)) / k;
      if (u < 0 || v < 0 || u >= float(g->width) || v >= float(g->height)) continue;
      // Bilinear over the atlas.
      float fu = u - 0.5f, fv = v - 0.5f;
      // Texel centres lie at halves, hence the 0.5 taken off above: u = 3.25 gives iu = 2 and au =
      // 0.75, a quarter of texel 2 and three quarters of texel 3. The clamp in `at` keeps
      // neighbouring glyphs of the atlas out of the edges.
      int iu = int(std::floor(fu)), iv = int(std::floor(fv));
      float au = fu - float(iu), av = fv - float(iv);
      auto at = [&](int a, int b) {
        a = std::clamp(a, 0, g->width - 1);
        b = std::clamp(b, 0, g->height - 1);
        return float(font.coverage(g->atlasX + a, g->atlasY + b)) / 255.f;
      };
      float cov = (at(iu, iv) * (1 - au) + at(iu + 1, iv) * au) * (1 - av) +
                  (at(iu, iv + 1) * (1 - au) + at(iu + 1, iv + 1) * au) * av;
      if (cov > 0) p.blend(x, y, col, cov);
    }
}

}  // namespace

Image drawStudioLogo(int size, float t, bool clear) {
  Image img;
  img.width = img.height = size;
  img.rgba.assign(size_t(size) * size_t(size) * 4, 0);
  Painter2D p(img);
  float s = float(size);
  if (!clear) p.clear(hex(kLogoBackgroundRgb));
  t = clampf(t, 0.f, kLogoSeconds);

  // The drop: from above the picture to its resting place, bouncing, with a squash at
  // each landing that springs back.
  Vec2 rest(s * 0.5f, s * 0.58f);
  float r = s * 0.22f;
  float drop = phase(t, 0.0f, 0.9f);
  // At t = 0 the centre is at 0.58 + 0.75 = 1.33 of the size, so even the lower edge, at 1.11, is
  // out of sight.
  float y = rest.y + (1 - ease(Ease::OutBounce, drop)) * s * 0.75f;
  float squash = 0;
  // The absolute sine makes each swing a flattening, never a stretch, and the exponential lets it
  // die away.
  if (drop > 0.35f) squash = 0.18f * std::exp(-6.f * (t - 0.32f)) * std::abs(std::sin((t - 0.32f) * 14.f));
  Vec2 radius(r * (1 + squash), r * (1 - squash));
  // Lowers the centre by the height lost, which keeps the underside at y - r however flat the body
  // gets.
  Vec2 c(rest.x, y - (r - radius.y));
  // Shadow on the ground, growing as it comes down.
  float near = clampf(1 - (y - rest.y) / (s * 0.75f), 0.f, 1.f);
  p.ellipse(Vec2(rest.x, rest.y - r * 1.08f), Vec2(r * 0.9f * near, r * 0.16f * near), Color(0.35f, 0.2f, 0.3f, 0.18f * near));

  // The mug: a handle, the body, a rim and a wrinkle of steam.
  Color body = hex(0xf6934a), dark = hex(0xd9713a), cream = hex(0xfff3e0);
  // The handle goes first so that the body covers its inner side.
  p.ring(Vec2(c.x + radius.x * 0.98f, c.y), radius.y * 0.42f, radius.y * 0.16f, dark);
  p.ellipse(c, radius, body);
  p.ellipse(Vec2(c.x, c.y + radius.y * 0.72f), Vec2(radius.x * 0.78f, radius.y * 0.2f), dark);
  p.ellipse(Vec2(c.x, c.y + radius.y * 0.74f), Vec2(radius.x * 0.7f, radius.y * 0.14f), hex(0x8a4a2a));
  float steam = phase(t, 1.0f, 1.8f);
  if (steam > 0) {
    std::vector<Vec2> curl;
    for (int i = 0; i <= 24; ++i) {
      // The points spread over the part risen so far, so the curl grows out of the rim; t in the
      // sine keeps it swaying.
      float k = float(i) / 24.f * steam;
      curl.push_back(Vec2(c.x + std::sin(k * 9.f + t * 3.f) * r * 0.14f, c.y + radius.y * 0.95f + k * r * 0.8f));
    }
    p.polyline(curl, r * 0.07f, Color(1, 1, 1, 0.85f * (1 - phase(t, 2.4f, 3.0f) * 0.4f)));
  }
  // Cheeks.
  float face = phase(t, 0.8f, 1.2f);
  p.circle(Vec2(c.x - radius.x * 0.55f, c.y - radius.y * 0.18f), r * 0.13f, Color(1, 0.45f, 0.5f, 0.45f * face));
  p.circle(Vec2(c.x + radius.x * 0.55f, c.y - radius.y * 0.18f), r * 0.13f, Color(1, 0.45f, 0.5f, 0.45f * face));
  // Eyes: closed lines until they open; the right one winks near the end.
  float open = ease(Ease::OutBack, phase(t, 0.9f, 1.25f));
  // Rises to 1 by 2.2 s, holds until 2.3 s and is back at 0 by 2.45 s.
  float wink = phase(t, 2.05f, 2.2f) - phase(t, 2.3f, 2.45f);
  for (int side = -1; side <= 1; side += 2) {
    Vec2 e(c.x + float(side) * radius.x * 0.34f, c.y + radius.y * 0.12f);
    float lid = side > 0 ? open * (1 - wink) : open;
    if (lid < 0.08f) {
      p.line(Vec2(e.x - r * 0.1f, e.y), Vec2(e.x + r * 0.1f, e.y), r * 0.05f, hex(0x3a2440));
    } else {
      p.ellipse(e, Vec2(r * 0.13f, r * 0.16f * lid), cream);
      // OutBack overshoots 1, which opens the eye too wide for a moment; the cap keeps pupil and
      // glint from swelling with it.
      p.circle(Vec2(e.x + r * 0.02f, e.y - r * 0.01f), r * 0.075f * std::min(1.f, lid), hex(0x3a2440));
      p.circle(Vec2(e.x + r * 0.045f, e.y + r * 0.03f), r * 0.025f * std::min(1.f, lid), Color(1));
    }
  }
  // The grin draws itself from one corner to the other, then widens.
  float grin = phase(t, 1.1f, 1.6f), wide = ease(Ease::OutBack, phase(t, 1.9f, 2.3f));
  if (grin > 0) {
    std::vector<Vec2> mouth;
    int n = std::max(2, int(28 * grin));
    for (int i = 0; i <= n; ++i) {
      // The step stays 1/28 whatever n is, so the part already drawn does not shift: at grin =
      // 0.5, n is 14 and the line ends at a = 0, the middle.
      float a = -0.5f + float(i) / 28.f;
      float w = radius.x * (0.36f + 0.1f * wide);
      // The term 0.25 - a * a is 0 at the corners and largest in the middle, so the line sags into
      // a smile.
      mouth.push_back(Vec2(c.x + a * 2 * w, c.y - radius.y * 0.3f - (0.25f - a * a) * r * (0.5f + 0.35f * wide)));
    }
    p.polyline(mouth, r * 0.065f, hex(0x3a2440));
  }

  // The name, one letter after another, each popping up from nothing.
  static const char kName[] = "Mugwrinkle";
  std::shared_ptr<ui::Font> font = ui::Font::defaultFont();
  if (font && font->valid()) {
    float px = s * 0.13f;
    // The full width is measured first, so the name is centred from the start and letters appear
    // in their final places.
    float total = 0;
    for (const char* q = kName; *q; ++q)
      if (const ui::Glyph* g = font->glyph(uint32_t(*q))) total += g->advance * px / float(ui::Font::kBaseSize);
    Vec2 pen(s * 0.5f - total * 0.5f, s * 0.17f);
    int i = 0;
    for (const char* q = kName; *q; ++q, ++i) {
      const ui::Glyph* g = font->glyph(uint32_t(*q));
      if (!g) continue;
      // Letters start 0.08 s apart; the tenth runs from 1.92 s to 2.27 s, well before the end.
      float k = phase(t, 1.2f + 0.08f * float(i), 1.55f + 0.08f * float(i));
      if (k > 0) {
        Color col = i < 3 ? hex(0xe0508a) : hex(0x6a4ad0);
        // A faint copy slightly lower goes first, as the letter's shadow.
        letter(p, *font, uint32_t(*q), Vec2(pen.x, pen.y + 0.01f * s), px, ease(Ease::OutBack, k) * 1.0f,
               Color(0.25f, 0.1f, 0.2f, 0.18f * k));
        letter(p, *font, uint32_t(*q), Vec2(pen.x, pen.y + 0.018f * s), px, ease(Ease::OutBack, k), col);
      }
      pen.x += g->advance * px / float(ui::Font::kBaseSize);
    }
  }
  return img;
}

}  // namespace mw
