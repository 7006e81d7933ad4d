#include <algorithm>
#include <cmath>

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
  // Room for "60.0 FPS" in the label's size, at the right edge two thirds down the
  // screen: clear of every workshop's buttons, which a finger on the meter could not press.
  const float sw = float(w.screenWidth()), sh = float(w.screenHeight());
  meter->startRect = Vec4(std::max(0.0f, sw - 160), std::round(sh * 0.68f), 150, 44);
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
