// The interface's few uses of a camera, in one place: world point to screen pixels,
// screen pixels to a ray, and the camera's pixel size. A null camera stands for an
// overlay canvas, whose world units are screen pixels (rays go straight along +z).
#pragma once
#include "engine/core/mathutil.h"
#include "engine/core/ray.h"

namespace mw {
class Camera;
}

namespace mw::ui {

Vec2 worldToScreen(Camera* cam, const Vec3& world);
Ray screenRay(Camera* cam, Vec2 screen);
// Pixel size of the camera's target; for a null camera, `fallback`.
Vec2 cameraPixelSize(Camera* cam, Vec2 fallback);
// The camera's world forward, right and position (identity for null).
Vec3 cameraForward(Camera* cam);
Quat cameraRotation(Camera* cam);
// Where the ray meets the plane through `point` with normal `normal`; false when parallel
// or behind the ray's origin.
bool rayPlane(const Ray& r, const Vec3& point, const Vec3& normal, Vec3& hit);

}  // namespace mw::ui
