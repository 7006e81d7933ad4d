#include "content/character/logic/attach.h"
#include "content/character/shower.h"
#include "content/character/ui/panels.h"
#include "engine/anim/animator.h"
#include "engine/render/particle_system.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "game/core/GameManagerScript.h"
#include "game/navigation/MenusAnimationsManager.h"

namespace mw {

void attachLampAndShower(World& w, CharacterRig& rig, MenusAnimationsManager& nav, GameManagerScript& hub) {
  Ref<MenusAnimationsManager> n = &nav;
  // the lamp: on shows the lit lamp over the button, the lit lamp switches off
  nav.LightMaterial = rig.lightMaterial;
  auto* lampOn = componentOn<ui::Button>(w, "Makeup_Lamp");
  auto* lampOff = componentOn<ui::Button>(w, "CloseLampButton");
  // (leaving makeup with the light on presses the off control: the choreography does it)
  if (lampOn && lampOff) {
    ObjRef off = lampOff->gameObject();
    lampOn->onClick.add([n] { if (n) n->LightUp(); }, "MenusAnimationsManager.LightUp");
    lampOn->onClick.add([off] { if (off) off->setActive(true); }, "CloseLampButton.SetActive(true)");
    lampOff->onClick.add([n] { if (n) n->LightDown(); }, "MenusAnimationsManager.LightDown");
    lampOff->onClick.add([off] { if (off) off->setActive(false); }, "CloseLampButton.SetActive(false)");
  }

  // the shower: the handle, its grab point and state machine, the water and the spheres
  GameObject* handle = w.findIncludingInactive("Hair_Shower");
  if (handle) {
    nav.RT_Hair_Shower = handle->getComponent<ui::RectTransform>();
    auto* anim = handle->addComponent<Animator>();
    anim->controller = swingController("Shower", 28);
    nav.Animator_Hair_Shower = anim;
  }
  nav.T_ShowerReference = w.findIncludingInactive("ShowerReference");
  nav.List_Ps_ShowerFxs.clear();
  nav.List_I_MaxParticleNumber.clear();
  struct Fx { const char* name; int rate; };
  for (Fx fx : {Fx{"ShowerFx", 200}, Fx{"ShowerMist", 420}, Fx{"ShowerGlint", 30}})
    if (auto* ps = componentOn<ParticleSystem>(w, fx.name)) {
      nav.List_Ps_ShowerFxs.push_back(ps);
      nav.List_I_MaxParticleNumber.push_back(fx.rate);
    }
  nav.Prefab_WashSphere = rig.washSphereTemplate;
  nav.T_ActualWashSphere = rig.washSphereSpawn;
  nav.T_WashSphereContainer = rig.washSphereContainer;
  nav.F_ShowerForce = 380;
  nav.ShowerMinHeight = 0.42f;
  nav.ShowerMaxHeight = 0.82f;
  if (auto* nozzle = componentOn<ShowerNozzle>(w, "Shower")) {
    nozzle->Handle = nav.RT_Hair_Shower;
    nozzle->GrabPoint = nav.T_ShowerReference;
    nozzle->InterfaceCamera = hub.UICamera;
  }
}

}  // namespace mw
