/*
 * Sizes and places a canvas either in screen pixels or on a plane ahead of its camera.
 * updateLayout takes the pixel size, derives the scale factor from it, sets the rectangle's size
 * in canvas units and then the transform that maps those units to pixels or world units. Enabled
 * canvases are registered with the UiSystem.
 */
#include "engine/ui/canvas.h"

#include <algorithm>

#include "engine/core/describe.h"
#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_camera.h"
#include "engine/ui/ui_system.h"

#include "engine/render/camera.h"

namespace mw::ui {

void Canvas::setWorldCamera(Camera* cam) {
  worldCamera_ = Ref<Camera>(cam);
}

Camera* Canvas::camera() const {
  if (renderMode != RenderMode::ScreenSpaceCamera) return nullptr;
  return worldCamera_.get();
}

float Canvas::computeScaleFactor(Vec2 screen) const {
  if (scaleMode == ScaleMode::ConstantPixelSize) return constantScaleFactor > 0 ? constantScaleFactor : 1;
  // Zero or negative sizes have no usable ratio or logarithm, so the scale stays 1.
  if (screen.x <= 0 || screen.y <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
  if (scaleMode == ScaleMode::Expand)
    return std::min(screen.x / referenceResolution.x, screen.y / referenceResolution.y);
  float lw = std::log2(screen.x / referenceResolution.x);
  float lh = std::log2(screen.y / referenceResolution.y);
  float m = clampf(matchWidthOrHeight, 0, 1);
  // Blending logarithms makes opposite ratios cancel: twice the width and half the height at 0.5
  // give 1, where a plain average would give 1.25.
  return std::pow(2.0f, lw + (lh - lw) * m);
}

void Canvas::awake() {
  if (!getComponent<RectTransform>()) gameObject()->addComponent<RectTransform>();
}

void Canvas::onEnable() { world().sys<UiSystem>().addCanvas(this); }
void Canvas::onDisable() {
  // The system may not exist at this point; then there is nothing to leave.
  if (auto* s = world().sysIfAny<UiSystem>()) s->removeCanvas(this);
}

void Canvas::updateLayout(Vec2 screenSize) {
  Camera* cam = camera();
  Vec2 px = cameraPixelSize(cam, screenSize);
  // Keeps the canvas size, and the division by px.x further down, away from zero.
  if (px.x <= 0 || px.y <= 0) px = Vec2(1, 1);
  scaleFactor_ = computeScaleFactor(px);
  RectTransform* rt = getComponent<RectTransform>();
  if (!rt) rt = gameObject()->addComponent<RectTransform>();
  rt->setDriven(true);
  // A 2160x3840 screen with a 1080x1920 reference has factor 2, so the canvas measures 1080x1920
  // units.
  rt->setDrivenSize(px / scaleFactor_);
  Transform& tr = transform();
  if (rt->pivot() != Vec2(0.5f)) rt->setPivot(Vec2(0.5f));
  if (!cam) {
    // With the pivot in the middle, half the pixel size puts the lower left corner at the origin.
    tr.setPosition(Vec3(px * 0.5f, 0));
    tr.setRotation(Quat(1, 0, 0, 0));
    tr.setLocalScale(Vec3(scaleFactor_, scaleFactor_, scaleFactor_));
    return;
  }
  // A plane planeDistance ahead of the camera that exactly fills its view: its corners
  // are where the corner rays meet it (works for perspective and orthographic cameras).
  Vec2 o(float(cam->pixelX()), float(cam->pixelY()));
  Vec3 fwd = cameraForward(cam);
  Vec3 centre = cam->transform().position() + fwd * planeDistance;
  Vec3 bl, tr3;
  Ray rbl = screenRay(cam, o), rtr = screenRay(cam, o + px);
  Quat rot = cameraRotation(cam);
  float s = scaleFactor_;
  if (rayPlane(rbl, centre, fwd, bl) && rayPlane(rtr, centre, fwd, tr3)) {
    Vec3 right = rot * Vec3(1, 0, 0);
    float worldW = glm::dot(tr3 - bl, right);
    // World width over canvas width: a view 20 units wide across 1000 canvas units gives 0.02. If
    // a corner ray misses the plane, s stays at the scale factor.
    s = worldW / (px.x / scaleFactor_);
    centre = (bl + tr3) * 0.5f;
  }
  tr.setPosition(centre);
  tr.setRotation(rot);
  tr.setLocalScale(Vec3(s, s, s));
}

Canvas* Canvas::rootOf(GameObject* obj) {
  Canvas* found = nullptr;
  // Each canvas found replaces the one below it, so the last is the outermost.
  for (Transform* t = obj ? &obj->transform() : nullptr; t; t = t->parent())
    if (auto* c = t->gameObject()->getComponent<Canvas>()) found = c;
  return found;
}

void Canvas::describe(Describer& d) {
  d.field("renderMode", renderMode)
      .field("sortingOrder", sortingOrder)
      .field("planeDistance", planeDistance)
      .field("scaleMode", scaleMode)
      .field("referenceResolution", referenceResolution)
      .field("matchWidthOrHeight", matchWidthOrHeight)
      .readOnly("scaleFactor", [this] { return Json(scaleFactor_); });
  d.readOnly("worldCamera", [this]() -> Json {
    Camera* c = worldCamera_.get();
    if (!c) return Json();
    return Json(c->gameObject()->transform().path());
  });
}

}  // namespace mw::ui
