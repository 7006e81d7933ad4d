/*
 * Gives interface code one set of conversions for canvases with and without a camera, so callers
 * need not branch on null.
 */
#include "engine/ui/ui_camera.h"

#include "engine/render/camera.h"

namespace mw::ui {

Vec2 worldToScreen(Camera* cam, const Vec3& world) {
  if (cam) {
    Vec3 s = cam->worldToScreenPoint(world);
    return Vec2(s.x, s.y);
  }
  return Vec2(world.x, world.y);
}

Ray screenRay(Camera* cam, Vec2 screen) {
  if (cam) return cam->screenPointToRay(Vec3(screen, 0));
  Ray r;
  // Starts far back on z so that canvas planes lie ahead of the origin, as rayPlane() rejects
  // those behind.
  r.origin = Vec3(screen, -1e5f);
  r.direction = Vec3(0, 0, 1);
  return r;
}

Vec2 cameraPixelSize(Camera* cam, Vec2 fallback) {
  if (cam) return Vec2(float(cam->pixelWidth()), float(cam->pixelHeight()));
  return fallback;
}

Vec3 cameraForward(Camera* cam) {
  if (cam) return cam->transform().forward();
  return Vec3(0, 0, 1);
}

Quat cameraRotation(Camera* cam) {
  if (cam) return cam->transform().rotation();
  return Quat(1, 0, 0, 0);
}

bool rayPlane(const Ray& r, const Vec3& point, const Vec3& normal, Vec3& hit) {
  float len = glm::length(r.direction);
  if (len < 1e-12f) return false;
  // With unit length, den is the cosine to a unit normal and t a distance; hit is written only on
  // success.
  Vec3 d = r.direction / len;
  float den = glm::dot(d, normal);
  if (std::fabs(den) < 1e-9f) return false;
  float t = glm::dot(point - r.origin, normal) / den;
  if (t < 0) return false;
  hit = r.origin + d * t;
  return true;
}

}  // namespace mw::ui
