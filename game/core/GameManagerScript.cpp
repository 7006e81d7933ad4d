#include "game/core/GameManagerScript.h"

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/routine.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "game/core/CameraSystem.h"
#include "game/face/DragSystem.h"
#include "game/face/EyeControllerScript.h"
#include "game/face/NewGrimaceSystem.h"
#include "game/makeup_hair/HairSystemScript.h"
#include "game/makeup_hair/TexturePainter.h"
#include "game/navigation/MenusAnimationsManager.h"
#include "game/navigation/RateUs.h"
#include "game/sound/SoundManager.h"
#include "game/startup/LoadManager.h"

namespace mw {

GameManagerScript* findHub(World& w) {
  if (GameObject* cam = w.findWithTag("MainCamera"))
    if (auto* h = cam->getComponent<GameManagerScript>()) return h;
  return w.findComponent<GameManagerScript>();
}

namespace {
Routine makeUpRoutine(GameManagerScript* self) {
  self->Reset();
  co_await WaitSeconds{0.4f};
}
}  // namespace

void GameManagerScript::start() {
  World& w = world();
  PainterManager = getComponent<TexturePainter>();
  Sc_AnimationManager = getComponent<MenusAnimationsManager>();
  Sc_DragSystem = getComponent<DragSystem>();
  if (GameObject* eye = w.find("EyeTarget")) Sc_EyeController = eye->getComponent<EyeControllerScript>();

  // The look-ups are not checked: a scene must hold each named object once, active.
  EyebrowController_base = w.find("EyebrowController");
  MouthController_base = w.find("MouthController");
  SmileController_base = w.find("SmileController");
  GrinController_base = w.find("GrinController");
  ZigzagController_base = w.find("ZigzagController");
  NoseController = w.find("NoseController");
  L_EyeLid_Top = w.find("EyeLid_L_top_Controller");
  L_EyeLid_Bot = w.find("EyeLid_L_bot_Controller");
  L_Eye = w.find("L_Eye_Controller");
  R_EyeLid_Top = w.find("EyeLid_R_top_Controller");
  R_EyeLid_Bot = w.find("EyeLid_R_bot_Controller");
  R_Eye = w.find("R_Eye_Controller");
  L_Ear = w.find("L_EarController");
  R_Ear = w.find("R_EarController");

  if (DragSystem* ds = Sc_DragSystem.get()) {
    ds->MouthHandle = w.find("MouthHandle");
    ds->SmileHandle = w.find("SmileHandle");
    ds->GrinHandle = w.find("GrinHandle");
    ds->ZigzagHandle = w.find("ZigzagHandle");
    ds->Mouth = w.find("MouthHandleParent");
    ds->Smile = w.find("SmileHandleParent");
    ds->Grin = w.find("GrinHandleParent");
    ds->Zigzag = w.find("ZigzagHandleParent");
    // Only the plain mouth handle is live when the scene begins.
    if (ds->Smile) ds->Smile->setActive(false);
    if (ds->Grin) ds->Grin->setActive(false);
    if (ds->Zigzag) ds->Zigzag->setActive(false);
  }
}

std::vector<GameObject*> GameManagerScript::faceRig() const {
  return {EyebrowController_base.get(), MouthController_base.get(), SmileController_base.get(),
          GrinController_base.get(),    ZigzagController_base.get(), NoseController.get(),
          L_EyeLid_Top.get(),           L_EyeLid_Bot.get(),          L_Eye.get(),
          R_EyeLid_Top.get(),           R_EyeLid_Bot.get(),          R_Eye.get(),
          L_Ear.get(),                  R_Ear.get()};
}

void GameManagerScript::SetCanModify(bool state) {
  canModify = state;
  if (ShowHandles) ShowHandles = false;
}

void GameManagerScript::InverShowHandles() { ShowHandles = !ShowHandles; }

void GameManagerScript::ChangeCharacter() {
  Log::write("change character");
  if (Sc_MouthSystem) Sc_MouthSystem->IsARKitTest = false;
  if (Sc_LoadManager) startRoutine(this, Sc_LoadManager->LoadLevelAsynchronously("CharacterSelection"));
  if (SoundManager::instance) {
    SoundManager::instance->StopAllSounds();
    SoundManager::instance->BasicButtonPlay();
  }
}

void GameManagerScript::GoMakeUp() { startRoutine(this, makeUpRoutine(this)); }

void GameManagerScript::Reset() {}

void GameManagerScript::SaveGrimace() {
  if (Sc_EyeController) Sc_EyeController->SaveEyepos();
}

void GameManagerScript::StopReseting() {
  isResetting = false;
  if (Sc_DragSystem) Sc_DragSystem->AllEnabled = false;
}

void GameManagerScript::describe(Describer& d) {
  d.field("CharacterID", CharacterID).field("Tobrik_anim", Tobrik_anim);
  d.field("PainterManager", PainterManager).field("CameraSystemManager", CameraSystemManager);
  d.field("BrushManager", BrushManager).field("Sc_AnimationManager", Sc_AnimationManager);
  d.field("Sc_DragSystem", Sc_DragSystem).field("Sc_EyeController", Sc_EyeController);
  d.field("Sc_HairSystem", Sc_HairSystem).field("Sc_BackgroundScript", Sc_BackgroundScript);
  d.field("Sc_BackgroundCamera", Sc_BackgroundCamera).field("Sc_StickerScript", Sc_StickerScript);
  d.field("Sc_CheckSystem", Sc_CheckSystem).field("Sc_LoadManager", Sc_LoadManager);
  d.field("Sc_MouthSystem", Sc_MouthSystem).field("Sc_NewGrimaceSystem", Sc_NewGrimaceSystem);
  d.field("Sc_RateUs", Sc_RateUs).field("UI", UI).field("UICamera", UICamera);
  d.field("PoseBtn", PoseBtn).field("MainMenuPanel", MainMenuPanel).field("NewPosePanel", NewPosePanel);
  d.field("HairPanel", HairPanel).field("BackgroundPanel", BackgroundPanel).field("SavePanel", SavePanel);
  d.field("EditScreenshotPanel", EditScreenshotPanel).field("RotationCursor", RotationCursor);
  d.field("ShareBtn", ShareBtn).field("CancelBtn", CancelBtn).field("TextOnScreenshot", TextOnScreenshot);
  d.field("EditTextBtn", EditTextBtn).field("DeleteZone", DeleteZone);
  d.field("G_ShareDisapearParent", G_ShareDisapearParent).field("ChangeCharacterButton", ChangeCharacterButton);
  d.field("ShareOn", ShareOn);
  d.field("EyebrowController_base", EyebrowController_base).field("MouthController_base", MouthController_base);
  d.field("SmileController_base", SmileController_base).field("GrinController_base", GrinController_base);
  d.field("ZigzagController_base", ZigzagController_base).field("NoseController", NoseController);
  d.field("L_EyeLid_Top", L_EyeLid_Top).field("L_EyeLid_Bot", L_EyeLid_Bot).field("L_Eye", L_Eye);
  d.field("R_EyeLid_Top", R_EyeLid_Top).field("R_EyeLid_Bot", R_EyeLid_Bot).field("R_Eye", R_Eye);
  d.field("L_Ear", L_Ear).field("R_Ear", R_Ear).field("time", time);
  d.field("Model", Model).field("percent_text", percent_text).field("ScoreGems_text", ScoreGems_text);
  d.field("isResetting", isResetting).field("canModify", canModify).field("message", message);
  d.field("ScreenshotImg", ScreenshotImg);
  d.field("EyeBrow_v3", EyeBrow_v3).field("MouthController_v3", MouthController_v3);
  d.field("SmileController_v3", SmileController_v3).field("GrinController_v3", GrinController_v3);
  d.field("ZigZagController_v3", ZigZagController_v3).field("NoseController_v3", NoseController_v3);
  d.field("L_EyeLid_Top_v3", L_EyeLid_Top_v3).field("R_EyeLid_Top_v3", R_EyeLid_Top_v3);
  d.field("L_EyeLid_Bot_v3", L_EyeLid_Bot_v3).field("R_EyeLid_Bot_v3", R_EyeLid_Bot_v3);
  d.field("L_Eye_v3", L_Eye_v3).field("R_Eye_v3", R_Eye_v3).field("L_Ear_v3", L_Ear_v3);
  d.field("R_Ear_v3", R_Ear_v3).field("f", f).field("LookTarget", LookTarget);
  d.field("ShowHandles", ShowHandles).field("dazzled", dazzled).field("id", id);
  d.field("pose_id", pose_id).field("camUIManager", camUIManager);
  d.op("SetCanModify", this, &GameManagerScript::SetCanModify);
  d.op("InverShowHandles", this, &GameManagerScript::InverShowHandles);
  d.op("ChangeCharacter", this, &GameManagerScript::ChangeCharacter);
  d.op("GoMakeUp", this, &GameManagerScript::GoMakeUp);
  d.op("Reset", this, &GameManagerScript::Reset);
  d.op("SaveGrimace", this, &GameManagerScript::SaveGrimace);
  d.op("StopReseting", this, &GameManagerScript::StopReseting);
}

}  // namespace mw
