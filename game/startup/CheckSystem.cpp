/*
 * Picks the frame rate and the head mesh to suit the device. Waking decides by memory alone; a
 * routine begun in start then reads the frame rate meter once and may still step down to the low
 * mesh, never back up. MobilePermonance is a separate component that just sets a fixed rate of 30.
 */
#include "game/startup/CheckSystem.h"

#include "engine/core/log.h"
#include "engine/core/number_text.h"
#include "engine/core/world.h"
#include "engine/physics/mesh_collider.h"
#include "engine/render/paint_surface.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/ui/text.h"
#include "game/startup/DebugScript.h"
#include "game/startup/ShowFPS.h"
#include "platform/platform.h"

namespace mw {

// The renderer, the collider and the paint surface each hold the mesh, so they are switched
// together; otherwise touches and paint would be worked out on another shape than the one drawn.
// Without a renderer or a mesh nothing changes.
void CheckSystem::giveHeadMesh(const MeshPtr& mesh) {
  SkinnedMeshRenderer* r = Tobrik_mesh.get();
  if (!r || !mesh) return;
  r->sharedMesh = mesh;
  if (auto* c = r->getComponent<MeshCollider>()) c->sharedMesh = mesh;
  if (auto* p = r->getComponent<PaintSurface>()) p->setHitMesh(mesh);
}

void CheckSystem::awake() {
  Platform* p = world().platform();
  // No platform counts as 0 MB, which gives 30 frames a second and the low mesh. With 2000 MB it
  // is 30 with the high mesh, with 4000 MB 60 with the high mesh.
  const int memory = p ? p->deviceMemoryMb() : 0;
  if (ui::Text* t = test.get()) t->setText(std::to_string(memory));
  Time& time = world().time();
  time.targetFrameRate = memory > 3600 ? 60 : 30;
  time.vSyncCount = 0;  // the target governs
  if (memory > 1600) {
    giveHeadMesh(High_poly);
  } else {
    giveHeadMesh(Low_poly);
    Log::write("Low poly model apply because of memory");
  }
}

void CheckSystem::start() { startRoutine(this, DecalatedStart()); }

Routine CheckSystem::DecalatedStart() {
  DebugScript::AddDebugText("Scene Started");
  co_await WaitSeconds{0.5f};
  // The meter measures at start over no frames at all, then every half second: both
  // waits end in the same frame, and the check must come after the meter's measurement
  // whichever of the two routines resumes first.
  while (Sc_ShowFps && Sc_ShowFps->isActiveAndEnabled() && Sc_ShowFps->measurements() == 0) co_await WaitNextFrame{};
  // Fetched after the waits, since either object may have gone in the meantime.
  SkinnedMeshRenderer* head = Tobrik_mesh.get();
  ShowFPS* meter = Sc_ShowFps.get();
  double fps = 0;
  // The meter's figure is read back from its text, and text that is not a number leaves the mesh
  // alone. Exactly 20 already steps down.
  if (head && meter && head->sharedMesh != Low_poly && readNumber(meter->sFPS, fps) && fps <= 20) {
    giveHeadMesh(Low_poly);
    Log::write("Low poly model apply because of FPS");
  }
  DebugScript::AddDebugText("Mesh Attribution");
  co_await WaitSeconds{0.5f};
  DebugScript::AddDebugText("Loading Image start disapearing");
  co_await WaitSeconds{1};
  DebugScript::AddDebugText("Loading Image disapeared");
}

void CheckSystem::describe(Describer& d) {
  d.field("Sc_ShowFps", Sc_ShowFps).field("test", test).field("Tobrik_mesh", Tobrik_mesh);
  d.readOnly("Low_poly", [this] { return Low_poly ? Json(Low_poly->name) : Json(); });
  d.readOnly("High_poly", [this] { return High_poly ? Json(High_poly->name) : Json(); });
  d.readOnly("headMesh", [this] {
    SkinnedMeshRenderer* r = Tobrik_mesh.get();
    return r && r->sharedMesh ? Json(r->sharedMesh->name) : Json();
  });
}

void MobilePermonance::start() {
  Time& time = world().time();
  time.targetFrameRate = 30;
  time.vSyncCount = 0;
}

}  // namespace mw
