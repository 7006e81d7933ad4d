/*
 * Maps a direction from the head's centre to a point on a scaled ellipsoid, then shapes jaw, chin,
 * crown and cheeks. Normals come from sampling that same mapping, and the face-plane lookup
 * inverts it by iteration, so a change to the surface formula reaches all of them.
 */
#include "content/head_shape.h"

namespace mw {

namespace {
float smooth(float e0, float e1, float x) {
  float t = clampf((x - e0) / (e1 - e0), 0.f, 1.f);
  return t * t * (3 - 2 * t);
}
}  // namespace

// Keeps a reference, so the CharacterDef must outlive this object.
HeadShape::HeadShape(const CharacterDef& d) : d_(d) {}

Vec3 HeadShape::dirFromUv(float u, float v) {
  float az = (u - 0.5f) * 6.2831853f;
  float el = (v - 0.5f) * 3.14159265f;
  return Vec3(std::sin(az) * std::cos(el), std::sin(el), -std::cos(az) * std::cos(el));
}

Vec3 HeadShape::point(const Vec3& dir) const { return surface(dir, d_.cheeks); }

Vec3 HeadShape::surface(const Vec3& dir, float cheeks) const {
  const CharacterDef& d = d_;
  // The edges run downward, which smooth handles because both differences turn negative: y = -0.4
  // gives -0.55 / -1.1 = 0.5.
  float lower = smooth(0.15f, -0.95f, dir.y);  // 0 over the brow, 1 at the chin
  float sx = d.headWidth * (1.f + (d.jaw - 1.f) * lower);
  float sz = d.headDepth * (dir.z > 0 ? 1.04f : 1.f) * (1.f - 0.12f * lower * (dir.z > 0));
  Vec3 p(dir.x * sx, dir.y * d.headHeight, dir.z * sz);
  // Zero on the back half, which confines the chin drop and cheek bumps to the face.
  float front = std::max(0.f, -dir.z);
  p.y -= d.chin * lower * lower * front;
  // the crown is a little flatter than an ellipsoid, so hair sits well
  p.y *= 1.f - 0.04f * std::max(0.f, dir.y);
  // cheeks: soft bumps below the eyes
  for (float side : {-1.f, 1.f}) {
    float dx = dir.x - side * 0.5f, dy = dir.y + 0.28f;
    float g = std::exp(-(dx * dx + dy * dy) / 0.05f) * front;
    p += dir * (cheeks * g);
  }
  return p;
}

Vec3 HeadShape::normal(const Vec3& dir) const { return normalOf(dir, d_.cheeks); }
Vec3 HeadShape::shadingNormal(const Vec3& dir) const { return normalOf(dir, d_.cheeks * kShadedCheeks); }

Vec3 HeadShape::normalOf(const Vec3& dirIn, float cheeks) const {
  Vec3 dir = glm::normalize(dirIn);
  Vec3 a, b;

  {
    // Near the poles the y axis is almost parallel to dir and the cross product would vanish, so x
    // takes over.
    Vec3 up = std::fabs(dir.y) < 0.95f ? Vec3(0, 1, 0) : Vec3(1, 0, 0);
    a = glm::normalize(glm::cross(up, dir));
    b = glm::cross(dir, a);
  }
  const float e = 1e-3f;
  Vec3 pa = surface(glm::normalize(dir + a * e), cheeks) - surface(glm::normalize(dir - a * e), cheeks);
  Vec3 pb = surface(glm::normalize(dir + b * e), cheeks) - surface(glm::normalize(dir - b * e), cheeks);
  Vec3 n = glm::normalize(glm::cross(pa, pb));
  if (glm::dot(n, dir) < 0) n = -n;
  return n;
}

Vec3 HeadShape::front(float x, float y, Vec3* nrm) const {
  const CharacterDef& d = d_;
  Vec3 dir(x / d.headWidth, y / d.headHeight, 0);
  // Rebuilds z to keep dir a unit vector on the front half; capping r2 at 0.99 holds z at -0.1 or
  // below.
  auto fix = [](Vec3& v) {
    v.x = clampf(v.x, -0.995f, 0.995f);
    v.y = clampf(v.y, -0.995f, 0.995f);
    float r2 = v.x * v.x + v.y * v.y;
    if (r2 > 0.99f) {
      float s = std::sqrt(0.99f / r2);
      v.x *= s;
      v.y *= s;
      r2 = 0.99f;
    }
    v.z = -std::sqrt(1.f - r2);
  };
  fix(dir);
  // Each pass moves dir by 90% of the remaining x and y error. An (x, y) outside the reachable
  // outline ends at the cap, so the result won't match it.
  for (int i = 0; i < 16; ++i) {
    Vec3 p = point(dir);
    dir.x += (x - p.x) / d.headWidth * 0.9f;
    dir.y += (y - p.y) / d.headHeight * 0.9f;
    fix(dir);
  }
  if (nrm) *nrm = normal(dir);
  return point(dir);
}

}  // namespace mw
