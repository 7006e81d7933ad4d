#include "content/character_logic.h"

#include "content/character_rig.h"
#include "content/character_scene.h"
#include "content/eye_look_at.h"
#include "engine/anim/animator.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/core/GameManagerScript.h"
#include "game/face/Bone_controller.h"
#include "game/face/ConstraintController.h"
#include "game/face/ConstraintHandler.h"
#include "game/face/DragSystem.h"
#include "game/face/EyeController.h"
#include "game/face/EyeControllerScript.h"
#include "game/face/NewGrimaceSystem.h"
#include "game/makeup_hair/TexturePainter.h"
#include "game/navigation/MenusAnimationsManager.h"
#include "game/navigation/RateUs.h"
#include "game/sound/SoundManager.h"
#include "game/startup/LoadManager.h"

namespace mw {

namespace {

template <class T>
T* componentOn(World& w, const std::string& name) {
  GameObject* g = w.findIncludingInactive(name);
  return g ? g->getComponent<T>() : nullptr;
}

}  // namespace

namespace {

void attachFaceRig(World& w, CharacterRig& rig, Animator* headAnim) {
  for (ControllerLimits& c : rig.controllers) {
    GameObject* g = c.controller.get();
    if (!g) continue;
    const AxisLimits& L = c.limits;
    if (c.kind == ControllerKind::Bone) {
      auto* b = g->addComponent<Bone_controller>();
      b->bone = c.bone;
      b->offset_obj = c.offsetObj;
      b->rotation = c.rotation;
      b->EyeLid = c.EyeLid;
      b->isNose = c.isNose;
      b->LeftEar = c.LeftEar;
      b->RightEar = c.RightEar;
      b->minX = L.minX, b->maxX = L.maxX, b->minY = L.minY, b->maxY = L.maxY;
      b->minZ = L.minZ, b->maxZ = L.maxZ;
      b->SoundID = c.SoundID;
      b->ControllerID = c.ControllerID;
    } else if (c.kind == ControllerKind::Constraint) {
      auto* k = g->addComponent<ConstraintController>();
      k->Tobrik_anim = headAnim;
      k->MouthMode = c.MouthMode;
      k->minX = L.minX, k->maxX = L.maxX, k->minY = L.minY, k->maxY = L.maxY;
      k->SoundID = c.SoundID;
      if (GameObject* h = c.handle.get()) h->addComponent<ConstraintHandler>()->Controller = g;
    } else if (c.kind == ControllerKind::Eye) {
      auto* e = g->addComponent<EyeController>();
      e->minX = L.minX, e->maxX = L.maxX, e->minY = L.minY, e->maxY = L.maxY;
      e->minZ = L.minZ, e->maxZ = L.maxZ;
      e->EyeLayer = 1u << rig.eyeLayer;
    }
  }
}

// The eyes on "EyeTarget": the look target of the random glance rests at its holder's
// origin, so its limits are offsets from where the eyes look at rest. The hub's look
// target, which the controllers pull toward themselves while dragged, is an object of
// its own, so a drag never pins the glance.
void attachEyes(World& w, CharacterRig& rig, GameManagerScript& hub, GameObject& eye) {
  Transform& t = eye.transform();
  GameObject* holder = w.createObject("EyeTargetParent", t.parent() ? t.parent()->gameObject() : nullptr);
  holder->transform().setLocalPosition(t.localPosition());
  t.setParent(&holder->transform(), false);
  t.setLocalPosition(Vec3(0));
  GameObject* look = w.createObject("LookTarget", holder->transform().parent()->gameObject());
  look->transform().setLocalPosition(holder->transform().localPosition());
  hub.LookTarget = look;

  auto* e = eye.addComponent<EyeControllerScript>();
  e->Sc_Manager = &hub;
  auto lid = [&](const char* name) -> ObjRef {
    const ControllerLimits* c = rig.find(name);
    return c ? c->controller : ObjRef();
  };
  e->L_eye_bot = lid("EyeLid_L_bot_Controller");
  e->L_eye_top = lid("EyeLid_L_top_Controller");
  e->R_eye_bot = lid("EyeLid_R_bot_Controller");
  e->R_eye_top = lid("EyeLid_R_top_Controller");
  const AxisLimits& L = rig.eyeTargetLimits;
  e->minX = L.minX, e->maxX = L.maxX, e->minY = L.minY, e->maxY = L.maxY, e->minZ = L.minZ, e->maxZ = L.maxZ;
  e->top_Y = rig.top_Y;
  e->bot_Y = rig.bot_Y;
  e->HandlesLayer = 1u << rig.pupilLayer;
  e->EyeLayer = 1u << rig.eyeLayer;
  for (GameObject* g : w.allObjects())
    if (auto* look = g->getComponent<EyeLookAt>()) {
      look->dragTarget = hub.LookTarget;
      look->drag = hub.getComponent<DragSystem>();
    }
}

// Until the workshop choreography lands, each workshop shows its own panel and the
// grimace workshop opens the face to touch; these are scene listeners like any other.
void addWorkshopListeners(World& w, MenusAnimationsManager& nav, GameManagerScript& hub) {
  struct Panel { Event* open; Event* close; const char* name; };
  Panel panels[] = {{&nav.OpenMakeup, &nav.CloseMakeup, "MakeupPanel"},
                    {&nav.OpenGrimace, &nav.CloseGrimace, "GrimacePanel"},
                    {&nav.OpenHair, &nav.CloseHair, "HairPanel"},
                    {&nav.OpenPose, &nav.ClosePose, "NewPosePanel"}};
  for (Panel& p : panels) {
    ObjRef panel = w.findIncludingInactive(p.name);
    std::string n = p.name;
    p.open->add(
        [panel] {
          if (!panel) return;
          panel->setActive(true);
          for (Transform* t : panel->transform().children()) t->gameObject()->setActive(true);
        },
        n + ".SetActive(true)");
    p.close->add([panel] { if (panel) panel->setActive(false); }, n + ".SetActive(false)");
  }
  // The workshop ambience follows the room ("Room": 1 makeup, 1.3 as the scene starts,
  // 2 grimace, 3 hair, 4 pose), in the order each workshop's opening uses.
  Ref<MenusAnimationsManager> navRef = &nav;
  auto room = [](float v) {
    return [v] {
      if (SoundManager* s = SoundManager::instance.get()) {
        s->StartAmbiance();
        s->InstantAmbianceParameter(v);
      }
    };
  };
  nav.OpenMakeup.add(
      [navRef] {
        SoundManager* s = SoundManager::instance.get();
        if (!s || !navRef) return;
        s->InstantAmbianceParameter(navRef->isInitialising() ? 1.3f : 1.0f);
        s->StartAmbiance();
      },
      "SoundManager.InstantAmbianceParameter(1)+StartAmbiance");
  nav.OpenGrimace.add(room(2), "SoundManager.StartAmbiance+InstantAmbianceParameter(2)");
  nav.OpenHair.add(room(3), "SoundManager.StartAmbiance+InstantAmbianceParameter(3)");
  nav.OpenPose.add(room(4), "SoundManager.StartAmbiance+InstantAmbianceParameter(4)");
  Ref<GameManagerScript> h = &hub;
  nav.OpenGrimace.add([h] { if (h) h->SetCanModify(true); }, "GameManagerScript.SetCanModify(true)");
  nav.CloseGrimace.add([h] { if (h) h->SetCanModify(false); }, "GameManagerScript.SetCanModify(false)");
}

}  // namespace

void attachCharacterLogic(World& w, CharacterRig& rig) {
  GameObject* camObj = w.findIncludingInactive("Main Camera");
  if (!camObj) return;
  Animator* headAnim = rig.character ? rig.character->getComponent<Animator>() : nullptr;

  auto* hub = camObj->addComponent<GameManagerScript>();
  auto* nav = camObj->addComponent<MenusAnimationsManager>();
  auto* drag = camObj->addComponent<DragSystem>();
  camObj->addComponent<TexturePainter>()->PaintLayer = 1u << rig.paintLayer;

  // hub: what the scene sets
  hub->CharacterID = rig.CharacterID;
  hub->Tobrik_anim = headAnim;
  hub->UI = w.findIncludingInactive("UI");
  if (GameObject* uc = w.findIncludingInactive("UICamera")) hub->UICamera = uc->getComponent<Camera>();
  hub->PoseBtn = w.findIncludingInactive("PoseBtn");
  for (auto [field, name] : {std::pair<ObjRef*, const char*>{&hub->MainMenuPanel, "MainMenuPanel"},
                             {&hub->NewPosePanel, "NewPosePanel"}, {&hub->HairPanel, "HairPanel"},
                             {&hub->BackgroundPanel, "BackgroundPanel"}, {&hub->SavePanel, "SavePanel"},
                             {&hub->EditScreenshotPanel, "EditScreenshotPanel"}, {&hub->ShareBtn, "ShareBtn"},
                             {&hub->CancelBtn, "CancelBtn"}, {&hub->TextOnScreenshot, "TextOnScreenshot"},
                             {&hub->EditTextBtn, "EditTextBtn"}, {&hub->DeleteZone, "DeleteZone"},
                             {&hub->ChangeCharacterButton, "ChangeCharacterButton"},
                             {&hub->ScreenshotImg, "ScreenshotImg"}})
    *field = w.findIncludingInactive(name);

  // the mouth system, the eyes, the rate-us panel and the loader (their seams for now)
  if (GameObject* mouth = rig.mouthCollider.get()) {
    auto* m = mouth->addComponent<NewGrimaceSystem>();
    m->Sc_GameManager = hub;
    m->Lm_Mouth = 1u << rig.mouthLayer;
    m->Trs_Collider = mouth;
    hub->Sc_MouthSystem = m;
    hub->Sc_NewGrimaceSystem = m;
  }
  if (GameObject* eye = rig.eyeTarget.get()) attachEyes(w, rig, *hub, *eye);
  if (GameObject* rate = w.findIncludingInactive("RateUsPanel")) hub->Sc_RateUs = rate->addComponent<RateUs>();
  if (GameObject* loading = w.findIncludingInactive("LoadingOverlay"))
    hub->Sc_LoadManager = loading->addComponent<LoadManager>();
  if (auto* change = componentOn<ui::Button>(w, "ChangeCharacterButton")) {
    Ref<GameManagerScript> h = hub;
    change->onClick.add([h] { if (h) h->ChangeCharacter(); }, "GameManagerScript.ChangeCharacter");
  }

  // drag system
  drag->Sc_GameManager = hub;
  drag->HandlesLayer = 1u << rig.handlesLayer;

  // workshop carousel
  nav->Sc_GameManager = hub;
  nav->List_F_Destinations = rig.workshopDestinations;
  nav->T_Background3D = rig.background3D;
  nav->PaintLayer = 1u << rig.paintLayer;
  nav->AnimationTime = 0.5f;
  nav->ScreenPercentageNeeded = 0.2f;
  nav->C_ActivatedSMColor = Color(1, 1, 1, 1);
  nav->C_DesactivatedSMColor = Color(1, 1, 1, 0.55f);
  nav->G_SMParent = w.findIncludingInactive("ScreenMarkers");
  for (int i = 0; i < 4; ++i) {
    GameObject* m = w.findIncludingInactive("ScreenMarker_" + std::to_string(i));
    nav->List_Im_ScreenMarkers.push_back(m ? m->getComponent<ui::Image>() : nullptr);
    // the markers' first look belongs to the scene: makeup is where a scene begins
    if (m) {
      if (auto* img = m->getComponent<ui::Image>()) img->color = i == 0 ? nav->C_ActivatedSMColor : nav->C_DesactivatedSMColor;
      m->transform().setLocalScale(Vec3(i == 0 ? 1.0f : 0.5f));
    }
    // a marker is also a shortcut to its workshop
    if (m)
      if (auto* b = m->getComponent<ui::Button>()) {
        Ref<MenusAnimationsManager> n = nav;
        b->onClick.add([n, i] { if (n) n->GoToWorkShop(i); }, "MenusAnimationsManager.GoToWorkShop(" + std::to_string(i) + ")");
      }
  }
  if (auto* auth = componentOn<ui::RectTransform>(w, "AutorizationPanel")) nav->autorizationVerificationPanel = auth;
  nav->hideButtonPictureCamera = componentOn<ui::Button>(w, "CameraBtn");
  Ref<MenusAnimationsManager> n = nav;
  if (auto* prev = componentOn<ui::Button>(w, "PreviousWorkShopButton")) {
    nav->PreviousWorkShopButton = prev;
    prev->onClick.add([n] { if (n) n->PreviousWorkshop(); }, "MenusAnimationsManager.PreviousWorkshop");
  }
  if (auto* next = componentOn<ui::Button>(w, "NextWorkShopButton")) {
    nav->NextWorkShopButton = next;
    next->onClick.add([n] { if (n) n->NextWorkshop(); }, "MenusAnimationsManager.NextWorkshop");
  }
  addWorkshopListeners(w, *nav, *hub);

  attachFaceRig(w, rig, headAnim);
}

void registerCharacterLogic() {
  static bool done = false;
  if (done) return;
  done = true;
  addCharacterSceneStep(attachCharacterLogic);
}

}  // namespace mw
