#include "content/meshes/eyes.h"

#include <cmath>

#include "content/mesh_builder.h"

namespace mw {

Mesh buildEyeball(float radius) {
  MeshBuilder b("Eyeball");
  b.ellipsoid(Vec3(0), Vec3(radius), 24, 16, Color(0.98f, 0.98f, 0.97f, 1));
  return b.finish();
}

Mesh buildIris(float radius, float frac, const Color& iris) {
  MeshBuilder b("Iris");
  float alpha = std::asin(clampf(frac, 0.1f, 0.9f));
  float r = radius * 1.006f;
  Vec3 origin(0, 0, -radius);
  std::function<Color(float, float)> col = [&](float, float v) {
    if (v < 0.47f) return Color(0.05f, 0.04f, 0.06f, 1);
    if (v > 0.9f) return shade(iris, 0.55f);
    return glm::mix(shade(iris, 1.2f), iris, (v - 0.47f) / 0.43f);
  };
  b.grid(24, 12,
         [&](float u, float v) {
           float th = alpha * std::max(v, 0.002f), ph = u * 2 * kPi;
           Vec3 dir(std::sin(th) * std::cos(ph), std::sin(th) * std::sin(ph), -std::cos(th));
           return dir * r - origin;
         },
         Color(1), false, &col);
  // highlight: a small white cap up and to the right of the pupil
  Vec3 hd = glm::normalize(Vec3(0.32f * frac * 1.6f, 0.32f * frac * 1.6f, -1.f));
  Vec3 hx, hy;
  frameFromDir(hd, hx, hy);
  float hr = 0.16f * frac;
  b.grid(10, 3,
         [&](float u, float v) {
           float ph = u * 2 * kPi;
           Vec3 dir = glm::normalize(hd + (hx * std::cos(ph) + hy * std::sin(ph)) * (hr * std::max(v, 0.01f)));
           return dir * (radius * 1.012f) - origin;
         },
         Color(1, 1, 1, 1), true);
  return b.finish();
}

Mesh buildEyelid(float radius, bool top, const Color& skin) {
  // A lid turns about the eye's left-right axis, so it is a band of the sphere between two
  // angles around that axis: its rim is an arc from one corner of the eye to the other
  // and stays one whatever the turn, and the band runs on over the top (or under the
  // bottom) and down the back, so a lid turned shut still covers the eyeball behind its
  // rim. The bottom lid is a hair smaller, so a shut top lid closes over it.
  MeshBuilder b(top ? "EyelidTop" : "EyelidBottom");
  const float edge = glm::radians(top ? kTopLidEdgeDeg : kBotLidEdgeDeg);
  const float span = glm::radians(150.f);
  const float lashDeg = 3.5f;
  const float r = radius * (top ? 1.1f : 1.08f);
  const Color lash(0.16f, 0.1f, 0.09f, 1);
  const Color lid = shade(skin, 0.93f);
  // rows crowd toward the rim, where the lashes and the rolled-out rim need them
  auto fromRim = [&](float v) { return span * (top ? v * v : (1 - v) * (1 - v)); };
  std::function<Color(float, float)> col = [&](float, float v) {
    return glm::degrees(fromRim(v)) < lashDeg ? lash : lid;
  };
  b.grid(20, 16,
         [&](float u, float v) {
           float a = kPi * (1 - u);  // corner to corner
           float off = fromRim(v);
           float th = top ? edge + off : edge - off;
           // the rim rolls out a little so the lashes read against the eyeball
           float rr = r * (1.f + 0.05f * std::exp(-glm::degrees(off) / 2.4f));
           float s = std::sin(a);
           return Vec3(std::cos(a), s * std::sin(th), -s * std::cos(th)) * rr;
         },
         Color(1), true, &col);
  return b.finish();
}

}  // namespace mw
