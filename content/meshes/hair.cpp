/*
 * Builds the hair mesh for a style and supplies the hair colours by name. The mesh starts as a cap
 * that runs from a style-dependent hairline to the crown, following the head's surface, and then
 * most styles add capsules or ellipsoids rooted on that surface. Directions on the head are given
 * as azimuth and elevation, with azimuth 0 at the face. The vertices stay white, so the colour
 * comes separately from hairColour or buildHairImage.
 */
#include "content/meshes/hair.h"

#include <cmath>

#include "content/mesh_builder.h"

namespace mw {

// An unknown name gives white as well, with no error.
Color hairColour(const std::string& n) {
  if (n == "blond") return Color(0.96f, 0.8f, 0.38f, 1);
  if (n == "brown") return Color(0.48f, 0.29f, 0.15f, 1);
  if (n == "blue") return Color(0.25f, 0.5f, 0.92f, 1);
  if (n == "black") return Color(0.16f, 0.15f, 0.2f, 1);
  if (n == "bleached") return Color(0.97f, 0.95f, 0.86f, 1);
  if (n == "ginger") return Color(0.9f, 0.45f, 0.16f, 1);
  if (n == "pink") return Color(0.97f, 0.55f, 0.76f, 1);
  if (n == "purple") return Color(0.58f, 0.36f, 0.86f, 1);
  if (n == "silver") return Color(0.8f, 0.82f, 0.87f, 1);
  return Color(1, 1, 1, 1);  // rainbow and redBlack carry a picture
}

Image buildHairImage(const std::string& n, int size) {
  Image img(size, size, 0xffffffffu);
  if (n != "rainbow" && n != "redBlack") return img;
  static const Vec3 bands[] = {{0.95f, 0.3f, 0.3f}, {0.98f, 0.6f, 0.2f}, {0.98f, 0.88f, 0.3f},
                               {0.4f, 0.85f, 0.4f}, {0.3f, 0.6f, 0.95f}, {0.6f, 0.4f, 0.9f}};
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      float v = (float(y) + 0.5f) / float(size), u = (float(x) + 0.5f) / float(size);
      Vec3 c;
      if (n == "rainbow") {
        // Six whole waves fit across u and six bands along v, so the picture repeats without a
        // seam both ways.
        float f = v * 6 + 0.25f * std::sin(u * 12 * kPi);
        int b = int(std::floor(f));
        float t = f - float(b);
        // The wave can take b to -1 or 6; the double modulo wraps these to bands 5 and 0, where a
        // plain % would leave -1 negative.
        Vec3 c0 = bands[((b % 6) + 6) % 6], c1 = bands[(((b + 1) % 6) + 6) % 6];
        // Each band stays flat for four fifths of its height and blends into the next over the
        // last fifth.
        c = glm::mix(c0, c1, smooth01((t - 0.8f) / 0.2f));
      } else {  // red roots fading to black tips (v = 0 is the hairline, 1 the crown)
        // Without the wave, t is 0 up to about v = 0.115 and 1 from about v = 0.885.
        float t = smooth01(v * 1.3f - 0.15f + 0.06f * std::sin(u * 20 * kPi));
        c = glm::mix(Vec3(0.12f, 0.08f, 0.1f), Vec3(0.85f, 0.12f, 0.15f), t);
      }
      uint8_t* px = img.at(x, y);
      // Adding 0.5 rounds to the nearest byte; the clamp keeps the result within 0 to 255.
      for (int k = 0; k < 3; ++k) px[k] = uint8_t(clampf(c[k], 0, 1) * 255.f + 0.5f);
      px[3] = 255;
    }
  return img;
}

namespace {

// The hairline's elevation (radians) for an azimuth (0 at the face, ±pi at the back).
float hairline(const CharacterDef& d, HairStyle s, float az) {
  // The height just above the brows, as a fraction of headHeight, becomes an elevation through
  // asin. The clamp keeps asin in its domain for tall eyes or brows.
  float foreY = (d.eyeHeight + d.eyeSize + d.browLift + 0.13f) / d.headHeight;
  float fore = std::asin(clampf(foreY, -0.9f, 0.95f));
  float side = glm::radians(-5.f), back = glm::radians(-32.f);
  switch (s) {
    case HairStyle::Bob: side = glm::radians(-38.f); back = glm::radians(-45.f); fore -= 0.1f; break;
    case HairStyle::Mohawk: fore += 0.1f; side = glm::radians(30.f); back = glm::radians(-10.f); break;
    case HairStyle::Bun: fore += 0.04f; break;
    case HairStyle::Tuft: fore += 0.3f; side = glm::radians(40.f); back = glm::radians(20.f); break;
    default: break;
  }
  // The two blends do not overlap: front to side ends at 75 degrees, side to back runs from 81 to
  // 171. Taking the absolute azimuth keeps left and right alike.
  float a = std::fabs(az) / kPi;  // 0 front .. 1 back
  float s1 = smooth01(a * 2.4f);  // front to side
  float s2 = smooth01((a - 0.45f) / 0.5f);
  float e = glm::mix(fore, side, s1);
  return glm::mix(e, back, s2);
}

// Unit vector with the face at -z, positive azimuth toward +x and elevation toward +y.
Vec3 dirAt(float az, float el) {
  return Vec3(std::sin(az) * std::cos(el), std::sin(el), -std::cos(az) * std::cos(el));
}

}  // namespace

Mesh buildHair(const CharacterDef& d, const HeadShape& head) {
  MeshBuilder b("Hair");
  HairStyle st = d.hairStyle;
  float thick = st == HairStyle::Bob ? 0.1f : st == HairStyle::Mohawk || st == HairStyle::Tuft ? 0.025f : 0.06f;
  // the cap
  b.grid(48, 16,
         [&](float u, float v) {
           // The face is at u = 0.5, which puts the grid's seam at the back. Seen from outside,
           // this grid runs the opposite way to the torso's, so it is built with flip set to keep
           // the faces outward.
           float az = (u - 0.5f) * 2 * kPi;
           float e0 = hairline(d, st, az);
           // Each column spreads its rows from its own hairline to the crown: from -32 degrees, v
           // = 0.5 lands at 29.
           float el = e0 + (kPi / 2 - e0) * v;
           Vec3 dir = dirAt(az, el);
           // Thins the rim to 55% of the thickness, with full thickness from v = 0.25 up.
           float t = thick * (0.55f + 0.45f * smooth01(v * 4));
           // The bob flares at its lower edge, but not at the middle of the face, where the
           // azimuth factor is 0.
           if (st == HairStyle::Bob) t += 0.06f * (1 - v) * (1 - v) * smooth01(std::fabs(az) / 1.2f);
           return head.point(dir) * (1.f + t);
         },
         Color(1), true);
  // The lift is a fraction of the point's distance from the head's origin, not a length: 0.03
  // moves it out by 3%.
  auto surf = [&](float az, float el, float lift) { return head.point(dirAt(az, el)) * (1.f + lift); };
  switch (st) {
    case HairStyle::Spiky: {
      // a ring of spikes around the crown and a few on top
      for (int k = 0; k < 13; ++k) {
        float az = (float(k) / 13.f - 0.5f) * 2 * kPi + 0.2f;
        // Neighbouring spikes alternate between 38 and 52 degrees, and their lengths cycle through
        // 0.42, 0.52 and 0.62.
        float el = glm::radians(38.f + 14.f * float(k % 2));
        Vec3 base = surf(az, el, 0.03f), out = glm::normalize(dirAt(az, el) + Vec3(0, 0.8f, 0));
        b.capsule(base, base + out * (0.42f + 0.1f * float(k % 3)), 0.16f, 0.025f, 8);
      }
      for (int k = 0; k < 4; ++k) {
        float az = float(k) * 1.57f;
        Vec3 base = surf(az, glm::radians(70.f), 0.03f);
        b.capsule(base, base + glm::normalize(dirAt(az, glm::radians(70.f)) + Vec3(0, 1, 0)) * 0.5f, 0.17f, 0.03f, 8);
      }
      break;
    }
    case HairStyle::Curly: {
      for (int ring = 0; ring < 4; ++ring) {
        float el = glm::radians(12.f + 22.f * float(ring));
        // Higher rings are shorter, so they take fewer curls: 16, 13, 10, then 7.
        int n = 16 - ring * 3;
        for (int k = 0; k < n; ++k) {
          // Odd rings shift by half a step so their curls are staggered.
          float az = (float(k) + 0.5f * float(ring % 2)) / float(n) * 2 * kPi;
          if (std::cos(az) > 0.55f && ring == 0) continue;  // keep the forehead free
          b.ellipsoid(surf(az, el, 0.07f), Vec3(0.2f - 0.02f * float(ring)), 9, 6);
        }
      }
      b.ellipsoid(surf(0, kPi / 2, 0.1f), Vec3(0.22f), 12, 8);
      break;
    }
    case HairStyle::Mohawk: {
      for (int k = 0; k < 7; ++k) {
        float el = glm::radians(58.f + 16.f * float(k));  // over the top from above the forehead
        float az = el > kPi / 2 ? kPi : 0.f;
        // Past the crown the elevation is folded onto the back of the head: 106 degrees becomes 74
        // at azimuth pi.
        float e2 = el > kPi / 2 ? kPi - el : el;
        Vec3 base = surf(az, e2, 0.02f), dir = dirAt(az, e2);
        b.ellipsoid(base + dir * 0.22f, Vec3(0.09f, 0.3f, 0.2f), 12, 10, Color(1),
                    lookRotation(Vec3(0, 0, 1), dir) * Quat(1, 0, 0, 0));
      }
      break;
    }
    case HairStyle::Bun: {
      Vec3 top = surf(kPi, glm::radians(62.f), 0.06f);
      // The centre is raised 0.2 but the radius is 0.32, so the bun still sinks into the cap.
      b.ellipsoid(top + Vec3(0, 0.2f, 0.05f), Vec3(0.36f, 0.32f, 0.34f), 18, 12);
      b.ellipsoid(surf(0, glm::radians(60.f), 0.09f), Vec3(0.42f, 0.12f, 0.2f), 14, 8);  // fringe
      break;
    }
    case HairStyle::Tuft: {
      for (int k = 0; k < 3; ++k) {
        float az = glm::radians(-25.f + 25.f * float(k));
        Vec3 base = surf(az, glm::radians(72.f), 0.02f);
        // The outer tips fan out sideways by about 0.15, while all three lean toward the face.
        Vec3 tip = base + Vec3(std::sin(az) * 0.35f, 0.42f, -0.12f);
        b.capsule(base, tip, 0.1f, 0.03f, 10);
      }
      break;
    }
    // The bob is the cap alone, shaped by its thickness, flare and low hairline.
    case HairStyle::Bob: break;
  }
  return b.finish();
}

}  // namespace mw
