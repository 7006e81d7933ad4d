#include "content/character/logic/attach.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/ui/debug_gui.h"
#include "engine/ui/text.h"
#include "game/core/GameManagerScript.h"
#include "game/startup/CheckSystem.h"
#include "game/startup/DebugScript.h"
#include "game/startup/ShowFPS.h"

namespace mw {

void attachDeviceCheck(World& w, CharacterRig& rig, GameManagerScript& hub) {
  GameObject* g = w.createObject("DeviceCheck");
  auto* meter = g->addComponent<ShowFPS>();
  // Room for "60.0 FPS" in the label's size.
  meter->startRect = Vec4(10, 10, 150, 44);
  auto* check = g->addComponent<CheckSystem>();
  check->Sc_ShowFps = meter;
  check->test = componentOn<ui::Text>(w, "MemoryText");
  if (GameObject* head = rig.headMesh.get()) check->Tobrik_mesh = head->getComponent<SkinnedMeshRenderer>();
  check->High_poly = rig.highPoly;
  check->Low_poly = rig.lowPoly;
  hub.Sc_CheckSystem = g;
  if (GameObject* debug = w.findIncludingInactive("DebugText"))
    debug->addComponent<DebugScript>()->B_DebugActive = ui::DebugGui::shown();
}

}  // namespace mw
