/*
 * Turns the world's objects into two sorted lists of things to draw, opaque and transparent.
 * gatherDrawables collects the active components, then buildDrawList filters them for one view by
 * layer and bounds, makes an item per material or emitter, and sorts. Gathering does not depend on
 * the view, so its result can serve several views while the components stay alive and unchanged.
 */
#include "engine/render/draw_list.h"

#include <algorithm>

#include "engine/core/object.h"
#include "engine/core/ray.h"
#include "engine/core/world.h"
#include "engine/render/drawable.h"
#include "engine/render/material.h"
#include "engine/render/particle_system.h"

namespace mw {

// Tests the box in clip space and rejects it only if all eight corners lie beyond the same plane.
// A box near a frustum corner may therefore be kept although nothing of it shows.
bool outsideView(const Mat4& mvp, const Vec3& lo, const Vec3& hi) {
  int out[6] = {0, 0, 0, 0, 0, 0};
  for (int k = 0; k < 8; ++k) {
    // The bits of k choose the corner: k = 5 takes hi.x, lo.y and hi.z.
    Vec4 c = mvp * Vec4(k & 1 ? hi.x : lo.x, k & 2 ? hi.y : lo.y, k & 4 ? hi.z : lo.z, 1.0f);
    out[0] += c.x < -c.w;
    out[1] += c.x > c.w;
    out[2] += c.y < -c.w;
    out[3] += c.y > c.w;
    out[4] += c.z < -c.w;
    out[5] += c.z > c.w;
  }
  for (int n : out)
    if (n == 8) return true;
  return false;
}

void gatherDrawables(World& w, std::vector<Drawable*>& drawables, std::vector<ParticleSystem*>& emitters) {
  drawables.clear();
  emitters.clear();
  for (GameObject* o : w.allObjects()) {
    if (!o->activeInHierarchy()) continue;
    for (auto& c : o->components()) {
      if (!c->alive() || !c->enabled()) continue;
      if (auto* d = dynamic_cast<Drawable*>(c.get())) drawables.push_back(d);
      else if (auto* p = dynamic_cast<ParticleSystem*>(c.get())) emitters.push_back(p);
    }
  }
}

DrawList buildDrawList(const std::vector<Drawable*>& drawables, const std::vector<ParticleSystem*>& emitters,
                       const DrawView& view, const MeshBoundsFn& boundsOf) {
  DrawList list;
  size_t seq = 0;
  for (Drawable* d : drawables) {
    if (!(layerBit(d->gameObject()->layer()) & view.cullingMask)) continue;
    MeshPtr mesh = d->meshToDraw();
    if (!mesh || mesh->indices.empty()) continue;
    const MeshBounds* b = boundsOf(mesh);
    if (!b) continue;
    Mat4 model = d->transform().localToWorld();
    if (outsideView(view.viewProj * model, b->lo, b->hi)) continue;  // off screen: nothing to draw
    // Depth along the view direction, measured at the object's origin, so all materials of one
    // drawable share it.
    float dist = glm::dot(Vec3(model[3]) - view.position, view.forward);
    for (auto& m : d->materials) {
      if (!m) continue;
      // A blended surface whose colour alpha is 0 leaves every pixel as it was.
      if (m->isTransparent() && (d->drawColor(*m, "_Color") * d->drawColor(*m, "_TintColor")).a <= 0.0f)
        continue;
      DrawItem it;
      it.owner = d;
      it.mesh = mesh;
      // A plain pointer: the drawable's material must outlive the list.
      it.mat = m.get();
      it.model = model;
      it.queue = m->renderQueue();
      it.order = d->sortingOrder;
      it.dist = dist;
      it.seq = seq++;
      (m->isTransparent() ? list.transparent : list.opaque).push_back(std::move(it));
    }
  }
  for (ParticleSystem* p : emitters) {
    if (!(layerBit(p->gameObject()->layer()) & view.cullingMask) || p->particleCount() == 0) continue;
    DrawItem it;
    it.particles = p;
    it.mat = p->material.get();
    // Particles always go in the transparent list, and a lower material queue is raised: 2000
    // becomes 2500.
    it.queue = p->material ? std::max(p->material->renderQueue(), 2500) : Material::kQueueTransparent;
    it.dist = glm::dot(p->transform().position() - view.position, view.forward);
    it.seq = seq++;
    list.transparent.push_back(std::move(it));
  }
  sortDrawList(list);
  return list;
}

void sortDrawList(DrawList& list) {
  std::stable_sort(list.opaque.begin(), list.opaque.end(), [](const DrawItem& a, const DrawItem& b) {
    // The background goes after the rest: the scene in front of it then hides what it
    // covers, and those pixels of the full-screen walls are never shaded.
    bool ba = Material::isBackgroundQueue(a.queue), bb = Material::isBackgroundQueue(b.queue);
    // When just one of the two is background, a comes first exactly if b is the background one.
    if (ba != bb) return bb;
    if (a.queue != b.queue) return a.queue < b.queue;
    if (a.order != b.order) return a.order < b.order;
    return a.dist < b.dist;  // front to back, which spares the fragment work of what is hidden
  });
  // Blending depends on what is already drawn, so at equal queue and order an item at distance 10
  // precedes one at 3. Full ties keep the order they were added in.
  std::stable_sort(list.transparent.begin(), list.transparent.end(), [](const DrawItem& a, const DrawItem& b) {
    if (a.queue != b.queue) return a.queue < b.queue;
    if (a.order != b.order) return a.order < b.order;
    return a.dist > b.dist;  // back to front
  });
}

}  // namespace mw
