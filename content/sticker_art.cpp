/*
 * Draws the photo stickers in code and hands them to StickerLibrary. Small painters each fill a
 * transparent square of S pixels with shapes, font glyphs or character portraits, and fitted
 * brings pictures of other sizes into that square. stickerDrawings wraps each painter in a closure
 * that also adds the white outline, so building the list draws nothing. registerStickers gives
 * each entry a key and passes its closure on to the art cache.
 */
#include "content/sticker_art.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>

#include "content/art_cache.h"
#include "content/character_def.h"
#include "content/painter2d.h"
#include "content/portrait_art.h"
#include "content/scenes.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/texture.h"
#include "engine/ui/font.h"
#include "engine/ui/glyph_picture.h"
#include "game/photo/StickerLibrary.h"

namespace mw {

namespace {

constexpr float kPi = 3.14159265f;
constexpr int S = kStickerSize;
// Room left free on each side of a fitted picture, so that the white ring added later still lies
// inside the square.
constexpr float kMargin = float(kStickerOutline + 4);

Color rgb(int r, int g, int b, float a = 1) { return Color(float(r) / 255.f, float(g) / 255.f, float(b) / 255.f, a); }
const Color kInk = rgb(40, 36, 60);

Image blank() { return Image(S, S, 0x00000000u); }
Vec2 centre() { return Vec2(S * 0.5f, S * 0.5f); }

// `src` scaled (area sampling) to fit inside the sticker's margin, centred.
Image fitted(const Image& src) {
  Image out = blank();
  // An empty source, such as a glyph that failed to draw, ends as a fully transparent sticker.
  if (src.empty()) return out;
  float room = float(S) - 2 * kMargin;
  // The smaller ratio keeps the proportions: with 200 pixels of room, a 400 by 300 source gets k
  // 0.5 and becomes 200 by 150. Small sources are enlarged.
  float k = std::min(room / float(src.width), room / float(src.height));
  int w = std::max(1, int(float(src.width) * k)), h = std::max(1, int(float(src.height) * k));
  int ox = (S - w) / 2, oy = (S - h) / 2;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // A target pixel covers the source span from x / k to (x + 1) / k: with k 0.5, target column
      // 3 averages source columns 6 and 7.
      float x0 = float(x) / k, x1 = float(x + 1) / k, y0 = float(y) / k, y1 = float(y + 1) / k;
      float acc[4] = {0, 0, 0, 0}, area = 0;
      for (int sy = int(y0); sy < std::min(src.height, int(std::ceil(y1))); ++sy)
        for (int sx = int(x0); sx < std::min(src.width, int(std::ceil(x1))); ++sx) {
          // The weight is the area that the source pixel shares with the span. A span from 1.5 to
          // 3 takes half of column 1 and the whole of column 2.
          float wgt = std::max(0.f, std::min(x1, float(sx + 1)) - std::max(x0, float(sx))) *
                      std::max(0.f, std::min(y1, float(sy + 1)) - std::max(y0, float(sy)));
          const uint8_t* p = src.at(sx, sy);
          float a = p[3] / 255.f;
          // Colour is weighted by alpha, so the hidden colour of transparent pixels does not bleed
          // into the edges.
          for (int c = 0; c < 3; ++c) acc[c] += p[c] / 255.f * a * wgt;
          acc[3] += a * wgt;
          area += wgt;
        }
      if (area <= 0 || acc[3] <= 0) continue;
      uint8_t* d = out.at(ox + x, oy + y);
      // Dividing by the summed alpha undoes that weighting, while alpha is averaged over the area:
      // opaque red and an empty pixel in equal parts give pure red at alpha 128.
      for (int c = 0; c < 3; ++c) d[c] = uint8_t(std::clamp(acc[c] / acc[3], 0.f, 1.f) * 255.f + 0.5f);
      d[3] = uint8_t(std::clamp(acc[3] / area, 0.f, 1.f) * 255.f + 0.5f);
    }
  return out;
}

std::vector<Vec2> heartPoints(Vec2 c, float size) {
  std::vector<Vec2> pts;
  for (int i = 0; i < 96; ++i) {
    // One turn in 96 steps, without the first point repeated at the end; a caller that strokes the
    // outline has to close it, as doodle does.
    float t = float(i) / 96.f * 2 * kPi;
    float x = 16 * std::pow(std::sin(t), 3.f);
    float y = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
    // The curve is 32 units wide and reaches from 17 below to about 12 above its origin, hence the
    // shift up by 2. A size of 200 gives a heart about 188 pixels wide.
    pts.push_back(c + Vec2(x, y + 2) * (size / 34.f));
  }
  return pts;
}

std::vector<Vec2> starPoints(Vec2 c, float outer, float inner, int points, float turn = 0) {
  std::vector<Vec2> pts;
  for (int i = 0; i < points * 2; ++i) {
    // Points alternate between tip and notch, starting with a tip straight up when turn is 0, so
    // even indices are tips. Five points make ten entries, 36 degrees apart.
    float a = kPi * 0.5f + turn + float(i) * kPi / float(points);
    float r = (i % 2) ? inner : outer;
    pts.push_back(c + Vec2(std::cos(a), std::sin(a)) * r);
  }
  return pts;
}

Image heart(const Color& col) {
  Image img = blank();
  Painter2D p(img);
  p.polygon(heartPoints(centre(), 200), col);
  p.circle(centre() + Vec2(-42, 38), 16, Color(1, 1, 1, 0.55f));
  return img;
}

Image star(const Color& col, int points) {
  Image img = blank();
  Painter2D p(img);
  p.polygon(starPoints(centre(), 112, 50, points), col);
  p.circle(centre() + Vec2(-18, 22), 12, Color(1, 1, 1, 0.5f));
  return img;
}

Image sun() {
  Image img = blank();
  Painter2D p(img);
  for (int i = 0; i < 12; ++i) {
    float a = float(i) * kPi / 6;
    Vec2 d(std::cos(a), std::sin(a));
    p.line(centre() + d * 70.f, centre() + d * 108.f, 16, rgb(255, 170, 30));
  }
  p.circle(centre(), 64, rgb(255, 205, 40));
  p.circle(centre() + Vec2(-22, 12), 8, kInk);
  p.circle(centre() + Vec2(22, 12), 8, kInk);
  p.polyline({centre() + Vec2(-26, -14), centre() + Vec2(0, -30), centre() + Vec2(26, -14)}, 7, kInk);
  return img;
}

Image flower() {
  Image img = blank();
  Painter2D p(img);
  for (int i = 0; i < 6; ++i) {
    float a = float(i) * kPi / 3;
    p.circle(centre() + Vec2(std::cos(a), std::sin(a)) * 62.f, 48, rgb(255, 120, 190));
  }
  p.circle(centre(), 42, rgb(255, 210, 60));
  return img;
}

Image rainbow() {
  Image img = blank();
  Painter2D p(img);
  const Color bands[] = {rgb(240, 60, 60), rgb(255, 160, 40), rgb(255, 225, 60), rgb(80, 200, 90), rgb(70, 140, 240),
                         rgb(150, 90, 220)};
  for (int b = 0; b < 6; ++b) {
    std::vector<Vec2> arc;
    // Radii fall in steps of 12 under strokes 13 wide, so neighbouring bands overlap a little and
    // no gap shows between them.
    float r = 104 - float(b) * 12;
    for (int i = 0; i <= 40; ++i) {
      float a = float(i) / 40.f * kPi;
      arc.push_back(Vec2(S * 0.5f, 70) + Vec2(std::cos(a), std::sin(a)) * r);
    }
    p.polyline(arc, 13, bands[b]);
  }
  for (float x : {40.f, 216.f}) {
    p.circle(Vec2(x, 66), 24, Color(1));
    p.circle(Vec2(x + (x < 128 ? 24 : -24), 58), 20, Color(1));
  }
  return img;
}

Image lightning() {
  Image img = blank();
  Painter2D p(img);
  // These coordinates are plain pixels around a middle of 128 and do not follow S, as with many of
  // the shapes below; a new sticker size means reworking them.
  p.polygon({{150, 240}, {70, 120}, {120, 120}, {96, 16}, {190, 146}, {136, 146}, {176, 240}}, rgb(255, 200, 30));
  return img;
}

Image diamond() {
  Image img = blank();
  Painter2D p(img);
  p.polygon({{128, 24}, {232, 150}, {196, 206}, {60, 206}, {24, 150}}, rgb(90, 200, 240));
  p.polygon({{128, 24}, {90, 150}, {166, 150}}, rgb(160, 230, 255));
  p.line({24, 150}, {232, 150}, 4, rgb(50, 150, 210));
  return img;
}

// ---- doodles: lines in one colour
Image doodle(int kind) {
  Image img = blank();
  Painter2D p(img);
  const Color cols[] = {rgb(240, 80, 120), rgb(60, 150, 240), rgb(250, 160, 30), rgb(120, 80, 220),
                        rgb(40, 180, 120), rgb(240, 70, 70),  rgb(30, 170, 200), rgb(230, 90, 200)};
  Color c = cols[kind % 8];
  std::vector<Vec2> pts;
  // The one-stroke doodles fill pts and break to the shared polyline at the end; the dotted ring
  // and the arrow paint themselves and return early.
  switch (kind) {
    case 0:  // spiral
      for (int i = 0; i < 160; ++i) {
        float t = float(i) / 160.f * 6 * kPi;
        pts.push_back(centre() + Vec2(std::cos(t), std::sin(t)) * (6 + t * 5.2f));
      }
      break;
    case 1:  // zigzag
      for (int i = 0; i <= 8; ++i) pts.push_back(Vec2(24 + float(i) * 26, (i % 2) ? 170 : 86));
      break;
    case 2:  // loops
      for (int i = 0; i <= 200; ++i) {
        float t = float(i) / 200.f;
        // Four circles are traced while their centre moves 196 pixels to the right, which pulls
        // them apart into loops.
        float a = t * 8 * kPi;
        pts.push_back(Vec2(30 + t * 196 + std::cos(a) * 22, 128 + std::sin(a) * 40));
      }
      break;
    case 3:  // wave
      for (int i = 0; i <= 80; ++i) {
        float t = float(i) / 80.f;
        pts.push_back(Vec2(24 + t * 208, 128 + std::sin(t * 4 * kPi) * 60));
      }
      break;
    case 4: {  // a star drawn in one stroke
      // Equal radii put the ten points on one circle. Steps of 4 entries visit 0, 4, 8, 2, 6 and 0
      // again, which skips a tip each time and closes the star.
      std::vector<Vec2> s = starPoints(centre(), 104, 104, 5);
      for (int i = 0; i <= 5; ++i) pts.push_back(s[size_t((i * 4) % 10)]);
      break;
    }
    case 5:  // a heart's outline
      pts = heartPoints(centre(), 190);
      pts.push_back(pts.front());
      break;
    case 6:  // a dotted ring
      for (int i = 0; i < 14; ++i) {
        float a = float(i) / 14.f * 2 * kPi;
        p.circle(centre() + Vec2(std::cos(a), std::sin(a)) * 92.f, 13, c);
      }
      return img;
    default:  // an arrow, scribbled
      pts = {{30, 60}, {90, 120}, {140, 100}, {214, 190}};
      p.polyline(pts, 14, c);
      p.polyline({{160, 196}, {214, 190}, {206, 136}}, 14, c);
      return img;
  }
  p.polyline(pts, 14, c);
  return img;
}

// ---- words and glyphs from fonts
Image lettered(const std::string& fontPath, const std::u32string& text, const Color& col, int px = 160) {
  std::string why;
  // px sets how finely the glyphs are rendered, not their final size, because fitted scales the
  // result to the sticker. When drawing fails, the reason is logged and the sticker stays
  // transparent.
  Image t = ui::glyphPicture(fontPath, text, px, col, &why);
  if (t.empty()) Log::write("Stickers: a lettered sticker cannot be drawn: " + why);
  return fitted(t);
}

Image smileyFallback(int kind) {
  Image img = blank();
  Painter2D p(img);
  p.circle(centre(), 108, rgb(255, 205, 50));
  p.circle(centre() + Vec2(-38, 28), 13, kInk);
  p.circle(centre() + Vec2(38, 28), 13, kInk);
  // The mouth gets 0, 6, 12 or 18 pixels deeper with the kind, and repeats after four.
  float open = float(kind % 4) * 6;
  p.polyline({centre() + Vec2(-50, -22), centre() + Vec2(0, -56 - open), centre() + Vec2(50, -22)}, 12, kInk);
  return img;
}

Image emoji(char32_t cp, int kind) {
  std::string why;
  Image t = ui::glyphPicture(kEmojiFont, std::u32string(1, cp), 136, Color(1), &why);
  if (t.empty()) {
    Log::write("Stickers: the emoji cannot be drawn from the colour emoji font (" + why + "); a drawn face stands in");
    return smileyFallback(kind);
  }
  return fitted(t);
}

// ---- props
Image prop(int kind) {
  Image img = blank();
  Painter2D p(img);
  switch (kind) {
    case 0:  // crown
      p.polygon({{30, 60}, {30, 190}, {80, 120}, {128, 200}, {176, 120}, {226, 190}, {226, 60}}, rgb(255, 200, 40));
      for (float x : {30.f, 128.f, 226.f}) p.circle(Vec2(x, x == 128.f ? 204 : 194), 14, rgb(240, 70, 90));
      p.roundRect({30, 60}, {226, 88}, 6, rgb(230, 160, 20));
      break;
    case 1:  // moustache
      for (float s : {-1.f, 1.f}) {
        std::vector<Vec2> m;
        for (int i = 0; i <= 30; ++i) {
          float t = float(i) / 30.f;
          m.push_back(Vec2(128 + s * t * 104, 128 + std::sin(t * kPi) * 40 - t * t * 10));
        }
        // Back along the lower edge to close this half. The sixth power lifts little but the tip:
        // it adds 0.6 pixels at t 0.5 and 40 at t 1.
        for (int i = 30; i >= 0; --i) {
          float t = float(i) / 30.f;
          m.push_back(Vec2(128 + s * t * 104, 120 - std::sin(t * kPi) * 14 + std::pow(t, 6.f) * 40));
        }
        p.polygon(m, rgb(70, 45, 30));
      }
      break;
    case 2:  // round glasses
      for (float x : {76.f, 180.f}) p.ring(Vec2(x, 128), 44, 12, kInk);
      p.line({120, 136}, {136, 136}, 10, kInk);
      p.line({32, 140}, {16, 150}, 10, kInk);
      p.line({224, 140}, {240, 150}, 10, kInk);
      break;
    case 3:  // top hat
      p.roundRect({24, 40}, {232, 70}, 12, rgb(40, 40, 50));
      p.roundRect({64, 60}, {192, 220}, 10, rgb(40, 40, 50));
      p.roundRect({64, 80}, {192, 108}, 0, rgb(220, 60, 80));
      break;
    case 4:  // bow tie
      p.polygon({{128, 128}, {30, 200}, {30, 56}}, rgb(230, 60, 90));
      p.polygon({{128, 128}, {226, 200}, {226, 56}}, rgb(230, 60, 90));
      p.roundRect({108, 104}, {148, 152}, 10, rgb(200, 40, 70));
      break;
    case 5:  // party hat
      p.polygon({{128, 230}, {40, 30}, {216, 30}}, rgb(90, 150, 250));
      for (int i = 0; i < 3; ++i) p.circle(Vec2(100 + float(i) * 28, 70 + float(i % 2) * 50), 12, rgb(255, 220, 60));
      p.circle({128, 232}, 18, rgb(255, 110, 160));
      break;
    case 6:  // sunglasses
      p.roundRect({22, 96}, {122, 160}, 26, kInk);
      p.roundRect({134, 96}, {234, 160}, 26, kInk);
      p.line({110, 150}, {146, 150}, 12, kInk);
      p.circle({50, 140}, 8, Color(1, 1, 1, 0.6f));
      p.circle({162, 140}, 8, Color(1, 1, 1, 0.6f));
      break;
    default:  // lips
      p.ellipse({128, 118}, {100, 46}, rgb(230, 40, 80));
      p.ellipse({100, 150}, {44, 22}, rgb(230, 40, 80));
      p.ellipse({156, 150}, {44, 22}, rgb(230, 40, 80));
      p.line({44, 128}, {212, 128}, 6, rgb(150, 20, 50));
      break;
  }
  return img;
}

// ---- signs
Image sign(int kind) {
  Image img = blank();
  Painter2D p(img);
  switch (kind) {
    case 0:
      p.circle(centre(), 110, rgb(60, 190, 90));
      p.polyline({{70, 132}, {112, 88}, {190, 176}}, 26, Color(1));
      break;
    case 1:
      p.circle(centre(), 110, rgb(235, 70, 70));
      p.line({84, 84}, {172, 172}, 26, Color(1));
      p.line({84, 172}, {172, 84}, 26, Color(1));
      break;
    case 2:
      p.polygon({{128, 236}, {20, 30}, {236, 30}}, rgb(255, 200, 40));
      p.line({128, 176}, {128, 96}, 22, kInk);
      p.circle({128, 60}, 13, kInk);
      break;
    case 3:
      p.circle(centre(), 110, rgb(70, 140, 240));
      p.polyline({{90, 170}, {110, 196}, {146, 196}, {166, 170}, {160, 144}, {128, 124}, {128, 96}}, 22, Color(1));
      p.circle({128, 60}, 13, Color(1));
      break;
    case 4:
      p.polygon({{24, 100}, {150, 100}, {150, 40}, {236, 128}, {150, 216}, {150, 156}, {24, 156}}, rgb(250, 130, 40));
      break;
    case 5:
      p.roundRect({104, 28}, {152, 228}, 14, rgb(240, 70, 120));
      p.roundRect({28, 104}, {228, 152}, 14, rgb(240, 70, 120));
      break;
    case 6: {
      std::vector<Vec2> oct;
      for (int i = 0; i < 8; ++i) {
        // The offset of 22.5 degrees puts flat edges, not corners, at the top, the bottom and the
        // sides.
        float a = kPi / 8 + float(i) * kPi / 4;
        oct.push_back(centre() + Vec2(std::cos(a), std::sin(a)) * 112.f);
      }
      p.polygon(oct, rgb(220, 40, 50));
      p.roundRect({60, 112}, {196, 144}, 10, Color(1));
      break;
    }
    default:  // music note
      p.ellipse({92, 70}, {40, 30}, kInk);
      p.line({126, 74}, {126, 220}, 14, kInk);
      p.polygon({{126, 220}, {200, 190}, {200, 150}, {126, 180}}, kInk);
      break;
  }
  return img;
}

// ---- speech bubbles
Image bubble(const std::u32string& text, const Color& fill, const Color& ink, bool thought) {
  Image img = blank();
  Painter2D p(img);
  // The body is built from overlapping shapes in one colour, which merge into one outline. A
  // thought gets five discs and two small ones trailing off, speech a rounded box with a pointed
  // tail.
  if (thought) {
    for (auto [c, r] : {std::pair{Vec2(128, 140), 80.f}, {Vec2(70, 150), 52.f}, {Vec2(186, 150), 52.f},
                        {Vec2(100, 196), 46.f}, {Vec2(160, 196), 46.f}})
      p.circle(c, r, fill);
    p.circle({60, 52}, 18, fill);
    p.circle({36, 26}, 10, fill);
  } else {
    p.roundRect({20, 70}, {236, 226}, 48, fill);
    p.polygon({{60, 80}, {40, 24}, {110, 80}}, fill);
  }
  if (!text.empty()) {
    std::string why;
    Image t = ui::glyphPicture(ui::Font::defaultPath(), text, 90, ink, &why);
    if (t.empty()) Log::write("Stickers: a bubble's words cannot be drawn: " + why);
    // the words inside the bubble, 180 x 100 at most
    float k = t.empty() ? 1.f : std::min(1.f, std::min(176.f / float(t.width), 100.f / float(t.height)));
    // Words are shrunk to fit but not enlarged: a picture of 352 by 90 gets k 0.5 and covers 176
    // by 45 pixels.
    int w = int(float(t.width) * k), h = int(float(t.height) * k);
    int ox = 128 - w / 2, oy = 150 - h / 2;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        // Takes the nearest source pixel; the min keeps rounding in the division from stepping
        // past the last row or column.
        const uint8_t* s = t.at(std::min(t.width - 1, int(float(x) / k)), std::min(t.height - 1, int(float(y) / k)));
        if (s[3]) p.blend(ox + x, oy + y, Color(s[0] / 255.f, s[1] / 255.f, s[2] / 255.f, 1), s[3] / 255.f);
      }
  } else {
    p.polygon(heartPoints(Vec2(128, 150), 90), rgb(240, 60, 90));
  }
  return img;
}

// ---- splatters: a blob with drops, seeded
Image splatter(int kind) {
  const Color cols[] = {rgb(240, 60, 90), rgb(60, 140, 240), rgb(250, 190, 30), rgb(70, 190, 90),
                        rgb(160, 80, 220), rgb(250, 120, 40), rgb(40, 190, 200), rgb(240, 90, 190)};
  Image img = blank();
  Painter2D p(img);
  // The seed depends on kind alone, so a splatter comes out the same on each run, though another
  // standard library's distribution may place the drops differently.
  std::mt19937 rng(uint32_t(1234 + kind * 77));
  std::uniform_real_distribution<float> u(0.f, 1.f);
  std::vector<Vec2> blob;
  int lobes = 7 + kind % 4;
  for (int i = 0; i < 120; ++i) {
    float a = float(i) / 120.f * 2 * kPi;
    float r = 62;
    // Three waves with heights of 10, 7 and 4 pixels keep the radius between 41 and 83. Their
    // frequencies are whole numbers, so the blob's ends meet without a step.
    for (int l = 0; l < 3; ++l) r += std::sin(a * float(lobes + l * 3) + float(kind + l)) * (10 - float(l) * 3);
    blob.push_back(centre() + Vec2(std::cos(a), std::sin(a)) * r);
  }
  p.polygon(blob, cols[kind % 8]);
  for (int i = 0; i < 9; ++i) {
    // Drops land 80 to 106 pixels from the centre, around the blob's rim. Each takes angle,
    // distance and size from the generator in that order, so an extra draw would change the ones
    // after it.
    float a = u(rng) * 2 * kPi, d = 80 + u(rng) * 26;
    p.circle(centre() + Vec2(std::cos(a), std::sin(a)) * d, 5 + u(rng) * 9, cols[kind % 8]);
  }
  return img;
}

// Two heads side by side.
Image pair(const Image& a, const Image& b) {
  // a sets the size of both halves: a larger b is cropped and a smaller one leaves transparent
  // space.
  Image both(a.width * 2, a.height, 0x00000000u);
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) {
      std::copy_n(a.at(x, y), 4, both.at(x, y));
      if (x < b.width && y < b.height) std::copy_n(b.at(x, y), 4, both.at(a.width + x, y));
    }
  return both;
}

}  // namespace

// Lays a white ring around the shape by measuring how far each pixel lies from it, in two sweeps
// over the picture in opposite directions. The result keeps the input's size, so a shape closer to
// the border than the outline's width gets its ring cut off there.
Image withWhiteOutline(const Image& shape, int outline) {
  int w = shape.width, h = shape.height;
  Image out(w, h, 0x00000000u);
  if (shape.empty()) return out;
  // Distance (3-4 chamfer, in thirds of a pixel) from each pixel to the shape.
  const int inf = 1 << 28;
  // The start value is far beyond a real distance yet leaves room to add 4 without overflowing
  // int. If no pixel counts as shape, it stays and no ring appears.
  std::vector<int> d(size_t(w) * size_t(h), inf);
  // Pixels at about half alpha or more count as shape, so faint edges do not push the ring
  // outwards.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (shape.at(x, y)[3] >= 128) d[size_t(y) * size_t(w) + size_t(x)] = 0;
  auto at = [&](int x, int y) -> int& { return d[size_t(y) * size_t(w) + size_t(x)]; };
  // In the first sweep a pixel takes its distance from neighbours that the sweep has already
  // passed. A straight step costs 3 and a diagonal one 4, so an offset of 2 across and 1 down
  // costs 7 thirds, 2.33 pixels against a true 2.24.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      int& v = at(x, y);
      if (x > 0) v = std::min(v, at(x - 1, y) + 3);
      if (y > 0) v = std::min(v, at(x, y - 1) + 3);
      if (x > 0 && y > 0) v = std::min(v, at(x - 1, y - 1) + 4);
      if (x + 1 < w && y > 0) v = std::min(v, at(x + 1, y - 1) + 4);
    }
  // The second sweep runs backwards and brings in distances from the other side. It builds on the
  // first one's values, so both must finish before the map is read.
  for (int y = h - 1; y >= 0; --y)
    for (int x = w - 1; x >= 0; --x) {
      int& v = at(x, y);
      if (x + 1 < w) v = std::min(v, at(x + 1, y) + 3);
      if (y + 1 < h) v = std::min(v, at(x, y + 1) + 3);
      if (x + 1 < w && y + 1 < h) v = std::min(v, at(x + 1, y + 1) + 4);
      if (x > 0 && y + 1 < h) v = std::min(v, at(x - 1, y + 1) + 4);
    }
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float dist = float(at(x, y)) / 3.f;
      // The half pixel gives the ring a soft edge: with an outline of 6, it is full up to a
      // distance of 5.5, half at 6 and gone from 6.5.
      float ring = std::clamp(float(outline) + 0.5f - dist, 0.f, 1.f);
      const uint8_t* s = shape.at(x, y);
      float a = s[3] / 255.f;
      // the picture over a white ring
      float oa = a + ring * (1 - a);
      uint8_t* o = out.at(x, y);
      if (oa <= 0) continue;
      // Colours are stored without alpha multiplied in, so the mix is divided by oa, which the
      // check above keeps from being zero. The ring also lies under the shape itself, so a
      // half-transparent black pixel there turns into an opaque mid grey.
      for (int c = 0; c < 3; ++c) o[c] = uint8_t(std::clamp((s[c] * a + 255.f * ring * (1 - a)) / oa, 0.f, 255.f) + 0.5f);
      o[3] = uint8_t(oa * 255.f + 0.5f);
    }
  return out;
}

std::vector<StickerDrawing> stickerDrawings(const std::string& resourceFolder) {
  std::vector<StickerDrawing> out;
  // draw is moved into the closure and runs when that is called. The painters capture by value
  // because the local tables and the folder argument may be gone by then.
  auto add = [&](const char* folder, std::string name, std::function<Image()> draw) {
    out.push_back({folder, std::move(name), [draw = std::move(draw)] { return withWhiteOutline(draw(), kStickerOutline); }});
  };
  add("Standards", "heart_red", [] { return heart(rgb(235, 50, 70)); });
  add("Standards", "heart_pink", [] { return heart(rgb(255, 120, 180)); });
  add("Standards", "star_gold", [] { return star(rgb(255, 200, 40), 5); });
  add("Standards", "star_blue", [] { return star(rgb(80, 160, 250), 6); });
  add("Standards", "sun", [] { return sun(); });
  add("Standards", "flower", [] { return flower(); });
  add("Standards", "rainbow", [] { return rainbow(); });
  add("Standards", "lightning", [] { return lightning(); });
  add("Standards", "diamond", [] { return diamond(); });

  // The heads are read from their character files only when drawn.
  auto portrait = [resourceFolder](const char* key) {
    // A character file that cannot be used is logged and gives a transparent head; the entry stays
    // in the list.
    std::string error;
    std::shared_ptr<const CharacterDef> def = checkedCharacter(resourceFolder, key, error);
    if (!def) Log::write("Stickers: the head of '" + std::string(key) + "' cannot be drawn: " + error);
    return def ? drawCharacterPortrait(*def, 320) : Image(320, 320, 0u);
  };
  for (const char* key : kCharacterKeys)
    add("Characters", std::string("head_") + key, [key, portrait] { return fitted(portrait(key)); });
  // Joins the first key with the second and the third with the fourth; i < 4 ends it there, and
  // the test on i + 1 keeps the index inside the table.
  for (size_t i = 0; i + 1 < kCharacterKeys.size() && i < 4; i += 2)
    add("Characters", std::string("pair_") + kCharacterKeys[i] + "_" + kCharacterKeys[i + 1],
        [a = kCharacterKeys[i], b = kCharacterKeys[i + 1], portrait] { return fitted(pair(portrait(a), portrait(b))); });

  // Entry i of faces belongs to entry i of faceNames, and i also picks the mouth of the fallback
  // face if the font fails.
  const char32_t faces[] = {0x1F600, 0x1F602, 0x1F60D, 0x1F60E, 0x1F929, 0x1F61C, 0x1F973, 0x1F631, 0x1F917};
  const char* faceNames[] = {"grin", "tears_of_joy", "heart_eyes", "cool", "star_struck", "wink_tongue", "party",
                             "scream", "hug"};
  for (int i = 0; i < 9; ++i) add("Emojis", faceNames[i], [cp = faces[i], i] { return emoji(cp, i); });

  // The position in this table, as in props and signs below, is the kind that the painter switches
  // on, so names and cases must keep the same order.
  const char* doodles[] = {"spiral", "zigzag", "loops", "wave", "star_stroke", "heart_line", "dots", "arrow"};
  for (int i = 0; i < 8; ++i) add("Doodles", doodles[i], [i] { return doodle(i); });

  // words and inks are read with the same index, and both text and colour are copied into the
  // closure.
  const std::pair<const char*, std::u32string> words[] = {
      {"wow", U"WOW"}, {"lol", U"LOL"}, {"cool", U"Cool!"}, {"yay", U"Yay!"},
      {"omg", U"OMG"}, {"hi", U"Hi!"},  {"love", U"Love"},  {"super", U"Super"}};
  const Color inks[] = {rgb(240, 70, 90),  rgb(60, 140, 240), rgb(40, 180, 130), rgb(250, 150, 30),
                        rgb(160, 80, 220), rgb(240, 90, 190), rgb(230, 50, 80),  rgb(30, 160, 210)};
  for (int i = 0; i < 8; ++i)
    add("Writtings", words[i].first, [text = words[i].second, ink = inks[i]] {
      return lettered(ui::Font::defaultPath(), text, ink);
    });

  const char* props[] = {"crown", "moustache", "glasses", "top_hat", "bow_tie", "party_hat", "sunglasses", "lips"};
  for (int i = 0; i < 8; ++i) add("Props", props[i], [i] { return prop(i); });

  const char* signs[] = {"yes", "no", "warning", "question", "arrow", "plus", "stop", "music"};
  for (int i = 0; i < 8; ++i) add("Signs", signs[i], [i] { return sign(i); });

  add("Social", "bubble_hi", [] { return bubble(U"Hi!", Color(1), rgb(60, 140, 240), false); });
  add("Social", "bubble_like", [] { return bubble(U"Like!", rgb(60, 140, 240), Color(1), false); });
  add("Social", "bubble_fun", [] { return bubble(U"#fun", rgb(255, 210, 60), kInk, false); });
  add("Social", "bubble_plus_one", [] { return bubble(U"+1", rgb(70, 190, 110), Color(1), false); });
  add("Social", "bubble_heart", [] { return bubble(U"", Color(1), kInk, false); });
  add("Social", "thought", [] { return bubble(U"", rgb(230, 235, 255), kInk, true); });
  add("Social", "thought_hmm", [] { return bubble(U"Hmm", rgb(230, 235, 255), kInk, true); });
  add("Social", "bubble_100", [] { return bubble(U"100", rgb(240, 70, 90), Color(1), false); });

  for (int i = 0; i < 8; ++i) add("Splatters", "splat_" + std::to_string(i), [i] { return splatter(i); });
  return out;
}

void registerStickers(World& w) {
  std::vector<StickerPicture> pictures;
  for (StickerDrawing& d : stickerDrawings(w.resourceFolder())) {
    // The folder is needed to tell keys apart: both Doodles and Signs have an arrow.
    std::string key = "sticker/" + d.folder + "/" + d.name;
    // Asking for a picture costs nothing: it is drawn (or read from the disk cache) when
    // it is first shown, so the editor's buttons and icons can hold them from the start.
    pictures.push_back({d.folder, d.name, [key, draw = d.draw] { return artTextureWhenShown(key, S, S, draw); }});
  }
  StickerLibrary::set(std::move(pictures));
}

}  // namespace mw
