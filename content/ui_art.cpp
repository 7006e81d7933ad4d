/*
 * Paints the interface's pictures in code: round icon buttons, panels, small props, pose
 * backgrounds, workshop backdrops and glowing mouth shapes. A typical draw function makes a new
 * Image, lays shapes on it through a Painter2D from back to front and returns it, so the order of
 * the calls decides what covers what. Row 0 is the bottom and y grows upwards, and most shapes are
 * placed as fractions of the picture's size so that they scale with it. drawIcon paints the button
 * and hands the symbol to glyph, which builds on star, arrow and mouthGlyph; drawBackground
 * extends what drawBackgroundPicture paints. Nothing is kept between calls and nothing is random,
 * so the same arguments give the same picture.
 */
#include "content/ui_art.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "content/painter2d.h"

namespace mw {

namespace {
constexpr float kPi = 3.14159265f;
const Color kWhite(1, 1, 1, 1);
const Color kInk(0.22f, 0.18f, 0.3f, 1);
// Takes the colour parts as 0 to 255 but alpha as 0 to 1, so half transparent is 0.5f and not 128.
Color rgb(int r, int g, int b, float a = 1) { return Color(float(r) / 255.f, float(g) / 255.f, float(b) / 255.f, a); }

// Goes round in ten steps of 36 degrees from straight up, taking the outer radius on even steps
// and r * inner on odd ones. With r 100 and the default inner, the first point is 100 above c and
// the next is 45 away at 126 degrees. A smaller inner gives thinner spikes.
void star(Painter2D& p, Vec2 c, float r, const Color& col, float inner = 0.45f) {
  std::vector<Vec2> pts;
  for (int i = 0; i < 10; ++i) {
    float a = kPi / 2 + float(i) * kPi / 5;
    float rr = (i % 2) ? r * inner : r;
    pts.push_back(c + Vec2(std::cos(a), std::sin(a)) * rr);
  }
  p.polygon(pts, col);
}

// dir is 1 for right and -1 for left and only mirrors the x offsets. With s 100 and dir 1 the tip
// is 32 right of c, the head's back corners are 12 left of it and 32 up and down, and the shaft,
// 28 thick, ends 34 left. With -1 the same points run round the other way.
void arrow(Painter2D& p, Vec2 c, float s, float dir, const Color& col) {
  p.polygon({c + Vec2(dir * 0.32f * s, 0), c + Vec2(-dir * 0.12f * s, 0.32f * s), c + Vec2(-dir * 0.12f * s, 0.14f * s),
             c + Vec2(-dir * 0.34f * s, 0.14f * s), c + Vec2(-dir * 0.34f * s, -0.14f * s),
             c + Vec2(-dir * 0.12f * s, -0.14f * s), c + Vec2(-dir * 0.12f * s, -0.32f * s)},
            col);
}

// Samples the mouth as a height y over t from -1 to 1, then scales both by s. Kind 0 is flat, 1
// dips 0.18 in the middle with its ends at 0, 2 dips only 0.06, and 3 runs through two and a half
// waves, starting low on the left and ending high on the right. Another kind would come out flat
// like 0.
void mouthGlyph(Painter2D& p, Vec2 c, float s, int kind) {
  std::vector<Vec2> pts;
  for (int i = 0; i <= 24; ++i) {
    float t = -1 + 2 * float(i) / 24.f;
    float y = 0;
    if (kind == 0) y = 0;
    if (kind == 1) y = -0.18f * (1 - t * t);
    if (kind == 2) y = 0.06f * t * t - 0.06f;
    if (kind == 3) y = 0.1f * std::sin(t * 2.5f * kPi);
    pts.push_back(c + Vec2(t * 0.3f * s, y * s));
  }
  p.polyline(pts, 0.07f * s, kWhite);
  // The grin gets five short upright ticks, 0.1 * s apart, that read as gaps between teeth.
  if (kind == 2)
    for (int k = -2; k <= 2; ++k) p.line(c + Vec2(float(k) * 0.1f * s, -0.02f * s), c + Vec2(float(k) * 0.1f * s, -0.1f * s), 0.025f * s, kWhite);
}

// Draws the symbol alone, in offsets from the centre c as fractions of s; drawIcon has to have
// painted the disc first, because nearly everything here is white. Icons that share a case differ
// only by the tests on icon inside it.
void glyph(Painter2D& p, Icon icon, float s) {
  Vec2 c(s / 2, s / 2);
  float t = 0.075f * s;  // stroke
  switch (icon) {
    case Icon::ArrowLeft: arrow(p, c, s, -1, kWhite); break;
    case Icon::ArrowRight: arrow(p, c, s, 1, kWhite); break;
    case Icon::MarkerMakeup:
    case Icon::Brush:
    case Icon::BrushSmall:
    case Icon::BrushMid:
    case Icon::BrushBig: {
      // Only the tip's width tells the brush sizes apart: 0.05 for small, 0.12 for big, and 0.085
      // for the mid, plain and makeup brushes alike. The handle and ferrule stay the same.
      float w = icon == Icon::BrushSmall ? 0.05f : icon == Icon::BrushBig ? 0.12f : 0.085f;
      p.line(c + Vec2(0.22f, -0.22f) * s, c + Vec2(-0.02f, 0.02f) * s, 0.09f * s, rgb(250, 226, 180));
      p.line(c + Vec2(-0.02f, 0.02f) * s, c + Vec2(-0.07f, 0.07f) * s, 0.1f * s, rgb(200, 200, 210));
      p.polygon({c + Vec2(-0.07f - w, 0.07f - w * 0.2f) * s, c + Vec2(-0.07f + w * 0.2f, 0.07f + w) * s,
                 c + Vec2(-0.3f, 0.3f) * s},
                kWhite);
      break;
    }
    case Icon::MarkerGrimace:
    case Icon::ResetFace: {
      p.ring(c, 0.3f * s, t, kWhite);
      p.circle(c + Vec2(-0.11f, 0.08f) * s, 0.045f * s, kWhite);
      p.circle(c + Vec2(0.11f, 0.08f) * s, 0.045f * s, kWhite);
      std::vector<Vec2> sm;
      for (int i = 0; i <= 12; ++i) {
        // The smile is the lower part of a circle, from 216 to 324 degrees, lowest at 270 when i
        // is 6.
        float a = kPi * (1.2f + 0.6f * float(i) / 12.f);
        sm.push_back(c + Vec2(std::cos(a), std::sin(a)) * (0.17f * s) + Vec2(0, 0.01f * s));
      }
      p.polyline(sm, t * 0.8f, kWhite);
      // The triangle sits at 0.3 from the centre, the ring's own radius, so the ring round the
      // face reads as a turning arrow. Moving one means moving the other.
      if (icon == Icon::ResetFace) {
        p.polygon({c + Vec2(0.3f, 0.12f) * s, c + Vec2(0.42f, -0.02f) * s, c + Vec2(0.2f, -0.02f) * s}, kWhite);
      }
      break;
    }
    case Icon::MarkerHair: {
      // a comb
      p.roundRect(c + Vec2(-0.3f, 0.06f) * s, c + Vec2(0.3f, 0.18f) * s, 0.05f * s, kWhite);
      for (int k = 0; k < 7; ++k) {
        // Seven teeth spaced 0.0867 run from -0.26 to 0.26, which centres them. They reach up to
        // 0.1 while the bar starts at 0.06, and that overlap leaves no gap between them.
        float x = -0.26f + float(k) * 0.0867f;
        p.roundRect(c + Vec2(x - 0.018f, -0.22f) * s, c + Vec2(x + 0.018f, 0.1f) * s, 0.015f * s, kWhite);
      }
      break;
    }
    case Icon::MarkerPose:
    case Icon::Camera: {
      p.roundRect(c + Vec2(-0.3f, -0.2f) * s, c + Vec2(0.3f, 0.16f) * s, 0.06f * s, kWhite);
      p.roundRect(c + Vec2(-0.12f, 0.1f) * s, c + Vec2(0.08f, 0.23f) * s, 0.03f * s, kWhite);
      p.circle(c + Vec2(0, -0.02f) * s, 0.13f * s, kInk);
      p.circle(c + Vec2(0, -0.02f) * s, 0.08f * s, kWhite);
      break;
    }
    case Icon::Lamp: {
      p.circle(c + Vec2(0, 0.06f) * s, 0.2f * s, kWhite);
      p.roundRect(c + Vec2(-0.09f, -0.26f) * s, c + Vec2(0.09f, -0.1f) * s, 0.03f * s, kWhite);
      for (int k = 0; k < 7; ++k) {
        // Seven rays fan over the top from 18 to 162 degrees in steps of 24, leaving the base
        // below free. They start at 0.27, clear of the bulb's 0.2 radius.
        float a = kPi * (0.1f + 0.8f * float(k) / 6.f);
        Vec2 d(std::cos(a), std::sin(a));
        p.line(c + Vec2(0, 0.06f) * s + d * (0.27f * s), c + Vec2(0, 0.06f) * s + d * (0.37f * s), 0.04f * s, kWhite);
      }
      break;
    }
    case Icon::Sponge: {
      p.roundRect(c + Vec2(-0.28f, -0.17f) * s, c + Vec2(0.28f, 0.17f) * s, 0.08f * s, rgb(255, 236, 120));
      for (auto q : {Vec2(-0.14f, 0.05f), Vec2(0.08f, -0.06f), Vec2(0.16f, 0.08f), Vec2(-0.04f, -0.02f)})
        p.circle(c + q * s, 0.035f * s, rgb(230, 190, 60));
      break;
    }
    case Icon::EraseAll:
    case Icon::Close: {
      p.line(c + Vec2(-0.2f, -0.2f) * s, c + Vec2(0.2f, 0.2f) * s, 0.1f * s, kWhite);
      p.line(c + Vec2(-0.2f, 0.2f) * s, c + Vec2(0.2f, -0.2f) * s, 0.1f * s, kWhite);
      if (icon == Icon::EraseAll) p.ring(c, 0.34f * s, 0.04f * s, kWhite);
      break;
    }
    case Icon::Random: {
      p.roundRect(c - Vec2(0.25f * s), c + Vec2(0.25f * s), 0.07f * s, kWhite);
      for (auto q : {Vec2(-0.12f, 0.12f), Vec2(0, 0), Vec2(0.12f, -0.12f), Vec2(-0.12f, -0.12f), Vec2(0.12f, 0.12f)})
        p.circle(c + q * s, 0.045f * s, kInk);
      break;
    }
    case Icon::Help: {
      std::vector<Vec2> q;
      for (int i = 0; i <= 16; ++i) {
        // The hook runs clockwise from 180 degrees over the top to -72, ending just right of the
        // middle, and the point pushed after the loop leads it down to the stem's foot above the
        // dot.
        float a = kPi * (1.0f - 1.4f * float(i) / 16.f);
        q.push_back(c + Vec2(0, 0.1f * s) + Vec2(std::cos(a), std::sin(a)) * (0.13f * s));
      }
      q.push_back(c + Vec2(0, -0.08f * s));
      p.polyline(q, 0.085f * s, kWhite);
      p.circle(c + Vec2(0, -0.22f) * s, 0.055f * s, kWhite);
      break;
    }
    case Icon::Shower: {
      p.ellipse(c + Vec2(0, 0.12f) * s, Vec2(0.26f, 0.12f) * s, kWhite);
      p.line(c + Vec2(0.15f, 0.2f) * s, c + Vec2(0.3f, 0.34f) * s, 0.07f * s, kWhite);
      for (int k = -2; k <= 2; ++k)
        p.line(c + Vec2(float(k) * 0.09f, -0.02f) * s, c + Vec2(float(k) * 0.11f, -0.28f) * s, 0.04f * s, rgb(180, 225, 255));
      break;
    }
    case Icon::Selfie: {
      p.roundRect(c + Vec2(-0.17f, -0.3f) * s, c + Vec2(0.17f, 0.3f) * s, 0.06f * s, kWhite);
      p.circle(c + Vec2(0, 0.04f) * s, 0.08f * s, kInk);
      p.roundRect(c + Vec2(-0.08f, -0.2f) * s, c + Vec2(0.08f, -0.07f) * s, 0.05f * s, kInk);
      break;
    }
    case Icon::ZoomIn:
    case Icon::ZoomOut: {
      p.ring(c + Vec2(-0.05f, 0.05f) * s, 0.19f * s, t, kWhite);
      p.line(c + Vec2(0.09f, -0.09f) * s, c + Vec2(0.27f, -0.27f) * s, 0.1f * s, kWhite);
      p.line(c + Vec2(-0.15f, 0.05f) * s, c + Vec2(0.05f, 0.05f) * s, 0.05f * s, kWhite);
      // The upright bar crosses the level one at the lens centre (-0.05, 0.05), turning the minus
      // into a plus.
      if (icon == Icon::ZoomIn) p.line(c + Vec2(-0.05f, -0.05f) * s, c + Vec2(-0.05f, 0.15f) * s, 0.05f * s, kWhite);
      break;
    }
    case Icon::Pose:
    case Icon::ChangeCharacter: {
      p.circle(c + Vec2(0, 0.17f) * s, 0.1f * s, kWhite);
      p.roundRect(c + Vec2(-0.14f, -0.2f) * s, c + Vec2(0.14f, 0.05f) * s, 0.08f * s, kWhite);
      if (icon == Icon::Pose) {
        p.line(c + Vec2(-0.12f, 0.0f) * s, c + Vec2(-0.3f, 0.25f) * s, 0.07f * s, kWhite);
        p.line(c + Vec2(0.12f, 0.0f) * s, c + Vec2(0.3f, 0.25f) * s, 0.07f * s, kWhite);
      } else {
        arrow(p, c + Vec2(0.22f, -0.22f) * s, 0.5f * s, 1, kWhite);
        arrow(p, c + Vec2(-0.22f, -0.22f) * s, 0.5f * s, -1, kWhite);
      }
      break;
    }
    case Icon::Share: {
      Vec2 a = c + Vec2(-0.2f, 0) * s, b = c + Vec2(0.18f, 0.18f) * s, d = c + Vec2(0.18f, -0.18f) * s;
      p.line(a, b, 0.05f * s, kWhite);
      p.line(a, d, 0.05f * s, kWhite);
      for (auto q : {a, b, d}) p.circle(q, 0.09f * s, kWhite);
      break;
    }
    case Icon::Text: {
      p.line(c + Vec2(-0.22f, 0.22f) * s, c + Vec2(0.22f, 0.22f) * s, 0.09f * s, kWhite);
      p.line(c + Vec2(0, 0.22f) * s, c + Vec2(0, -0.25f) * s, 0.1f * s, kWhite);
      break;
    }
    case Icon::Sticker:
    case Icon::Star: star(p, c, 0.3f * s, kWhite); break;
    case Icon::MouthPlain: mouthGlyph(p, c, s, 0); break;
    case Icon::MouthSmile: mouthGlyph(p, c, s, 1); break;
    case Icon::MouthGrin: mouthGlyph(p, c, s, 2); break;
    case Icon::MouthZigzag: mouthGlyph(p, c, s, 3); break;
    case Icon::Gear: {
      // eight teeth round a wheel with a hole
      for (int k = 0; k < 8; ++k) {
        // The teeth stand 45 degrees apart and start inside the wheel, so the ring drawn after
        // them joins them up.
        float a = float(k) * kPi / 4;
        Vec2 d(std::cos(a), std::sin(a));
        p.line(c + d * (0.2f * s), c + d * (0.31f * s), 0.11f * s, kWhite);
      }
      p.ring(c, 0.16f * s, 0.14f * s, kWhite);
      break;
    }
    case Icon::Check:
      p.polyline({c + Vec2(-0.22f, 0.0f) * s, c + Vec2(-0.06f, -0.16f) * s, c + Vec2(0.24f, 0.18f) * s}, 0.11f * s,
                 kWhite);
      break;
    case Icon::Challenge: {  // a picture of a face pulling a grimace
      p.roundRect(c + Vec2(-0.25f, -0.27f) * s, c + Vec2(0.25f, 0.27f) * s, 0.05f * s, kWhite);
      // The card is white, so the face on it is in ink. One eye is smaller and lower than the
      // other, and the mouth is the same two and a half waves as mouthGlyph's kind 3.
      p.circle(c + Vec2(-0.1f, 0.08f) * s, 0.05f * s, kInk);
      p.circle(c + Vec2(0.1f, 0.05f) * s, 0.035f * s, kInk);
      std::vector<Vec2> mouth;
      for (int i = 0; i <= 12; ++i) {
        float u = -1 + 2 * float(i) / 12.f;
        mouth.push_back(c + Vec2(0.14f * u, -0.12f + 0.05f * std::sin(u * 2.5f * kPi)) * s);
      }
      p.polyline(mouth, 0.04f * s, kInk);
      break;
    }
    case Icon::OneFinger: {  // a hand with its pointing finger up, a smile beside it
      p.roundRect(c + Vec2(-0.2f, -0.3f) * s, c + Vec2(0.08f, -0.02f) * s, 0.09f * s, kWhite);
      p.roundRect(c + Vec2(-0.08f, -0.08f) * s, c + Vec2(0.04f, 0.3f) * s, 0.06f * s, kWhite);
      std::vector<Vec2> sm;
      for (int i = 0; i <= 10; ++i) {
        float a = kPi * (1.15f + 0.7f * float(i) / 10.f);
        sm.push_back(c + Vec2(0.2f, 0.12f) * s + Vec2(std::cos(a), std::sin(a)) * (0.1f * s));
      }
      p.polyline(sm, t * 0.7f, kWhite);
      break;
    }
    case Icon::Undo: {  // an arrow curling back to the left
      Vec2 o = c + Vec2(0.04f, -0.03f) * s;
      float r = 0.2f * s;
      std::vector<Vec2> arc;
      for (int i = 0; i <= 20; ++i) {
        // Sweeps from -63 degrees up over the top to exactly 180, since -0.35 + 1.35 is 1. The
        // arrowhead is placed at o + (-r, 0), that very end point, so a change to the sweep's end
        // has to move the head too.
        float a = kPi * (-0.35f + 1.35f * float(i) / 20.f);
        arc.push_back(o + Vec2(std::cos(a), std::sin(a)) * r);
      }
      p.polyline(arc, 0.09f * s, kWhite);
      Vec2 end = o + Vec2(-r, 0);
      p.polygon({end + Vec2(-0.13f, 0.04f) * s, end + Vec2(0.13f, 0.04f) * s, end + Vec2(0, -0.15f) * s}, kWhite);
      break;
    }
    case Icon::Heart: {
      p.circle(c + Vec2(-0.11f, 0.07f) * s, 0.135f * s, kWhite);
      p.circle(c + Vec2(0.11f, 0.07f) * s, 0.135f * s, kWhite);
      // The triangle's top is as wide as the two circles at that height: at y 0.02 a circle of
      // radius 0.135 centred at 0.07 reaches 0.125 sideways, and 0.11 + 0.125 is 0.235. Change one
      // of these numbers alone and a step shows at the heart's sides.
      p.polygon({c + Vec2(-0.235f, 0.02f) * s, c + Vec2(0.235f, 0.02f) * s, c + Vec2(0, -0.27f) * s}, kWhite);
      break;
    }
    case Icon::Count: break;
  }
}
}  // namespace

// Two faint discs go down first as a glow; the larger, at 0.48 of the size, reaches just past the
// star's tips at 0.46.
Image drawStar(int size) {
  Image img(size, size, 0x00000000u);
  Painter2D p(img);
  float s = float(size);
  Vec2 c(s / 2, s / 2);
  p.circle(c, 0.48f * s, Color(1, 1, 1, 0.12f));
  p.circle(c, 0.36f * s, Color(1, 1, 1, 0.18f));
  star(p, c, 0.46f * s, kWhite, 0.42f);
  return img;
}

// The names have to stand in the order of the Icon values, one for each value before Count,
// because the number is used as the index and checked only against Count. Adding an icon means
// adding its name at the same place. Values outside the range give "?".
const char* iconName(Icon i) {
  static const char* n[] = {"ArrowLeft", "ArrowRight", "MarkerMakeup", "MarkerGrimace", "MarkerHair", "MarkerPose",
                            "Lamp", "Sponge", "EraseAll", "Brush", "BrushSmall", "BrushMid", "BrushBig",
                            "ResetFace", "Random", "Help", "Shower", "Camera", "Selfie", "ZoomIn", "ZoomOut",
                            "Pose", "ChangeCharacter", "Share", "Close", "Text", "Sticker", "Star",
                            "MouthPlain", "MouthSmile", "MouthGrin", "MouthZigzag", "Gear", "Check", "Challenge", "OneFinger",
                            "Undo", "Heart"};
  int k = int(i);
  return k >= 0 && k < int(Icon::Count) ? n[k] : "?";
}

Image drawIcon(Icon icon, int size, const Color& accent) {
  Image img(size, size, 0x00000000u);
  Painter2D p(img);
  float s = float(size);
  Vec2 c(s / 2, s / 2);
  // The shadow is 0.025 lower and 0.01 larger than the white disc, so it shows below it and hardly
  // at the top. Its lowest point is 0.485 from the centre, inside the picture's 0.5. The accent
  // disc at 0.4 then leaves a white rim 0.05 wide.
  p.circle(c + Vec2(0, -0.025f * s), 0.46f * s, Color(0, 0, 0, 0.25f));  // shadow
  p.circle(c, 0.45f * s, kWhite);
  p.circle(c, 0.4f * s, accent);
  p.ellipse(c + Vec2(-0.08f, 0.2f) * s, Vec2(0.22f, 0.1f) * s, Color(1, 1, 1, 0.18f));  // shine
  glyph(p, icon, s);
  return img;
}

Image drawPanel(int w, int h, const Color& fill, const Color& rim) {
  Image img(w, h, 0x00000000u);
  Painter2D p(img);
  // Corners are a fifth of the shorter side, but the shadow and rim are fixed in pixels. For h 100
  // the shadow covers 0 to 96, the rim 4 to 100 and the fill 12 to 92: 4 pixels of shadow show
  // underneath and the rim is 8 wide on every side.
  float r = std::min(w, h) * 0.2f;
  p.roundRect(Vec2(0, 0), Vec2(float(w), float(h) - 4), r, Color(0, 0, 0, 0.2f));
  p.roundRect(Vec2(0, 4), Vec2(float(w), float(h)), r, rim);
  p.roundRect(Vec2(8, 12), Vec2(float(w) - 8, float(h) - 8), r * 0.8f, fill);
  return img;
}

Image drawPaintPot(int size, const Color& paint) {
  Image img(size, size, 0x00000000u);
  Painter2D p(img);
  float s = float(size);
  p.roundRect(Vec2(0.18f, 0.08f) * s, Vec2(0.82f, 0.62f) * s, 0.1f * s, rgb(235, 235, 245));
  p.ellipse(Vec2(0.5f, 0.62f) * s, Vec2(0.32f, 0.1f) * s, rgb(200, 200, 215));
  // The paint's surface is smaller than the grey ellipse below it, which leaves the rest showing
  // as the pot's rim.
  p.ellipse(Vec2(0.5f, 0.62f) * s, Vec2(0.27f, 0.075f) * s, paint);
  p.circle(Vec2(0.5f, 0.72f) * s, 0.12f * s, paint);  // a dollop on top
  p.roundRect(Vec2(0.26f, 0.2f) * s, Vec2(0.74f, 0.45f) * s, 0.06f * s, paint);
  return img;
}

Image drawBottle(int w, int h, const Color& shampoo) {
  Image img(w, h, 0x00000000u);
  Painter2D p(img);
  // Here s is a vector, so positions stretch with width and height separately, while corner radii
  // and the star go by the width alone and keep their shape. Body, neck and nozzle overlap by 0.02
  // of the height, so no gap opens between them.
  Vec2 s{float(w), float(h)};
  p.roundRect(Vec2(0.12f, 0.03f) * s, Vec2(0.88f, 0.72f) * s, 0.2f * float(w), shampoo);
  p.roundRect(Vec2(0.36f, 0.7f) * s, Vec2(0.64f, 0.86f) * s, 0.04f * float(w), rgb(240, 240, 250));
  p.roundRect(Vec2(0.42f, 0.84f) * s, Vec2(0.58f, 0.97f) * s, 0.04f * float(w), rgb(200, 200, 215));
  p.roundRect(Vec2(0.24f, 0.22f) * s, Vec2(0.76f, 0.5f) * s, 0.06f * float(w), Color(1, 1, 1, 0.85f));
  star(p, Vec2(0.5f, 0.36f) * s, 0.1f * float(w), shampoo, 0.5f);
  p.ellipse(Vec2(0.3f, 0.58f) * s, Vec2(0.06f, 0.1f) * s, Color(1, 1, 1, 0.35f));
  return img;
}

Image drawPullCord(int w, int h, const Color& knob) {
  Image img(w, h, 0x00000000u);
  Painter2D p(img);
  float fw = float(w), fh = float(h);
  // The knob is measured by the width from the bottom edge, so a taller picture only lengthens the
  // cord. At w 100 the cord ends at y 80 and the knob reaches up to 88, so painting the knob
  // afterwards hides the cord's end.
  p.line(Vec2(fw / 2, fh), Vec2(fw / 2, fw * 0.8f), fw * 0.08f, rgb(120, 90, 70));
  p.ellipse(Vec2(fw / 2, fw * 0.45f), Vec2(fw * 0.3f, fw * 0.42f), Color(0, 0, 0, 0.2f));
  p.ellipse(Vec2(fw / 2, fw * 0.48f), Vec2(fw * 0.28f, fw * 0.4f), knob);
  p.ellipse(Vec2(fw * 0.42f, fw * 0.6f), Vec2(fw * 0.07f, fw * 0.12f), Color(1, 1, 1, 0.4f));
  return img;
}

Image drawScreenMarker(int size) {
  Image img(size, size, 0x00000000u);
  Painter2D p(img);
  p.circle(Vec2(float(size) / 2), float(size) * 0.45f, kWhite);
  return img;
}

Image drawPaintHalo(int size, int drops, float dropRadius) {
  Image img(size, size, 0x00000000u);
  Painter2D p(img);
  // dropRadius is a fraction of size. The ring is pulled in by one drop and 2 pixels so that no
  // drop is cut off: for size 128 and 0.08 it is 64 - 10.24 - 2 = 51.76, and a drop's outer edge
  // lies at 62.
  float s = float(size), r = 0.5f * s - dropRadius * s - 2;
  for (int i = 0; i < drops; ++i) {
    float a = 6.2831853f * float(i) / float(drops) + 0.3f;
    Vec2 c = Vec2(s / 2) + r * Vec2(std::cos(a), std::sin(a));
    p.circle(c, dropRadius * s, kWhite);
    p.circle(c + Vec2(-0.3f, 0.3f) * dropRadius * s, 0.3f * dropRadius * s, Color(1, 1, 1, 0.6f));
  }
  return img;
}

Image drawFoam(int size) {
  Image img(size, size, 0x00000000u);
  Painter2D p(img);
  float s = float(size);
  // Each entry is a centre x, y and a radius, as fractions of the size. They all keep to the
  // outside, leaving the middle of the picture clear to more than a quarter of its size from the
  // centre.
  const Vec3 bubbles[] = {{0.2f, 0.8f, 0.1f}, {0.36f, 0.9f, 0.07f}, {0.8f, 0.78f, 0.12f}, {0.9f, 0.6f, 0.06f},
                          {0.12f, 0.3f, 0.08f}, {0.86f, 0.22f, 0.09f}, {0.64f, 0.92f, 0.06f}};
  for (const Vec3& b : bubbles) {
    p.circle(Vec2(b.x, b.y) * s, b.z * s, Color(1, 1, 1, 0.75f));
    p.ring(Vec2(b.x, b.y) * s, b.z * s, 0.012f * s, rgb(150, 200, 240));
    p.circle(Vec2(b.x - b.z * 0.35f, b.y + b.z * 0.35f) * s, b.z * 0.25f * s, kWhite);
  }
  return img;
}

Image drawSparkle(int size) {
  Image img(size, size, 0x00000000u);
  Painter2D p(img);
  float s = float(size);
  star(p, Vec2(s / 2), 0.48f * s, kWhite, 0.25f);
  return img;
}

Image drawWaterDrop(int size) {
  Image img(size, size, 0x00ffffffu);
  float r = float(size) * 0.5f;
  // A smooth step: 0 up to a, 1 from b on, and eased between, so the opacity has no visible bands
  // where the ramps begin and end.
  auto ramp = [](float a, float b, float x) {
    float t = std::fmin(1.f, std::fmax(0.f, (x - a) / (b - a)));
    return t * t * (3.f - 2.f * t);
  };
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      float dx = (float(x) + 0.5f - r) / r, dy = (float(y) + 0.5f - r) / r;
      // d is 0 at the centre and 1 at the middle of each edge. At the centre alpha is 0.6, byte
      // 153; at 0.55 the first ramp is half way, giving 0.8 or 204; at 0.75 it is 255; from 1 on,
      // corners included, it is 0.
      float d = std::sqrt(dx * dx + dy * dy);
      // 0.6 inside, rising to full at the rim (0.75), gone at the edge
      float a = (0.6f + 0.4f * ramp(0.35f, 0.75f, d)) * (1.f - ramp(0.75f, 1.f, d));
      uint8_t* px = img.at(x, y);
      // The colour is white even where alpha is 0, so scaling the picture with smoothing mixes no
      // dark fringe into its edge.
      px[0] = px[1] = px[2] = 255;
      px[3] = uint8_t(std::lround(a * 255.f));
    }
  return img;
}

namespace {
// The party picture's diagonal stripes at a pixel (y may run below the picture).
void partyStripe(uint8_t* px, int x, int y) {
  // floor keeps the bands 60 wide through negative y. At x 0, y -20 the value is -0.17, which
  // floors to -1 and gives cream, next to the pink band 0; plain truncation would make it 0 too
  // and double the width of that band.
  bool band = int(std::floor((float(x) + float(y) * 0.5f) / 60.f)) % 2 == 0;
  Color c = band ? rgb(255, 214, 230) : rgb(255, 240, 200);
  for (int k = 0; k < 3; ++k) px[k] = uint8_t(c[k] * 255);
}

// A pose picture as it is laid out, w x h, row 0 at its ground line.
Image drawBackgroundPicture(int index, int w, int h) {
  // Starts opaque white. drawBackground wraps the index before it calls this; an index without a
  // case would leave the picture white.
  Image img(w, h, 0xffffffffu);
  Painter2D p(img);
  float fw = float(w), fh = float(h);
  switch (index) {
    case 0: {  // beach at sunset
      p.verticalGradient(rgb(255, 170, 120), rgb(120, 170, 240));
      p.circle(Vec2(fw * 0.65f, fh * 0.42f), fw * 0.16f, rgb(255, 230, 140));
      // The sea goes over the sun, which looks half set as long as 0.16 of the width is more than
      // 0.06 of the height.
      p.roundRect(Vec2(0, 0), Vec2(fw, fh * 0.36f), 0, rgb(60, 150, 200));
      for (int k = 0; k < 6; ++k)
        p.line(Vec2(fw * (0.1f + 0.15f * float(k)), fh * 0.3f - float(k % 2) * 12), Vec2(fw * (0.2f + 0.15f * float(k)), fh * 0.3f - float(k % 2) * 12), 6, Color(1, 1, 1, 0.6f));
      // The sand is an ellipse centred on the bottom edge and wider than the picture, so row 0 is
      // sand from side to side and meets the ground that drawBackground adds below it.
      p.ellipse(Vec2(fw * 0.5f, 0), Vec2(fw * 0.9f, fh * 0.14f), rgb(245, 215, 150));
      break;
    }
    case 1: {  // space
      p.verticalGradient(rgb(20, 16, 60), rgb(70, 30, 110));
      // A small number generator with a fixed seed, so the stars fall in the same places each
      // time. Each star takes two steps, x first and then y, and the unsigned product is meant to
      // wrap round.
      uint32_t r = 12345;
      for (int k = 0; k < 90; ++k) {
        r = r * 1664525u + 1013904223u;
        float x = float(r % 10000) / 10000.f * fw;
        r = r * 1664525u + 1013904223u;
        float y = float(r % 10000) / 10000.f * fh;
        p.circle(Vec2(x, y), 1.5f + float(k % 3), Color(1, 1, 0.9f, 0.9f));
      }
      {
        // A ringed planet: the ring a flat, slightly tilted band round it, its far half
        // behind the planet and its near half in front.
        const Vec2 c(fw * 0.27f, fh * 0.75f);
        const float rx = fw * 0.25f, ry = fw * 0.06f, tilt = -0.25f;
        // The half is chosen by the angle: 0 to pi has a positive sine and lies above the planet's
        // centre before the tilt, which makes it the far side, and pi to 2 pi is the near side.
        // The planet has to be painted between the two calls, or the ring would not pass round it.
        auto ringHalf = [&](bool nearHalf) {
          const int steps = 48;
          for (int k = 0; k < steps; ++k) {
            auto at = [&](int i) {
              float t = (nearHalf ? 3.14159265f : 0.f) + 3.14159265f * float(i) / float(steps);
              Vec2 e(rx * std::cos(t), ry * std::sin(t));
              return c + Vec2(e.x * std::cos(tilt) - e.y * std::sin(tilt), e.x * std::sin(tilt) + e.y * std::cos(tilt));
            };
            p.line(at(k), at(k + 1), 12, rgb(250, 210, 150, 0.9f));
          }
        };
        ringHalf(false);
        p.circle(c, fw * 0.14f, rgb(240, 140, 90));
        p.circle(c + Vec2(-fw * 0.04f, fw * 0.04f), fw * 0.05f, rgb(250, 170, 120));
        ringHalf(true);
      }
      p.circle(Vec2(fw * 0.8f, fh * 0.2f), fw * 0.09f, rgb(120, 210, 230));
      break;
    }
    case 2: {  // forest meadow
      p.verticalGradient(rgb(190, 235, 170), rgb(150, 210, 250));
      for (int k = 0; k < 7; ++k) {
        float x = fw * (float(k) / 6.f), base = fh * 0.3f;
        p.roundRect(Vec2(x - 10, base - 20), Vec2(x + 10, base + 80), 6, rgb(130, 90, 60));
        p.polygon({Vec2(x - 90, base + 50), Vec2(x + 90, base + 50), Vec2(x, base + 300 + float(k % 3) * 40)}, rgb(60 + k * 8, 150, 80));
      }
      // The grass is painted after the trees and covers the feet of their trunks, which start 20
      // pixels below the 0.3 line.
      p.roundRect(Vec2(0, 0), Vec2(fw, fh * 0.28f), 0, rgb(110, 190, 90));
      for (int k = 0; k < 12; ++k) p.circle(Vec2(fw * float(k) / 11.f, fh * (0.08f + 0.1f * float(k % 3))), 9, k % 2 ? rgb(255, 240, 120) : rgb(255, 140, 180));
      break;
    }
    case 3: {  // city at night
      p.verticalGradient(rgb(40, 40, 90), rgb(90, 70, 150));
      p.circle(Vec2(fw * 0.8f, fh * 0.82f), fw * 0.08f, rgb(250, 245, 210));
      for (int k = 0; k < 7; ++k) {
        // (k * 5) % 3 runs 0, 2, 1, 0, 2, 1, 0, so the heights go 0.25, 0.49, 0.37 and so on, and
        // neighbours differ. The house's sides are drawn 4 pixels in, leaving gaps of 8.
        float x0 = fw * float(k) / 7.f, bh = fh * (0.25f + 0.12f * float((k * 5) % 3));
        p.roundRect(Vec2(x0 + 4, 0), Vec2(x0 + fw / 7.f - 4, bh), 8, rgb(60 + 10 * (k % 3), 50, 100));
        // The limits leave room for a whole window of 16 by 22: its top stays at least 8 pixels
        // under the roof and its right side 6 inside the wall. The sum of x and y decides which
        // windows are lit, so the pattern is fixed.
        for (float y = 30; y < bh - 30; y += 50)
          for (float x = x0 + 22; x < x0 + fw / 7.f - 26; x += 34)
            p.roundRect(Vec2(x, y), Vec2(x + 16, y + 22), 3, (int(x + y) / 7) % 3 ? rgb(255, 220, 120) : rgb(80, 70, 120));
      }
      break;
    }
    case 4: {  // party: stripes and balloons
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) partyStripe(img.at(x, y), x, y);
      const Color bc[] = {rgb(255, 90, 110), rgb(90, 170, 255), rgb(255, 200, 60), rgb(130, 210, 120), rgb(190, 120, 240)};
      for (int k = 0; k < 5; ++k) {
        Vec2 c(fw * (0.12f + 0.19f * float(k)), fh * (0.6f + 0.08f * float(k % 2)));
        p.line(c - Vec2(0, fw * 0.1f), c - Vec2(0, fh * 0.3f), 3, rgb(120, 120, 120));
        p.ellipse(c, Vec2(fw * 0.08f, fw * 0.1f), bc[k]);
        p.ellipse(c + Vec2(-fw * 0.025f, fw * 0.03f), Vec2(fw * 0.018f, fw * 0.03f), Color(1, 1, 1, 0.5f));
      }
      break;
    }
  }
  return img;
}
}  // namespace

Image drawBackground(int index, int w, int h, int below) {
  // In C++ the remainder of a negative number is negative, so the count is added and the remainder
  // taken again. With a count of 5, index -1 becomes -1, then 4, the last background, and 5
  // becomes 0.
  index = ((index % kBackgroundCount) + kBackgroundCount) % kBackgroundCount;
  Image pic = drawBackgroundPicture(index, w, h);
  if (below <= 0) return pic;
  // The ground goes on under the picture: sand, the night sky, grass, a street, stripes.
  Image img(w, h + below, 0xffffffffu);
  // Row 0 is the bottom, so skipping `below` rows of w * 4 bytes lifts the picture and leaves the
  // new rows under it. The picture then fills the rest exactly.
  std::copy(pic.rgba.begin(), pic.rgba.end(), img.rgba.begin() + std::ptrdiff_t(size_t(below) * size_t(w) * 4));
  // One colour per background, in the order of drawBackgroundPicture's cases. The first three
  // repeat what that function paints along its bottom edge, so changing it there without changing
  // it here shows a seam. The last entry only fills the place, as the stripes are painted pixel by
  // pixel.
  const Color ground[] = {rgb(245, 215, 150), rgb(20, 16, 60), rgb(110, 190, 90), rgb(55, 50, 95), Color(0)};
  for (int y = 0; y < below; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* px = img.at(x, y);
      if (index == 4) {
        // Rows here count from -below to -1, as the picture's own row 0 lies at y == below, so the
        // stripes run on across the join.
        partyStripe(px, x, y - below);
        continue;
      }
      for (int k = 0; k < 3; ++k) px[k] = uint8_t(ground[index][k] * 255);
    }
  return img;
}

Image drawBackdrop(int workshop, int w, int h) {
  Image img(w, h, 0xffffffffu);
  Painter2D p(img);
  float fw = float(w), fh = float(h);
  switch (workshop) {
    case 0: {  // makeup: pink dressing room with a lit mirror frame
      p.verticalGradient(rgb(240, 170, 200), rgb(255, 215, 230));
      // the view shows the middle two thirds of the area
      p.roundRect(Vec2(fw * 0.22f, fh * 0.33f), Vec2(fw * 0.78f, fh * 0.78f), fw * 0.14f, rgb(250, 235, 245));
      p.roundRect(Vec2(fw * 0.25f, fh * 0.35f), Vec2(fw * 0.75f, fh * 0.76f), fw * 0.12f, rgb(215, 235, 250));
      for (int k = 0; k < 10; ++k) {
        // Ten bulbs in steps of 20 degrees from 0 to 180, an arch over the upper half of the
        // mirror.
        float a = kPi * float(k) / 9.f;
        p.circle(Vec2(fw * 0.5f + std::cos(a) * fw * 0.26f, fh * 0.58f + std::sin(a) * fh * 0.18f), fw * 0.016f, rgb(255, 240, 160));
      }
      // In each workshop the floor is painted last, up to 0.24 of the height, and covers any
      // decoration that falls there.
      p.roundRect(Vec2(0, 0), Vec2(fw, fh * 0.24f), 0, rgb(200, 120, 150));
      break;
    }
    case 1: {  // grimace: funhouse with swirls and stars
      p.verticalGradient(rgb(140, 110, 230), rgb(190, 160, 250));
      // Multiplying by 37 and 53 and keeping the last two digits scatters the stars without a
      // random source: k 1 lands at 0.37, 0.53 and k 2 at 0.74, 0.06. The salon's bubbles use 29
      // and 61 in the same way.
      for (int k = 0; k < 14; ++k) star(p, Vec2(fw * float((k * 37) % 100) / 100.f, fh * float((k * 53) % 100) / 100.f), fw * 0.04f, Color(1, 1, 1, 0.35f));
      for (int k = 0; k < 4; ++k) p.ring(Vec2(fw * 0.5f, fh * 0.55f), fw * (0.12f + 0.08f * float(k)), fw * 0.015f, Color(1, 1, 1, 0.15f));
      p.roundRect(Vec2(0, 0), Vec2(fw, fh * 0.24f), 0, rgb(110, 80, 190));
      break;
    }
    case 2: {  // hair salon: teal tiles
      p.verticalGradient(rgb(120, 210, 210), rgb(170, 235, 230));
      // The tiles are squares an eighth of the width, each drawn 3 pixels in from its cell, which
      // leaves joints of 6.
      for (float y = 0; y < fh; y += fw / 8)
        for (float x = 0; x < fw; x += fw / 8) p.roundRect(Vec2(x + 3, y + 3), Vec2(x + fw / 8 - 3, y + fw / 8 - 3), 6, Color(1, 1, 1, 0.18f));
      for (int k = 0; k < 8; ++k) p.ring(Vec2(fw * float((k * 29) % 100) / 100.f, fh * float((k * 61) % 100) / 100.f), fw * 0.03f, 4, Color(1, 1, 1, 0.5f));
      p.roundRect(Vec2(0, 0), Vec2(fw, fh * 0.24f), 0, rgb(70, 160, 170));
      break;
    }
    default: {  // pose: photo studio backdrop (the picture goes in front), its floor a
      // shade lighter than the wall's foot: wherever the wall shows, no dark strip does
      p.verticalGradient(rgb(150, 150, 175), rgb(205, 205, 225));
      p.roundRect(Vec2(0, 0), Vec2(fw, fh * 0.24f), 0, rgb(168, 168, 190));
      break;
    }
  }
  return img;
}

Image drawBlind(int w, int h) {
  Image img(w, h, 0xffffffffu);
  Painter2D p(img);
  p.verticalGradient(rgb(245, 225, 190), rgb(235, 210, 170));
  for (float y = 0; y < float(h); y += 40) p.line(Vec2(0, y), Vec2(float(w), y), 3, Color(0.6f, 0.45f, 0.3f, 0.3f));
  p.roundRect(Vec2(0, 0), Vec2(float(w), 30), 8, rgb(160, 110, 70));
  return img;
}

Color mouthMaskColour(int mask) {
  static const Color c[] = {rgb(255, 205, 60), rgb(255, 110, 170), rgb(80, 190, 255), rgb(120, 230, 90)};
  // A mask outside 0 to 3 gets the first colour.
  return c[mask < 0 || mask > 3 ? 0 : mask];
}

Image drawMouthMask(int mask, int w, int h) {
  Image img(w, h, 0x00000000u);
  Painter2D p(img);
  const Color col = mouthMaskColour(mask);
  const Vec2 c(float(w) * 0.5f, float(h) * 0.5f);
  const float sx = float(w) * 0.34f, sy = float(h) * 0.3f;  // the glow stays inside the picture
  // the shape, as strokes in [-1, 1] x [-1, 1]
  std::vector<std::vector<Vec2>> strokes;
  // Turns a height function f over t from -1 to 1 into a stroke of n + 1 points, scaled by sx and
  // sy about the centre. The strokes are only collected here; the layers are painted once all of
  // them are known.
  auto curve = [&](auto f, int n = 40) {
    std::vector<Vec2> pts;
    for (int i = 0; i <= n; ++i) {
      float t = -1 + 2 * float(i) / float(n);
      pts.push_back(c + Vec2(t * sx, f(t) * sy));
    }
    strokes.push_back(pts);
  };
  // Adds an open arrowhead: its tip is 0.22 ahead of `at` along dir, its arms end 0.16 to either
  // side. For (1.05, 0.35) pointing up, the tip is at (1.05, 0.57) and the arms at x 0.89 and
  // 1.21. It is scaled afterwards, so it stretches with the picture.
  auto chevron = [&](Vec2 at, Vec2 dir) {
    Vec2 side(-dir.y, dir.x);
    Vec2 tip = at + dir * 0.22f;
    strokes.push_back({c + (at + side * 0.16f) * Vec2(sx, sy), c + tip * Vec2(sx, sy), c + (at - side * 0.16f) * Vec2(sx, sy)});
  };
  switch (mask) {
    case 0:  // the lips, with a corner going up on either side
      // max keeps a rounding error near the ends from handing sqrt a negative number, which would
      // put NaN into the points.
      curve([](float t) { return 0.45f * std::sqrt(std::max(0.f, 1 - t * t)); });
      curve([](float t) { return -0.45f * std::sqrt(std::max(0.f, 1 - t * t)); });
      chevron(Vec2(-1.05f, 0.35f), Vec2(0, 1));
      chevron(Vec2(1.05f, 0.35f), Vec2(0, 1));
      chevron(Vec2(-1.05f, -0.35f), Vec2(0, -1));
      chevron(Vec2(1.05f, -0.35f), Vec2(0, -1));
      break;
    case 1:  // a big smile
      curve([](float t) { return 0.55f - 1.1f * (1 - t * t); });
      break;
    case 2:  // stretched wide: double arrows outward at both corners
      for (float x : {0.72f, 0.9f}) {
        chevron(Vec2(-x, 0.f), Vec2(-1, 0));
        chevron(Vec2(x, 0.f), Vec2(1, 0));
      }
      break;
    default:  // the zigzag
      strokes.push_back({});
      for (int i = 0; i <= 6; ++i)
        strokes.back().push_back(c + Vec2((-1 + float(i) / 3.f) * sx, (i % 2 ? 0.5f : -0.5f) * sy));
      break;
  }
  // soft glow: wide faint strokes under narrower brighter ones, a deeper rim so it reads
  // on any skin, white at the core
  const float base = float(h) * 0.07f;
  // Widest first, so the faint layers add up towards the middle of the stroke. At h 100 base is 7
  // and the widths go from 35.7 down to 11.9; the rim is then 10.5, the colour 7.7 and the white
  // core 2.8. Each pass goes through every stroke before the next begins, so where strokes meet,
  // no rim or glow covers another's core.
  for (int k = 6; k >= 2; --k) {
    Color g = col;
    g.a = 0.2f;
    for (auto& s : strokes) p.polyline(s, base * float(k) * 0.85f, g);
  }
  Color rim = Color(col.r * 0.55f, col.g * 0.55f, col.b * 0.55f, 1);
  for (auto& s : strokes) p.polyline(s, base * 1.5f, rim);
  for (auto& s : strokes) p.polyline(s, base * 1.1f, col);
  for (auto& s : strokes) p.polyline(s, base * 0.4f, Color(1, 1, 1, 1));
  return img;
}

}  // namespace mw
