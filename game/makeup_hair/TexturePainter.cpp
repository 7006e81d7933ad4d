#include "game/makeup_hair/TexturePainter.h"

#include <cmath>

#include "engine/core/world.h"
#include "engine/physics/physics_system.h"
#include "engine/render/camera.h"
#include "engine/render/paint_surface.h"
#include "game/makeup_hair/Curver.h"

namespace mw {

namespace {

constexpr float kIntermediateReach = 100;  // world units

bool isZero(const Vec3& v) { return v.x == 0 && v.y == 0 && v.z == 0; }

}  // namespace

// The previous print is passed on only if it lies on the same surface, since texture coordinates
// of two surfaces cannot be joined. A failed stamp breaks the line, so the next print stands
// alone.
bool TexturePainter::stampAt(const RaycastHit& hit) {
  PaintSurface* s = hit.object ? hit.object->getComponent<PaintSurface>() : nullptr;
  if (!s || !s->enabled()) {
    breakLine();
    return false;
  }
  const Vec2* from = lastPrint_.get() == s ? &lastPrintUv_ : nullptr;
  if (!s->stamp(hit, brushColor, brushScale, from)) {
    breakLine();
    return false;
  }
  lastPrint_ = s;
  lastPrintUv_ = hit.textureCoord;
  ++stampsThisFrame_;
  return true;
}

void TexturePainter::update() {
  Input& in = world().input();
  // this frame's stroke points start empty
  points_.clear();
  stampsThisFrame_ = 0;
  // a lifted finger ends the stroke
  if (in.pointerUp()) {
    lastPoint = Vec3(0);
    breakLine();
    if (PaintingStart) {
      PaintingStart = false;
      StopPainting.invoke();
    }
  }
  // a swipe is tracked, or the finger pressed the interface: no paint
  if (B_CanPaint || in.pointerClaimed()) {
    lastPoint = Vec3(0);
    breakLine();
    return;
  }
  // no finger, no stroke
  if (!in.pointerHeld()) {
    breakLine();
    return;
  }
  Vec3 p = in.pointerPosition();
  // from the last point: the stroke starts, and a long step is filled in along a curve
  if (!isZero(lastPoint)) {
    if (!PaintingStart) {
      PaintingStart = true;
      StartPainting.invoke();
    }
    float length = glm::length(p - lastPoint);
    if (length > F_DistancePoints) {
      segment_.assign({lastPoint, p});
      Curver::MakeSmoothCurve(segment_, length / F_DistancePoints, points_);
    }
  }
  // print where the rays from the finger (and the filled-in points) meet the face
  Camera* cam = Camera::main(world());
  if (cam) {
    PhysicsSystem& physics = world().sys<PhysicsSystem>();
    RaycastHit hit;
    if (physics.raycast(cam->screenPointToRay(p), hit, INFINITY, PaintLayer) && hit.object &&
        hit.object->getComponent<PaintSurface>()) {
      if (!points_.empty()) {
        // Each point lands on the surface its own ray meets, which near an edge of the
        // face need not be the one under the finger.
        for (const Vec3& q : points_) {
          RaycastHit h;
          if (physics.raycast(cam->screenPointToRay(q), h, kIntermediateReach, PaintLayer))
            stampAt(h);
          else
            breakLine();
        }
      } else {
        stampAt(hit);
      }
    } else {
      breakLine();
    }
  } else {
    breakLine();
  }
  // the next step starts here
  lastPoint = p;
}

void TexturePainter::onDisable() {
  // Tested first so that StopPainting is raised once per stroke, and not when no stroke was
  // running.
  if (PaintingStart) {
    PaintingStart = false;
    StopPainting.invoke();
  }
  lastPoint = Vec3(0);
  breakLine();
}

void TexturePainter::CleanPaint() {
  for (GameObject* o : world().allObjects())
    if (PaintSurface* s = o->getComponent<PaintSurface>()) s->clear();
}

void TexturePainter::describe(Describer& d) {
  d.field("brushColor", brushColor).field("brushScale", brushScale);
  d.field("lastPoint", lastPoint).field("PaintLayer", PaintLayer);
  d.field("F_DistancePoints", F_DistancePoints).field("B_CanPaint", B_CanPaint);
  d.field("PaintingStart", PaintingStart);
  d.readOnly("StartPainting", [this] { return Json(StartPainting.listenerNames()); });
  d.readOnly("StopPainting", [this] { return Json(StopPainting.listenerNames()); });
  d.op("CleanPaint", this, &TexturePainter::CleanPaint);
}

}  // namespace mw
