/*
 * Paints a character's head into a square, transparent RGBA image from the measurements, colours
 * and styles of its CharacterDef. One scale, u, turns head units into pixels, and positions are
 * offsets from the head's centre c, with y growing upwards. Painting runs from back to front
 * because later shapes cover earlier ones: back hair and ears, skull, cheeks, eyes, nose, mouth,
 * then the hair on top.
 */
#include "content/portrait_art.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "content/meshes/hair.h"
#include "content/painter2d.h"

namespace mw {

namespace {

Color shade(const Color& c, float k) { return Color(c.r * k, c.g * k, c.b * k, c.a); }

// Signed distance to the head: an ellipse whose lower half narrows to the jaw and drops
// by the chin.
float headDistance(Vec2 p, Vec2 c, float rx, float ry, float jaw, float chin) {
  Vec2 q = p - c;
  float below = q.y < 0 ? 1.f : 0.f;
  // The half-width shrinks in step with the depth below the centre and stops at rx * jaw. With rx
  // 100 and jaw 0.7 it is 85 halfway down and 70 from -ry on.
  float w = rx * (1 - below * (1 - jaw) * std::min(1.f, -q.y / ry));
  float h = ry * (1 + below * chin);
  // k is 1 on the outline, less inside and more outside. Scaling k - 1 by the shorter half-axis
  // turns it into rough pixels, negative inside.
  float k = std::sqrt((q.x * q.x) / (w * w) + (q.y * q.y) / (h * h));
  return (k - 1) * std::min(w, h);
}

}  // namespace

Image drawCharacterPortrait(const CharacterDef& d, int size) {
  Image img;
  img.width = img.height = size;
  img.rgba.assign(size_t(size) * size_t(size) * 4, 0);
  Painter2D p(img);
  float s = float(size);
  // Head units to pixels: the widest head of the six still fits with its ears and hair.
  float u = s * 0.3f / std::max(0.8f, std::max(d.headWidth, d.headHeight * 0.9f));
  Vec2 c(s * 0.5f, s * 0.47f);
  // The divisor in u is at least headWidth, so rx is at most 0.3 of the picture. With size 400 and
  // a headWidth and headHeight of 1, u is 120, rx 120 and ry 110.4.
  float rx = d.headWidth * u, ry = d.headHeight * u * 0.92f;
  Color hair = hairColour(d.hairColour);
  if (d.hairColour == "rainbow") hair = Color(0.95f, 0.4f, 0.7f, 1);
  if (d.hairColour == "redBlack") hair = Color(0.8f, 0.1f, 0.15f, 1);
  Color ink(0.22f, 0.14f, 0.26f, 1);

  // Behind the head: long hair (bob, bun) and the ears.
  if (d.hairStyle == HairStyle::Bob)
    p.roundRect(Vec2(c.x - rx * 1.12f, c.y - ry * 0.55f), Vec2(c.x + rx * 1.12f, c.y + ry * 0.9f), rx * 0.5f, shade(hair, 0.85f));
  if (d.hairStyle == HairStyle::Bun) p.circle(Vec2(c.x, c.y + ry * 1.12f), rx * 0.42f, shade(hair, 0.9f));
  float er = d.earSize * u * 0.9f, ey = c.y + d.earHeight * u;
  for (int side = -1; side <= 1; side += 2) {
    Vec2 e(c.x + float(side) * rx * 0.98f, ey);
    if (d.earStyle == EarStyle::Pointy) {
      p.polygon({Vec2(e.x, e.y + er * 0.6f), Vec2(e.x + float(side) * er * 1.3f, e.y + er * 1.6f), Vec2(e.x, e.y - er * 0.6f)},
                shade(d.skin, 0.92f));
    } else if (d.earStyle == EarStyle::Floppy) {
      p.ellipse(Vec2(e.x + float(side) * er * 0.45f, e.y - er * 0.5f), Vec2(er * 0.6f, er * 1.15f), shade(d.skin, 0.9f));
    } else {
      p.circle(Vec2(e.x + float(side) * er * 0.2f, e.y), er * 0.75f, shade(d.skin, 0.92f));
      p.circle(Vec2(e.x + float(side) * er * 0.25f, e.y), er * 0.4f, shade(d.skin, 0.78f));
    }
  }

  // The head, a darker rim under a lighter face.
  float pad = 3;
  // Taking s * 0.008 off the distance moves the outline outwards, by 2.56 pixels in a 320 picture.
  // The box reaches further down than up to take in the chin.
  p.shape(Vec2(c.x - rx - pad, c.y - ry * (1 + d.chin) - pad), Vec2(c.x + rx + pad, c.y + ry + pad), shade(d.skin, 0.8f),
          [&](Vec2 q) { return headDistance(q, c, rx, ry, d.jaw, d.chin) - s * 0.008f; });
  p.shape(Vec2(c.x - rx, c.y - ry * (1 + d.chin)), Vec2(c.x + rx, c.y + ry), d.skin,
          [&](Vec2 q) { return headDistance(q, c, rx, ry, d.jaw, d.chin); });
  // A soft highlight high on the forehead.
  p.ellipse(Vec2(c.x - rx * 0.25f, c.y + ry * 0.45f), Vec2(rx * 0.35f, ry * 0.18f), Color(1, 1, 1, 0.18f));

  // Cheeks.
  float cheekR = rx * (0.16f + d.cheeks * 0.5f);
  for (int side = -1; side <= 1; side += 2)
    p.circle(Vec2(c.x + float(side) * rx * 0.55f, c.y - ry * 0.18f), cheekR, Color(d.cheek.r, d.cheek.g, d.cheek.b, 0.55f));

  // Eyes with their iris and a glint, eyebrows above them.
  float eyeR = d.eyeSize * u;
  for (int side = -1; side <= 1; side += 2) {
    Vec2 e(c.x + float(side) * d.eyeSpacing * u * 1.05f, c.y + d.eyeHeight * u);
    p.circle(e, eyeR * 1.06f, shade(d.skin, 0.75f));
    p.circle(e, eyeR, Color(1, 1, 1, 1));
    float ir = eyeR * d.pupilSize * 1.1f;
    // This shift is not mirrored by side, so both eyes look the same way, a little to the right
    // and down.
    Vec2 look(e.x + eyeR * 0.12f, e.y - eyeR * 0.05f);
    p.circle(look, ir, d.iris);
    p.circle(look, ir * 0.5f, ink);
    p.circle(Vec2(look.x + ir * 0.35f, look.y + ir * 0.35f), ir * 0.28f, Color(1, 1, 1, 0.95f));
    float by = e.y + eyeR + d.browLift * u * 0.8f;
    float bl = d.browLength * u;
    // Both brows fall towards the outside: on the right the outer end drops by 0.08 of the length,
    // on the left the inner end rises by as much, 4 pixels for a brow of 50.
    p.line(Vec2(e.x - bl * 0.5f, by - float(side) * 0), Vec2(e.x + bl * 0.5f, by + (side > 0 ? -1.f : 1.f) * bl * 0.08f),
           std::max(3.f, d.browThickness * u * 1.3f), d.eyebrow);
  }

  // The nose.
  Vec2 n(c.x, c.y + d.noseHeight * u);
  float nr = d.noseSize * u;
  if (d.noseStyle == NoseStyle::Long) {
    p.ellipse(Vec2(n.x, n.y - nr * 0.2f), Vec2(nr * 0.65f, nr * (1.0f + d.noseLength * 2)), shade(d.skin, 0.86f));
  } else if (d.noseStyle == NoseStyle::Button) {
    p.circle(n, nr * 0.6f, shade(d.skin, 0.86f));
  } else {
    p.circle(n, nr * 0.85f, shade(d.skin, 0.86f));
  }
  p.circle(Vec2(n.x - nr * 0.22f, n.y + nr * 0.25f), nr * 0.2f, Color(1, 1, 1, 0.35f));

  // A wide friendly smile with its lips.
  float mw = d.mouthWidth * u * 0.9f, my = c.y + d.mouthHeight * u * 0.9f;
  std::vector<Vec2> smile;
  // a runs from -1 to 1 across the mouth, and 1 - a * a is 0 at the corners and 1 in the middle,
  // so the curve hangs lowest at the centre. A mouth 100 pixels wide dips by 22 here and by 5 on
  // the upper edge, which is walked backwards to close the polygon.
  for (int i = 0; i <= 24; ++i) {
    float a = float(i) / 24.f * 2 - 1;
    smile.push_back(Vec2(c.x + a * mw * 0.5f, my - (1 - a * a) * mw * 0.22f));
  }
  std::vector<Vec2> open = smile;
  for (int i = 24; i >= 0; --i) {
    float a = float(i) / 24.f * 2 - 1;
    open.push_back(Vec2(c.x + a * mw * 0.5f, my - (1 - a * a) * mw * 0.05f));
  }
  p.polygon(open, d.mouthInside);
  p.polyline(smile, std::max(3.f, d.lipThickness * u * 1.6f), d.lips);
  // The first 25 points are the lower edge, so this offset must change together with the loops'
  // 24.
  std::vector<Vec2> top(open.begin() + 25, open.end());
  p.polyline(top, std::max(2.f, d.lipThickness * u * 1.2f), d.lips);

  // The hair on top, by style.
  Color hairDark = shade(hair, 0.8f);
  Vec2 crown(c.x, c.y + ry * 0.78f);
  // Bob and bun share one cap, as their difference was painted behind the head. A style with no
  // case here gets no hair on top.
  switch (d.hairStyle) {
    case HairStyle::Spiky:
      // Outer spikes start lower, are shorter and lean outwards: the middle one is 0.62 ry high,
      // the outermost 0.44 ry. The ellipse after the loop covers their bases.
      for (int i = -3; i <= 3; ++i) {
        float x = c.x + float(i) * rx * 0.26f, base = c.y + ry * (0.6f - 0.04f * float(std::abs(i)));
        p.polygon({Vec2(x - rx * 0.2f, base), Vec2(x + float(i) * rx * 0.05f, base + ry * (0.62f - 0.06f * float(std::abs(i)))),
                   Vec2(x + rx * 0.2f, base)},
                  i % 2 ? hairDark : hair);
      }
      p.ellipse(Vec2(c.x, c.y + ry * 0.72f), Vec2(rx * 0.86f, ry * 0.28f), hair);
      break;
    case HairStyle::Bob:
    case HairStyle::Bun:
      p.ellipse(Vec2(c.x, c.y + ry * 0.66f), Vec2(rx * 1.04f, ry * 0.42f), hair);
      p.ellipse(Vec2(c.x - rx * 0.3f, c.y + ry * 0.42f), Vec2(rx * 0.55f, ry * 0.16f), hair);
      p.ellipse(Vec2(c.x + rx * 0.2f, c.y + ry * 0.74f), Vec2(rx * 0.4f, ry * 0.1f), Color(1, 1, 1, 0.16f));
      break;
    case HairStyle::Curly:
      for (int i = 0; i < 11; ++i) {
        float a = 3.14159f * (0.05f + 0.9f * float(i) / 10.f);
        p.circle(Vec2(c.x + std::cos(a) * rx * 0.92f, c.y + ry * 0.25f + std::sin(a) * ry * 0.78f), rx * 0.26f,
                 i % 2 ? hairDark : hair);
      }
      break;
    case HairStyle::Mohawk:
      p.roundRect(Vec2(c.x - rx * 0.16f, c.y + ry * 0.55f), Vec2(c.x + rx * 0.16f, c.y + ry * 1.45f), rx * 0.15f, hair);
      for (int i = 0; i < 4; ++i)
        p.line(Vec2(c.x - rx * 0.1f, c.y + ry * (0.7f + 0.2f * float(i))), Vec2(c.x + rx * 0.1f, c.y + ry * (0.8f + 0.2f * float(i))),
               3, hairDark);
      break;
    case HairStyle::Tuft:
      p.ellipse(crown, Vec2(rx * 0.5f, ry * 0.2f), hair);
      p.polyline({Vec2(c.x - rx * 0.1f, c.y + ry * 0.85f), Vec2(c.x, c.y + ry * 1.25f), Vec2(c.x + rx * 0.25f, c.y + ry * 1.3f)},
                 rx * 0.14f, hair);
      break;
  }
  return img;
}

}  // namespace mw
