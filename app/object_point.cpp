/*
 * Finds an object's pixel by one of two routes: an object with a RectTransform asks the installed
 * hook and then falls back to the centre of its own rectangle, and anything else has its position
 * projected by the main camera.
 */
#include "app/object_point.h"

#include "engine/core/describe.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace mw {

namespace {
std::function<std::optional<Vec2>(World&, GameObject&)>& uiHook() {
  static std::function<std::optional<Vec2>(World&, GameObject&)> h;
  return h;
}
}  // namespace

void setInterfaceScreenPointHook(std::function<std::optional<Vec2>(World&, GameObject&)> hook) {
  uiHook() = std::move(hook);
}

std::optional<Vec2> worldScreenPoint(World& w, const Vec3& p) {
  Camera* cam = Camera::main(w);
  if (!cam) return std::nullopt;
  Vec3 s = cam->worldToScreenPoint(p);
  // Written as a negation so that a NaN depth fails too; `s.z <= 0` would let it through. No check
  // against the screen's edges is made here.
  if (!(s.z > 0) || !std::isfinite(s.x) || !std::isfinite(s.y)) return std::nullopt;
  return Vec2(s.x, s.y);
}

std::optional<Vec2> objectScreenPoint(World& w, GameObject& obj) {
  if (auto* rt = obj.getComponent<ui::RectTransform>()) {
    if (auto& hook = uiHook())
      if (auto p = hook(w, obj)) return p;
    ui::Canvas* canvas = ui::Canvas::rootOf(&obj);
    // Without a canvas the rectangle is taken with a null camera, so this route still yields a
    // point.
    ui::Rect r = rt->screenRect(canvas ? canvas->camera() : nullptr);
    return r.center();
  }
  return worldScreenPoint(w, obj.transform().position());
}

std::optional<Vec2> objectScreenPoint(World& w, const std::string& name) {
  GameObject* g = resolveObjectForSet(w, name);
  if (!g) return std::nullopt;
  return objectScreenPoint(w, *g);
}

}  // namespace mw
