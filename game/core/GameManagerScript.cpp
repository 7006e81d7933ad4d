/*
 * Moves the fourteen controllers that shape a character's face, and builds on them the saved
 * grimace, the return to rest, random poses and the scored challenge. faceRig fixes the controller
 * order that saved keys, loaded poses and challenge targets share. Reset and SetRandomPose raise
 * isResetting and the drag system's AllEnabled, then start tweens from a routine; the end of the
 * nose's tween calls StopReseting, which lowers both. A challenge throws a random pose, records it
 * as the target, photographs it and resets the face, and CheckMatch later measures the player's
 * face against it. The controller references are filled in start.
 */
#include "game/core/GameManagerScript.h"

#include <cmath>
#include <utility>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/core/random.h"
#include "engine/core/routine.h"
#include "engine/core/tween.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/CameraSystem.h"
#include "game/core/UndoHistory.h"
#include "game/face/Bone_controller.h"
#include "game/face/ConstraintController.h"
#include "game/face/DragSystem.h"
#include "game/face/EyeController.h"
#include "game/face/EyeControllerScript.h"
#include "game/face/NewGrimaceSystem.h"
#include "game/makeup_hair/HairSystemScript.h"
#include "game/makeup_hair/TexturePainter.h"
#include "game/navigation/MenusAnimationsManager.h"
#include "game/navigation/RateUs.h"
#include "game/sound/SoundManager.h"
#include "game/startup/LoadManager.h"
#include "platform/rgb_picture.h"

namespace mw {

// The script on the object tagged MainCamera wins; the search through the whole world is used when
// there is no such object or it does not carry the script.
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

// The painter, menu and drag components are taken from this same object, while the face
// controllers are found by name, so renaming an object in a scene breaks its link here.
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

  // The handles and their parents are all looked up before three of the parents are switched off,
  // because the look-ups need active objects.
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

// The order is a contract: kSnapshotStems, the lid indices in SaveGrimace, the lists given to
// setFace, SetChallengePos and challengeTargets all count on it. A controller that was not found
// stays in the list as null, so the later indices do not shift and callers must test each entry.
std::vector<GameObject*> GameManagerScript::faceRig() const {
  return {EyebrowController_base.get(), MouthController_base.get(), SmileController_base.get(),
          GrinController_base.get(),    ZigzagController_base.get(), NoseController.get(),
          L_EyeLid_Top.get(),           L_EyeLid_Bot.get(),          L_Eye.get(),
          R_EyeLid_Top.get(),           R_EyeLid_Bot.get(),          R_Eye.get(),
          L_Ear.get(),                  R_Ear.get()};
}

// Handles are switched off whether modifying is being allowed or forbidden, so they show again
// only after a separate request.
void GameManagerScript::SetCanModify(bool state) {
  canModify = state;
  if (ShowHandles) ShowHandles = false;
}

void GameManagerScript::InverShowHandles() { ShowHandles = !ShowHandles; }

void GameManagerScript::ChangeCharacter() {
  Log::write("change character");
  if (Sc_MouthSystem) Sc_MouthSystem->IsARKitTest = false;
  // The load runs as a routine of this object. Without a load manager no scene change starts, yet
  // the sounds below are still handled.
  if (Sc_LoadManager) startRoutine(this, Sc_LoadManager->LoadLevelAsynchronously("CharacterSelection"));
  if (SoundManager::instance) {
    // Stopping comes before the button sound, or the click would be cut off with the rest.
    SoundManager::instance->StopAllSounds();
    SoundManager::instance->BasicButtonPlay();
  }
}

void GameManagerScript::GoMakeUp() { startRoutine(this, makeUpRoutine(this)); }

// Row i names the stored x and y of faceRig's entry i. These are keys of saved data: changing a
// stem or moving a row makes earlier saves unreadable or puts them on the wrong controller.
const char* const GameManagerScript::kSnapshotStems[14][2] = {
    {"EyebrowController_base_X", "EyebrowController_base_Y"},
    {"MouthController_base_X", "MouthController_base_Y"},
    {"SmileController_base_X", "SmileController_base_Y"},
    {"GrinController_base_X", "GrinController_base_Y"},
    {"ZigzagController_base_X", "ZigzagController_base_Y"},
    {"NoseController_X", "NoseController_Y"},
    {"L_EyeLid_Top_X", "L_EyeLid_Top_Y"},
    {"L_EyeLid_Bot_X", "L_EyeLid_Bot_Y"},
    {"L_Eye_X", "L_Eye_Y"},
    {"R_EyeLid_Top_X", "R_EyeLid_Top_Y"},
    {"R_EyeLid_Bot_X", "R_EyeLid_Bot_Y"},
    {"R_Eye_X", "R_Eye_Y"},
    {"L_Ear_X", "L_Ear_Y"},
    {"R_Ear_X", "R_Ear_Y"},
};

std::string GameManagerScript::snapshotKey(int controller, int axis, int slot) {
  return std::string(kSnapshotStems[controller][axis]) + std::to_string(slot);
}

namespace {
// This must stay well below the 2.5 seconds SetupChallenge waits before its picture, or the target
// would be photographed while still moving.
constexpr float kFaceTweenTime = 0.35f;
constexpr float kFaceTweenAmplitude = 0.9f;
}  // namespace

// The controller must not be null; callers test it first. The tween is returned by reference so
// that a caller can attach a completion callback. The elastic ease swings past the goal before
// settling, so positions read during the move are not the final ones.
Tween& GameManagerScript::faceTween(GameObject* controller, Vec3 to) {
  return world().sys<TweenSystem>().moveLocal(controller, to, kFaceTweenTime).setEaseOutElastic(kFaceTweenAmplitude);
}

// Stores the face in the kLastGrimace slot, where LoadPose can read it back. Once any pose has
// been loaded, a face at rest is saved like any other.
void GameManagerScript::SaveGrimace() {
  // The grimace workshop's close event at the scene's start would store the rest face
  // over the last grimace before it was ever loaded.
  if (!poseLoaded_ && faceAtRest()) return;
  Prefs& store = Prefs::instance();
  std::vector<GameObject*> rig = faceRig();
  // Starting from zeros means a controller that is missing from the scene is stored as being at
  // rest.
  std::vector<Vec3> at(rig.size(), Vec3(0));
  for (size_t i = 0; i < rig.size(); ++i)
    if (rig[i]) at[i] = rig[i]->transform().localPosition();
  // Shut lids are no grimace: while the eyes are held shut the lids' open positions stand
  // for them, so the face comes back with open eyes.
  if (EyeControllerScript* eyes = Sc_EyeController.get(); eyes && eyes->EyesClosed) {
    EyeControllerScript::OpenLids open = eyes->savedOpenLids();
    // Entries 6 and 7 are the left top and bottom lids in faceRig's order, 9 and 10 the right
    // ones; 8 between them is the left eye and keeps its real position.
    at[6] = open.leftTop;
    at[7] = open.leftBottom;
    at[9] = open.rightTop;
    at[10] = open.rightBottom;
  }
  for (size_t i = 0; i < rig.size(); ++i) {
    // Only x and y are kept; LoadPose puts z back as 0.
    store.setFloat(snapshotKey(int(i), 0, kLastGrimace), at[i].x);
    store.setFloat(snapshotKey(int(i), 1, kLastGrimace), at[i].y);
  }
  if (Sc_EyeController) Sc_EyeController->SaveEyepos();
}

// Reads one slot's fourteen positions and applies them at once, without tweens. Setting
// poseLoaded_ also lifts SaveGrimace's guard against storing a rest face.
void GameManagerScript::LoadPose(int pose_index) {
  poseLoaded_ = true;
  const Prefs& store = Prefs::instance();
  std::vector<Vec3> at(14);
  for (size_t i = 0; i < at.size(); ++i)
    at[i] = Vec3(store.getFloat(snapshotKey(int(i), 0, pose_index)), store.getFloat(snapshotKey(int(i), 1, pose_index)), 0);
  setFace(at);
}

// Expects positions in faceRig's order. A shorter list leaves the remaining controllers where they
// are, and missing controllers are skipped. The mouth position is saved after the move so that the
// new one is remembered.
void GameManagerScript::setFace(const std::vector<Vec3>& at) {
  std::vector<GameObject*> rig = faceRig();
  for (size_t i = 0; i < rig.size() && i < at.size(); ++i)
    if (rig[i]) rig[i]->transform().setLocalPosition(at[i]);
  if (Sc_NewGrimaceSystem) Sc_NewGrimaceSystem->SaveMouthPos();
  startRoutine(this, RefreshMouth());
}

// Holds AllEnabled up for a tenth of a second with every mouth enabled, then lowers it. The drag
// system is tested again after the wait because the reference may have emptied meanwhile.
Routine GameManagerScript::RefreshMouth() {
  if (Sc_DragSystem) {
    Sc_DragSystem->AllEnabled = true;
    Sc_DragSystem->EnableAllMouth();
  }
  co_await WaitSeconds{0.1f};
  if (Sc_DragSystem) Sc_DragSystem->AllEnabled = false;
}

// Only starts the return to rest: the face is still moving when this comes back. isResetting and
// AllEnabled stay up until StopReseting runs.
void GameManagerScript::Reset() {
  isResetting = true;
  if (Sc_DragSystem) {
    Sc_DragSystem->AllEnabled = true;
    Sc_DragSystem->EnableAllMouth();
  }
  startRoutine(this, DoReset());
}

// The comparison is exact, so the smallest offset on any controller counts as a grimace. Missing
// controllers are ignored.
bool GameManagerScript::faceAtRest() const {
  for (GameObject* g : faceRig())
    if (g && g->transform().localPosition() != Vec3(0)) return false;
  return true;
}

Routine GameManagerScript::DoReset() {
  // A face at rest has nothing to keep: saving it would wipe the last grimace (the
  // makeup workshop resets the face as every scene starts, and on every return).
  if (!faceAtRest()) SaveGrimace();
  for (ObjRef* c : {&EyebrowController_base, &MouthController_base, &SmileController_base, &GrinController_base,
                    &ZigzagController_base})
    if (*c) faceTween(c->get(), Vec3(0));
  // All the tweens last equally long, so the nose's end stands for the end of the whole reset.
  if (NoseController) faceTween(NoseController.get(), Vec3(0)).setOnComplete([this] { StopReseting(); });
  int workshop = Sc_AnimationManager ? Sc_AnimationManager->ActualWorkshop : 0;
  // In workshop 1 the lids get no tween here. Without an animation manager the workshop counts as
  // 0, so the lids are tweened and ResetEyepos is not called.
  if (workshop != 1)
    for (ObjRef* c : {&L_EyeLid_Top, &L_EyeLid_Bot, &R_EyeLid_Top, &R_EyeLid_Bot})
      if (*c) faceTween(c->get(), Vec3(0));
  if (workshop != 0 && Sc_EyeController) Sc_EyeController->ResetEyepos();
  for (ObjRef* c : {&L_Eye, &R_Eye, &L_Ear, &R_Ear})
    if (*c) faceTween(c->get(), Vec3(0));
  // The routine ends with the frame while the tweens run on; the finish is signalled by the nose's
  // callback, not by this routine.
  co_await WaitEndOfFrame{};
}

// Does nothing while face tracking drives the mouth. Otherwise the undo step is taken before
// anything moves, so that it holds the face as it was.
void GameManagerScript::SetRandomPose() {
  if (Sc_MouthSystem && Sc_MouthSystem->IsARKitTest) return;
  // The child's own throws can be taken back; a challenge's is no step of theirs.
  if (!challengePose_)
    if (UndoHistory* undo = findUndo(world())) undo->RememberFace();
  // Raised for a throw as well as for a reset, which is what lets StopResetTweens halt either one.
  isResetting = true;
  if (Sc_DragSystem) {
    Sc_DragSystem->AllEnabled = true;
    Sc_DragSystem->EnableAllMouth();
  }
  startRoutine(this, DoRandomPose());
}

Routine GameManagerScript::DoRandomPose() {
  // Only the grimace a challenge throws is its target: the cord's and the die's would
  // leave the target picture showing another face.
  const bool isTarget = std::exchange(challengePose_, false);
  auto tween = [this](ObjRef& c, Vec3 to) -> Tween* { return c ? &faceTween(c.get(), to) : nullptr; };
  // These hold the heights the top lids are heading for, not where they are now: the eyes' goals
  // are drawn below while the lids are still moving. The start value matches the first branch.
  float topL = -0.05f, topR = -0.05f;
  // An even chance decides which part is expressive: either the brows are thrown and the top lids
  // stay nearly at rest, or the lids are thrown and the brows go to rest.
  if (Random::range(0.f, 1.f) > 0.5f) {
    tween(EyebrowController_base, RandomV3(EyebrowController_base.get()));
    tween(L_EyeLid_Top, Vec3(0, -0.05f, 0));
    tween(R_EyeLid_Top, Vec3(0, -0.05f, 0));
  } else {
    Vec3 l = RandomV3(L_EyeLid_Top.get());
    tween(L_EyeLid_Top, l);
    Vec3 r = RandomV3(R_EyeLid_Top.get());
    tween(R_EyeLid_Top, r);
    tween(EyebrowController_base, Vec3(0));
    topL = l.y;
    topR = r.y;
  }
  for (ObjRef* c : {&MouthController_base, &SmileController_base, &GrinController_base, &ZigzagController_base})
    tween(*c, RandomV3(c->get()));
  if (Tween* nose = tween(NoseController, RandomV3(NoseController.get())))
    nose->setOnComplete([this] { StopReseting(); });
  // The lower lids are drawn before the eyes because their heights set the bottom of the eyes'
  // range.
  Vec3 botL = RandomV3(L_EyeLid_Bot.get());
  tween(L_EyeLid_Bot, botL);
  Vec3 botR = RandomV3(R_EyeLid_Bot.get());
  tween(R_EyeLid_Bot, botR);
  tween(L_Ear, RandomV3(L_Ear.get()));
  if (Tween* ear = tween(R_Ear, RandomV3(R_Ear.get())))
    ear->setOnComplete([this, isTarget] {
      // The targets are read from the controllers' live positions, so they are recorded when this
      // tween ends and not when the goals are drawn.
      if (isTarget) SetChallengePos();
      if (Sc_EyeController) Sc_EyeController->SaveEyepos();
      if (Sc_NewGrimaceSystem) Sc_NewGrimaceSystem->SaveMouthPos();
    });
  // Both eyes carry an EyeController in every scene; an eye without one keeps still.
  if (EyeController* e = L_Eye ? L_Eye->getComponent<EyeController>() : nullptr)
    tween(L_Eye, RandomV3LimitedEye(e, true, topL, botL.y));
  if (EyeController* e = R_Eye ? R_Eye->getComponent<EyeController>() : nullptr)
    tween(R_Eye, RandomV3LimitedEye(e, false, topR, botR.y));
  co_await WaitEndOfFrame{};
}

// Draws a point a little inside the limits of the first limit component found, in the order tested
// here. For limits of -1 and 1, a ConstraintController gives -0.9 to 0.9 on both axes, a
// Bone_controller -0.8 to 0.8 across and -0.95 to 0.95 in height. A null controller, or one with
// none of the three components, gets the rest position.
Vec3 GameManagerScript::RandomV3(GameObject* controller) {
  if (!controller) return Vec3(0);
  float x = 0, y = 0, ylo = 0, yhi = 0;
  if (auto* c = controller->getComponent<ConstraintController>()) {
    x = Random::range(0.9f * c->minX, 0.9f * c->maxX);
    ylo = 0.9f * c->minY, yhi = 0.9f * c->maxY;
  } else if (auto* b = controller->getComponent<Bone_controller>()) {
    x = Random::range(0.8f * b->minX, 0.8f * b->maxX);
    ylo = b->minY + 0.05f, yhi = b->maxY - 0.05f;
  } else if (auto* e = controller->getComponent<EyeController>()) {
    x = Random::range(0.9f * e->minX, 0.9f * e->maxX);
    ylo = 0.9f * e->minY, yhi = 0.9f * e->maxY;
  } else {
    return Vec3(0);
  }
  y = Random::range(ylo, yhi);
  // The zigzag mouth is left flat or bent within the middle of its range.
  if (controller == ZigzagController_base.get() && (y > 0.5f * yhi || y < 0.5f * ylo)) y = 0;
  return Vec3(x, y, 0);
}

// The height follows the lids' goals, so the eye's range shifts with them. With limits of -1 and
// 1, a lower lid at 0 and a top lid at -0.05, it runs from 0 - 0.7 + 0.1 = -0.6 to -0.05 + 0.7 -
// 0.1 = 0.55.
Vec3 GameManagerScript::RandomV3LimitedEye(EyeController* controller, bool /*Left*/, float EyelidYMax,
                                           float EyelidYMin) {
  if (!controller) return Vec3(0);
  float x = Random::range(0.9f * controller->minX, 0.9f * controller->maxX);
  float y = Random::range(EyelidYMin - 0.7f - 0.1f * controller->minY, EyelidYMax + 0.7f - 0.1f * controller->maxY);
  return Vec3(x, y, 0);
}

// The trigger is sent only from another state; a character already idle is left alone.
void GameManagerScript::CheckReturnAnimationIddle() {
  if (Animator* a = Tobrik_anim.get(); a && a->currentStateName(0) != "tobrik_idle") a->SetTrigger("PoseIdle");
}

void GameManagerScript::NewChallenge() {
  // A second press while the first is being prepared would photograph twice and bring
  // the interface back too early.
  if (preparing_) return;
  startRoutine(this, SetupChallenge());
}

// Runs from the capture callback. With no image to fill or an invalid picture it returns early,
// and the earlier target stays on display.
void GameManagerScript::showTarget(const RgbPicture& pic) {
  ui::Image* model = Model ? Model->getComponent<ui::Image>() : nullptr;
  if (!model || !pic.valid()) return;
  // A texture's row 0 is its bottom row; the picture's is its top.
  Image img = imageFromRgb(pic);
  auto tex = Texture::fromImage(std::move(img));
  tex->name = "ChallengeTarget";
  tex->keepPixels = false;  // the GPU copy is all that is drawn
  // The previous target goes with its sprite: one full-screen picture at a time.
  model->setSprite(ui::Sprite::create(std::move(tex)));
  model->preserveAspect = true;
}

// Takes about three seconds: the pose is thrown and the interface hidden at once, the picture is
// asked for after 2.5 seconds, and half a second later the face resets and the interface returns.
// preparing_ is up from the first line to the last, which is what keeps NewChallenge from starting
// a second run.
Routine GameManagerScript::SetupChallenge() {
  preparing_ = true;
  canModify = false;
  // Must be up before SetRandomPose, which skips the undo step on it, and before DoRandomPose,
  // which takes the pose as the target on it.
  challengePose_ = true;
  SetRandomPose();
  challengePose_ = false;  // no random pose was started (face tracking drives the mouth)
  if (UI) UI->setActive(false);
  co_await WaitSeconds{2.5f};
  // This frame draws without the interface: its picture, read back once drawn.
  Ref<GameManagerScript> self = this;
  // The callback may come after the scene has gone, so it holds a checked reference and not the
  // bare this.
  world().sys<Renderer>().requestCapture([self](RgbPicture&& pic) {
    if (self) self->showTarget(pic);
  });
  co_await WaitSeconds{0.5f};
  Reset();
  if (UI) UI->setActive(true);
  // Swipes still run while the interface is hidden: a child who left the grimace
  // workshop meanwhile finds the face as that workshop leaves it, not touchable.
  canModify = !Sc_AnimationManager || Sc_AnimationManager->ActualWorkshop == 1;
  preparing_ = false;
}

// Full marks below 0.12, then a slope, then nothing beyond 0.4. A distance of 0.2 gives 100 - 25 =
// 75; the slope itself starts at about 85 and ends at about 50.
float GameManagerScript::slotScore(float distance) {
  if (distance < 0.12f) return 100;
  if (distance > 0.4f) return 0;
  return 100 - 125 * distance;
}

// Rounds to the nearest whole number, with exact halves going to the even one: 62.5 becomes 62 and
// 63.5 becomes 64.
int GameManagerScript::roundedScore(double average) {
  double whole = std::floor(average), part = average - whole;
  if (part > 0.5 || (part == 0.5 && std::fmod(whole, 2.0) != 0)) whole += 1;
  return int(whole);
}

// Each limit belongs to the step above it: 59 earns "+ 5" and 60 earns "+ 10". The top step needs
// all fourteen controllers closer than 0.12, since one slot at 85 already brings the average down
// to 98.9, which rounds to 99.
const char* GameManagerScript::gemsText(int rounded) {
  if (rounded < 50) return "+ 0";
  if (rounded < 60) return "+ 5";
  if (rounded < 70) return "+ 10";
  if (rounded < 80) return "+ 30";
  if (rounded < 90) return "+ 50";
  if (rounded < 100) return "+ 75";
  return "+ 100";
}

void GameManagerScript::CheckMatch() {
  // Slot order: eyebrow, top lids, the four mouth shapes, nose, then each side's lower
  // lid and eye, and the ears.
  const std::pair<const ObjRef*, const Vec3*> slots[14] = {
      {&EyebrowController_base, &EyeBrow_v3},  {&L_EyeLid_Top, &L_EyeLid_Top_v3},
      {&R_EyeLid_Top, &R_EyeLid_Top_v3},       {&MouthController_base, &MouthController_v3},
      {&SmileController_base, &SmileController_v3}, {&GrinController_base, &GrinController_v3},
      {&ZigzagController_base, &ZigZagController_v3}, {&NoseController, &NoseController_v3},
      {&L_EyeLid_Bot, &L_EyeLid_Bot_v3},       {&L_Eye, &L_Eye_v3},
      {&R_EyeLid_Bot, &R_EyeLid_Bot_v3},       {&R_Eye, &R_Eye_v3},
      {&L_Ear, &L_Ear_v3},                     {&R_Ear, &R_Ear_v3}};
  // The distances are kept in the slot order above, which is not faceRig's: f[1] is the left top
  // lid, while entry 1 of the rig is the mouth.
  f.assign(14, 0.f);
  double sum = 0;
  for (size_t i = 0; i < 14; ++i) {
    const ObjRef& c = *slots[i].first;
    // A missing controller is measured as if it were at rest.
    Vec3 at = c ? c->transform().localPosition() : Vec3(0);
    f[i] = glm::length(at - *slots[i].second);
    sum += slotScore(f[i]);
  }
  // Thirteen perfect slots and one at 0 give 1300 / 14 = 92.9, so a score of 93 and "+ 75".
  score_ = roundedScore(sum / 14);
  if (ui::Text* t = percent_text ? percent_text->getComponent<ui::Text>() : nullptr)
    t->setText(std::to_string(score_) + " %");
  if (ui::Text* t = ScoreGems_text ? ScoreGems_text->getComponent<ui::Text>() : nullptr) t->setText(gemsText(score_));
}

// Copies the current positions into the targets, which are listed in faceRig's order; a new
// controller must go at the same place in both. A missing controller leaves its target unchanged.
void GameManagerScript::SetChallengePos() {
  Vec3* targets[] = {&EyeBrow_v3,      &MouthController_v3, &SmileController_v3, &GrinController_v3,
                     &ZigZagController_v3, &NoseController_v3, &L_EyeLid_Top_v3, &L_EyeLid_Bot_v3,
                     &L_Eye_v3,        &R_EyeLid_Top_v3,    &R_EyeLid_Bot_v3,    &R_Eye_v3,
                     &L_Ear_v3,        &R_Ear_v3};
  std::vector<GameObject*> rig = faceRig();
  for (size_t i = 0; i < rig.size(); ++i)
    if (rig[i]) *targets[i] = rig[i]->transform().localPosition();
}

// Returned in faceRig's order, the one setFace expects, and not in CheckMatch's slot order.
std::vector<Vec3> GameManagerScript::challengeTargets() const {
  return {EyeBrow_v3,      MouthController_v3, SmileController_v3, GrinController_v3, ZigZagController_v3,
          NoseController_v3, L_EyeLid_Top_v3,  L_EyeLid_Bot_v3,    L_Eye_v3,          R_EyeLid_Top_v3,
          R_EyeLid_Bot_v3, R_Eye_v3,           L_Ear_v3,           R_Ear_v3};
}

// Halts a reset or a random throw where it stands, leaving the controllers partway. StopReseting
// is called directly so that the flags drop without waiting for the nose's tween to end.
void GameManagerScript::StopResetTweens() {
  if (!isResetting) return;
  TweenSystem& tw = world().sys<TweenSystem>();
  for (GameObject* c : faceRig())
    if (c) tw.killTarget(c);
  StopReseting();
}

void GameManagerScript::StopReseting() {
  isResetting = false;
  if (Sc_DragSystem) Sc_DragSystem->AllEnabled = false;
  // The face has come to rest (or to its random grimace): the mouth remembers it.
  if (Sc_NewGrimaceSystem) Sc_NewGrimaceSystem->SaveMouthPos();
}

// The working flags preparing_, challengePose_ and poseLoaded_ are not described, so a description
// taken during a challenge shows its progress only through fields such as isResetting and
// canModify.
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
  d.field("pose_id", pose_id).field("camUIManager", camUIManager).field("PhotoHint", PhotoHint);
  d.op("Capture", this, &GameManagerScript::Capture);
  d.op("Share", this, &GameManagerScript::Share);
  d.op("ClearStickers", this, &GameManagerScript::ClearStickers);
  d.op("SetCanModify", this, &GameManagerScript::SetCanModify);
  d.op("InverShowHandles", this, &GameManagerScript::InverShowHandles);
  d.op("ChangeCharacter", this, &GameManagerScript::ChangeCharacter);
  d.op("GoMakeUp", this, &GameManagerScript::GoMakeUp);
  d.op("Reset", this, &GameManagerScript::Reset);
  d.op("SaveGrimace", this, &GameManagerScript::SaveGrimace);
  d.op("LoadPose", this, &GameManagerScript::LoadPose);
  d.op("SetRandomPose", this, &GameManagerScript::SetRandomPose);
  d.op("CheckReturnAnimationIddle", this, &GameManagerScript::CheckReturnAnimationIddle);
  d.op("SetChallengePos", this, &GameManagerScript::SetChallengePos);
  d.op("NewChallenge", this, &GameManagerScript::NewChallenge);
  d.op("CheckMatch", this, &GameManagerScript::CheckMatch);
  d.op("StopReseting", this, &GameManagerScript::StopReseting);
}

}  // namespace mw
