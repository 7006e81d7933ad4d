#include "content/character/logic/attach.h"
#include "content/character/shower.h"
#include "engine/anim/animator.h"
#include "engine/render/particle_system.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "game/core/GameManagerScript.h"
#include "game/navigation/MenusAnimationsManager.h"

namespace mw {

namespace {

// The shower handle's state machine: "Blend" tilts it (a full tilt each way at -1 and 1),
// "React" gives it a little shake and hands it back to the tilt.
ControllerPtr buildShowerController() {
  auto ctl = std::make_shared<AnimatorController>();
  ctl->name = "Shower";
  ctl->addFloat("Blend", 0);
  ctl->addTrigger("React");
  AnimatorLayer& l = ctl->addLayer("Base");
  auto tilt = [](const char* name, float deg) {
    auto c = std::make_shared<AnimationClip>(name, true);
    c->euler("", 2, AnimationCurve::linear(0, deg, 1, deg));
    return c;
  };
  auto tree = std::make_shared<BlendTree>();
  tree->parameter = "Blend";
  tree->add(Motion(tilt("TiltLeft", -28)), -1).add(Motion(tilt("Upright", 0)), 0).add(Motion(tilt("TiltRight", 28)), 1);
  l.addState("Tilt", Motion(tree));
  auto shake = std::make_shared<AnimationClip>("React", false);
  shake->euler("", 2, AnimationCurve({{0, 0}, {0.08f, 10}, {0.18f, -8}, {0.28f, 4}, {0.38f, 0}}));
  shake->scale("", 0, AnimationCurve({{0, 1}, {0.1f, 1.12f}, {0.38f, 1}}));
  shake->scale("", 1, AnimationCurve({{0, 1}, {0.1f, 1.12f}, {0.38f, 1}}));
  AnimatorState& s = l.addState("React", Motion(shake));
  AnimatorTransition& back = s.addTransition("Tilt");
  back.hasExitTime = true;
  back.exitTime = 1;
  l.addAnyStateTransition("React").when("React").canTransitionToSelf = true;
  return ctl;
}

}  // namespace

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
    anim->controller = buildShowerController();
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
