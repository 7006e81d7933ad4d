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
  MeshBuilder b(top ? "EyelidTop" : "EyelidBottom");
  float edge = glm::radians(top ? kTopLidEdgeDeg : kBotLidEdgeDeg);
  float r = radius * 1.1f;
  float span = glm::radians(118.f);
  Color lash(0.16f, 0.1f, 0.09f, 1);
  Color lid = shade(skin, 0.93f);
  std::function<Color(float, float)> col = [&](float, float v) {
    float e = top ? v : 1 - v;  // 0 at the edge
    return e < 0.09f ? lash : lid;
  };
  b.grid(20, 9,
         [&](float u, float v) {
           float ph = (u - 0.5f) * 2 * span;
           float el = top ? edge + (kPi / 2 - edge) * v : -kPi / 2 + (edge + kPi / 2) * v;
           // the rim rolls out a little so the lashes read against the eyeball
           float e = top ? v : 1 - v;
           float rr = r * (1.f + 0.05f * std::exp(-e * 18.f));
           return Vec3(std::sin(ph) * std::cos(el), std::sin(el), -std::cos(ph) * std::cos(el)) * rr;
         },
         Color(1), true, &col);
  return b.finish();
}

}  // namespace mw
