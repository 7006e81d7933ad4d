// A camera: looks along its object's +z (y up, x right on screen), perspective or
// orthographic, drawn by the Renderer in depth order into the screen or a target texture.
// Screen points are pixels with the origin at the bottom left; z is the distance in world
// units in front of the camera.
#pragma once
#include <cstdint>
#include <memory>

#include "engine/core/object.h"
#include "engine/core/ray.h"

namespace mw {

class Texture;

enum class CameraClearFlags { Skybox = 0, SolidColor = 1, Depth = 2, Nothing = 3 };

class Camera : public Component {
  MW_COMPONENT(Camera)
 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  bool orthographic = false;
  float orthographicSize = 5.0f;  // half the view's height in world units
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  float depth = 0.0f;  // lower depths draw first
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
  uint32_t cullingMask = 0xffffffffu;  // bit n: objects on layer n are drawn
  Vec4 rect{0, 0, 1, 1};               // viewport (x, y, w, h) as fractions of the target
  std::shared_ptr<Texture> targetTexture;  // null: the screen

  // The enabled camera on an active object tagged "MainCamera", or null.
  static Camera* main(World& w);

  // Size of what the camera draws into (target texture or screen) and of its viewport.
  int targetWidth() const;
  int targetHeight() const;
  int pixelWidth() const;
  int pixelHeight() const;
  int pixelX() const;
  int pixelY() const;
  float aspect() const;

  Mat4 worldToCameraMatrix() const;  // view: camera at the origin looking along +z
  Mat4 cameraToWorldMatrix() const;
  Mat4 projectionMatrix() const;     // GL clip space, depth -1..1

  Vec3 worldToScreenPoint(const Vec3& world) const;
  Vec3 screenToWorldPoint(const Vec3& screen) const;
  // From the near plane through the pixel (parallel to the view axis when orthographic).
  Ray screenPointToRay(const Vec3& screen) const;

  // Draws this camera once now (captures), into its target or the screen.
  void render();

  void describe(Describer& d) override;
};

}  // namespace mw
