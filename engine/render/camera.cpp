// Camera matrices and screen/world conversions.
#include "engine/render/camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/describe.h"
#include "engine/core/world.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"

namespace mw {

// With several candidates the first one met wins, in the order findAllWithTag and getComponents
// return them.
Camera* Camera::main(World& w) {
  for (GameObject* o : w.findAllWithTag("MainCamera"))
    if (o->activeInHierarchy())
      for (Camera* c : o->getComponents<Camera>())
        if (c->isActiveAndEnabled()) return c;
  return nullptr;
}

int Camera::targetWidth() const {
  // At least one pixel, even for an empty texture.
  if (targetTexture) return std::max(1, targetTexture->width());
  return world().screenWidth();
}

int Camera::targetHeight() const {
  if (targetTexture) return std::max(1, targetTexture->height());
  return world().screenHeight();
}

int Camera::pixelX() const { return int(std::lround(clampf(rect.x, 0, 1) * float(targetWidth()))); }
int Camera::pixelY() const { return int(std::lround(clampf(rect.y, 0, 1) * float(targetHeight()))); }
// The width is the difference of two rounded edges, so side-by-side viewports meet without a gap
// or overlap. On a target 101 wide, halves starting at 0 and 0.5 get 51 and 50 pixels.
int Camera::pixelWidth() const {
  float x1 = clampf(rect.x + rect.z, 0, 1);
  // The minimum of 1 also keeps aspect from dividing by zero.
  return std::max(1, int(std::lround(x1 * float(targetWidth()))) - pixelX());
}
int Camera::pixelHeight() const {
  float y1 = clampf(rect.y + rect.w, 0, 1);
  return std::max(1, int(std::lround(y1 * float(targetHeight()))) - pixelY());
}
float Camera::aspect() const { return float(pixelWidth()) / float(pixelHeight()); }

Mat4 Camera::cameraToWorldMatrix() const {
  // Position and rotation only: a scaled camera object does not stretch the view.
  const Transform& t = transform();
  return glm::translate(Mat4(1), t.position()) * glm::mat4_cast(t.rotation());
}

Mat4 Camera::worldToCameraMatrix() const { return glm::inverse(cameraToWorldMatrix()); }

Mat4 Camera::projectionMatrix() const {
  // Near stays positive and far stays beyond it, otherwise the depth terms of the projection would
  // divide by zero.
  float n = std::max(1e-4f, nearClipPlane);
  float f = std::max(n * 1.0001f, farClipPlane);
  if (orthographic) {
    float h = orthographicSize, w = orthographicSize * aspect();
    return glm::orthoLH_NO(-w, w, -h, h, n, f);
  }
  float fov = glm::radians(clampf(fieldOfView, 0.01f, 179.0f));
  return glm::perspectiveLH_NO(fov, aspect(), n, f);
}

Vec3 Camera::worldToScreenPoint(const Vec3& world) const {
  Vec4 view = worldToCameraMatrix() * Vec4(world, 1.0f);
  Vec4 clip = projectionMatrix() * view;
  // For perspective, clip.w is the depth in front of the camera. The guard below avoids dividing
  // by zero for points level with the camera.
  float w = orthographic ? 1.0f : clip.w;
  if (std::fabs(w) < 1e-12f) w = 1e-12f;
  Vec2 ndc(clip.x / w, clip.y / w);
  // Maps -1..1 onto the viewport: x = 0 in a viewport 800 wide starting at pixel 0 lands on 400.
  // The returned z is negative behind the camera.
  return Vec3(float(pixelX()) + (ndc.x * 0.5f + 0.5f) * float(pixelWidth()),
              float(pixelY()) + (ndc.y * 0.5f + 0.5f) * float(pixelHeight()), view.z);
}

Vec3 Camera::screenToWorldPoint(const Vec3& screen) const {
  float nx = (screen.x - float(pixelX())) / float(pixelWidth()) * 2.0f - 1.0f;
  float ny = (screen.y - float(pixelY())) / float(pixelHeight()) * 2.0f - 1.0f;
  // Half the view's height at the requested depth. With a 60 degree field of view and z = 10 it is
  // about 5.77; at z = 0 in perspective every pixel collapses onto the camera position.
  float halfH = orthographic ? orthographicSize
                             : std::tan(glm::radians(clampf(fieldOfView, 0.01f, 179.0f)) * 0.5f) * screen.z;
  Vec3 view(nx * halfH * aspect(), ny * halfH, screen.z);
  return Vec3(cameraToWorldMatrix() * Vec4(view, 1.0f));
}

Ray Camera::screenPointToRay(const Vec3& screen) const {
  float n = std::max(1e-4f, nearClipPlane);
  Vec3 a = screenToWorldPoint(Vec3(screen.x, screen.y, n));
  // A second point one unit deeper gives the direction. In orthographic mode both points share
  // their sideways offset, so the rays run parallel.
  Vec3 b = screenToWorldPoint(Vec3(screen.x, screen.y, n + 1.0f));
  Ray r;
  r.origin = a;
  r.direction = glm::normalize(b - a);
  return r;
}

void Camera::render() { world().sys<Renderer>().renderCamera(*this); }

void Camera::describe(Describer& d) {
  d.field("fieldOfView", fieldOfView);
  d.field("orthographic", orthographic);
  d.field("orthographicSize", orthographicSize);
  d.field("nearClipPlane", nearClipPlane);
  d.field("farClipPlane", farClipPlane);
  d.field("depth", depth);
  d.field("clearFlags", clearFlags);
  d.field("backgroundColor", backgroundColor);
  d.field("cullingMask", cullingMask);
  d.field("rect", rect);
  d.readOnly("pixelWidth", [this] { return pixelWidth(); });
  d.readOnly("pixelHeight", [this] { return pixelHeight(); });
  d.op("render", this, &Camera::render);
}

}  // namespace mw
