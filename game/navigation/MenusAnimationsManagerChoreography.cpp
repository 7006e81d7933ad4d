// The workshops' choreography on the carousel: the listeners its start-up adds to the ten
// open and close events, the slides of the thirteen tools, what each workshop does on
// entry and exit, the selfie mode, the photo editor and the character's reset animation.
#include <array>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/tween.h"
#include "engine/core/world.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/particle_system.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/core/CalmMotion.h"
#include "game/core/CameraSystem.h"
#include "game/core/DataManager.h"
#include "game/core/GameManagerScript.h"
#include "game/core/PlayOptions.h"
#include "game/face/EyeControllerScript.h"
#include "game/makeup_hair/ChooseBrush.h"
#include "game/makeup_hair/HairSystemScript.h"
#include "game/makeup_hair/TexturePainter.h"
#include "game/navigation/MenusAnimationsManager.h"
#include "game/photo/BackgroundScript.h"
#include "game/photo/ScreenshotEditScript.h"
#include "game/sound/SoundManager.h"

namespace mw {

namespace {

// Moves each workshop's props on and off the screen as the carousel opens and closes it. Start-up
// records where every tool rests, because slides aim at that spot or at a fixed offset from it,
// and then adds the listeners. An open or close event drops the opposite tweens by tag, queues one
// slide per tool and runs that workshop's own step for animators, sound, camera or face. Slides
// and the movement blend begin at the present value, so a quick change of direction turns round in
// mid-flight. B_SelfieOn tells ClosePose and CloseScreenshot to end a selfie, and AlphaLight
// delays the eyes' reopening after a reset.
const char* kOpenMakeup = "OpenMakeup";
const char* kOpenGrimace = "OpenGrimace";
const char* kOpenHair = "OpenHair";
const char* kOpenPose = "OpenPose";
const char* kCloseMakeup = "CloseMakeup";
const char* kCloseGrimace = "CloseGrimace";
const char* kCloseHair = "CloseHair";
const char* kClosePose = "ClosePose";

// The slides' out-elastic, with the tween library's own period.
constexpr float kSlideAmplitude = 0.9f;
// A slide starts at a random moment within this share of AnimationTime.
constexpr float kSlideDelayShare = 0.25f;
// Under a brighter lamp the eyes stay shut.
constexpr float kEyesOpenBelowAlpha = 0.1f;

// Can be null, so callers test the result before they use it.
SoundManager* sound() { return SoundManager::instance.get(); }

void react(Animator* a) {
  if (a && !PlayOptions::reducedMotion()) a->SetTrigger("React");
}

template <class T>
T* componentOf(const ObjRef& o) {
  return o ? o->getComponent<T>() : nullptr;
}

// The colliders are on only between OGrimace and CMGrimace. An eye that is unset, or has no sphere
// collider, is skipped without affecting the other one.
void setPupilCollidersEnabled(GameManagerScript* hub, bool on) {
  if (!hub) return;
  for (ObjRef* eye : {&hub->L_Eye, &hub->R_Eye})
    if (SphereCollider* c = componentOf<SphereCollider>(*eye)) c->setEnabled(on);
}

// A button's press action, run from code whether or not the button shows.
void press(ui::Button* b) {
  if (b) b->onClick.invoke();
}

}  // namespace

// The tool table: rectangle, resting position, slide-out offset (in AnimationDistance).
const MenusAnimationsManager::Tool MenusAnimationsManager::kTools[13] = {
    {&MenusAnimationsManager::RT_Makeup_Lamp, &MenusAnimationsManager::OriginCoordLamp, {1, 1}},
    {&MenusAnimationsManager::RT_Makeup_Erase, &MenusAnimationsManager::OriginCoordSponge, {-1, 0}},
    {&MenusAnimationsManager::RT_Makeup_EraseAll, &MenusAnimationsManager::OriginCoordMakeupEA, {-1, 1}},
    {&MenusAnimationsManager::RT_Makeup_Brush, &MenusAnimationsManager::OriginCoordBrush, {1, 0}},
    {&MenusAnimationsManager::RT_Makeup_Table, &MenusAnimationsManager::OriginCoordMakeupT, {0, -1}},
    {&MenusAnimationsManager::RT_Grimace_EraseAll, &MenusAnimationsManager::OriginCoordGrimEA, {-1, 1}},
    {&MenusAnimationsManager::RT_Grimace_Random, &MenusAnimationsManager::OriginCoordRand, {0, 1}},
    {&MenusAnimationsManager::RT_Grimace_Help, &MenusAnimationsManager::OriginCoordHelp, {1, 1}},
    {&MenusAnimationsManager::RT_Grimace_Faces, &MenusAnimationsManager::OriginCoordFaces, {0, -1}},
    {&MenusAnimationsManager::RT_Hair_Paint, &MenusAnimationsManager::OriginCoordHairT, {0, -1}},
    {&MenusAnimationsManager::RT_Hair_Shower, &MenusAnimationsManager::OriginCoordShower, {0, 1}},
    {&MenusAnimationsManager::RT_Pose_Background, &MenusAnimationsManager::OriginCoordBG, {0, 1}},
    {&MenusAnimationsManager::RT_Pose_Table, &MenusAnimationsManager::OriginCoordPoseT, {0, -1}},
};

namespace {
// The order must match the rows of kTools and the names in kToolNames, since one index reads both.
// For example kGrimEA is 5, and entry 5 is RT_Grimace_EraseAll in each table. A tool inserted in
// one place only would shift every later slide or label.
enum ToolIndex { kLamp, kSponge, kMakeupEA, kBrush, kMakeupT, kGrimEA, kRand, kHelp, kFaces, kHairT, kShower, kBG, kPoseT };
const char* const kToolNames[13] = {"RT_Makeup_Lamp",     "RT_Makeup_Erase",   "RT_Makeup_EraseAll", "RT_Makeup_Brush",
                                    "RT_Makeup_Table",    "RT_Grimace_EraseAll", "RT_Grimace_Random", "RT_Grimace_Help",
                                    "RT_Grimace_Faces",   "RT_Hair_Paint",     "RT_Hair_Shower",     "RT_Pose_Background",
                                    "RT_Pose_Table"};
}  // namespace

void MenusAnimationsManager::slideIn(const Tool& t, const char* tag) {
  ui::RectTransform* rt = (this->*t.rect).get();
  if (!rt) return;
  if (PlayOptions::reducedMotion()) return calm_motion::fadeIn(world(), rt, this->*t.origin, tag, this);
  GameObject* g = rt->gameObject();
  Ref<ui::RectTransform> r = rt;
  world()
      .sys<TweenSystem>()
      .property(g, [r] { return r ? r->anchoredPosition() : Vec2(0); },
                [r](Vec2 p) { if (r) r->setAnchoredPosition(p); }, this->*t.origin, AnimationTime)
      .setEaseOutElastic(kSlideAmplitude)
      .setDelay(Random::range(0.f, kSlideDelayShare * AnimationTime))
      .setOnStart([r] { if (r) r->gameObject()->setActive(true); })
      .setTag(tag)
      .setOwner(this);
}

void MenusAnimationsManager::slideOut(const Tool& t, const char* tag) {
  ui::RectTransform* rt = (this->*t.rect).get();
  if (!rt) return;
  // Left-handed, the side tools stand mirrored: they slide out to their own side.
  const Vec2 offset = PlayOptions::leftHanded() ? Vec2(-t.offset.x, t.offset.y) : t.offset;
  if (PlayOptions::reducedMotion())
    return calm_motion::fadeOut(world(), rt, this->*t.origin + offset * AnimationDistance, tag, this);
  GameObject* g = rt->gameObject();
  Ref<ui::RectTransform> r = rt;
  world()
      .sys<TweenSystem>()
      .property(g, [r] { return r ? r->anchoredPosition() : Vec2(0); },
                [r](Vec2 p) { if (r) r->setAnchoredPosition(p); }, this->*t.origin + offset * AnimationDistance,
                AnimationTime)
      .setEaseOutElastic(kSlideAmplitude)
      .setDelay(Random::range(0.f, kSlideDelayShare * AnimationTime))
      .setOnComplete([r] { if (r) r->gameObject()->setActive(false); })
      .setTag(tag)
      .setOwner(this);
}

void MenusAnimationsManager::recordRestingPositionsAndAddListeners() {
  for (const Tool& t : kTools)
    if (ui::RectTransform* rt = (this->*t.rect).get()) this->*t.origin = rt->anchoredPosition();
  restingRecorded_ = true;
  addChoreographyListeners();
}

Vec2* MenusAnimationsManager::restingPlaceOf(const ui::RectTransform* tool) {
  if (!restingRecorded_ || !tool) return nullptr;
  for (const Tool& t : kTools)
    if ((this->*t.rect).get() == tool) return &(this->*t.origin);
  return nullptr;
}

// Adds the listeners in the order they have to act: opposite tweens are killed before new slides
// are queued, and the workshop's own step comes last. Each listener carries a readable label
// beside its action.
void MenusAnimationsManager::addChoreographyListeners() {
  // The listeners hold this reference rather than a bare this and test it when they fire. The hub
  // and the painter are likewise looked up at each firing, so one assigned after start-up is still
  // found and a null one skips the action.
  Ref<MenusAnimationsManager> self = this;
  auto hub = [self]() -> GameManagerScript* { return self ? self->Sc_GameManager.get() : nullptr; };
  auto painter = [hub]() -> TexturePainter* { return hub() ? hub()->PainterManager.get() : nullptr; };
  // The tag is captured as a pointer, which stays valid because the tags are string literals. The
  // same constants mark the tweens, so a kill reaches whatever was queued under that name, blends
  // as well as slides.
  auto kill = [self](const char* tag) {
    return [self, tag] {
      if (self) self->world().sys<TweenSystem>().killTag(tag);
    };
  };
  // Adds one listener per tool, labelled for instance "slide in RT_Makeup_Lamp". The captured
  // pointer refers to the static kTools table, so it outlives this function, while the reference
  // to the initializer list must not be kept.
  auto slides = [self](Event& e, std::initializer_list<int> tools, const char* tag, bool in) {
    for (int i : tools) {
      const Tool* t = &kTools[i];
      e.add([self, t, tag, in] {
        if (!self) return;
        if (in) self->slideIn(*t, tag);
        else self->slideOut(*t, tag);
      }, std::string(in ? "slide in " : "slide out ") + kToolNames[i]);
    }
  };
  auto step = [self](void (MenusAnimationsManager::*fn)()) {
    return [self, fn] {
      if (self) (self.get()->*fn)();
    };
  };

  // OpenMakeup
  OpenMakeup.add([hub] { if (hub()) hub()->GoMakeUp(); }, "GameManagerScript.GoMakeUp");
  OpenMakeup.add([painter] { if (painter()) painter()->setEnabled(true); }, "TexturePainter.enabled = true");
  OpenMakeup.add([painter] { if (painter()) painter()->B_CanPaint = false; }, "TexturePainter.B_CanPaint = false");
  // Needed before the slides below. A slide-out still running would pull the tool towards its
  // offset and, on completing, switch it off after the workshop had reopened. The same tag covers
  // CMakeup's blend towards 0, so that stops too.
  OpenMakeup.add(kill(kCloseMakeup), "kill CloseMakeup");
  slides(OpenMakeup, {kLamp, kSponge, kMakeupEA, kBrush, kMakeupT}, kOpenMakeup, true);
  OpenMakeup.add(step(&MenusAnimationsManager::OMakeup), "MenusAnimationsManager.OMakeup");

  // OpenGrimace
  OpenGrimace.add([hub] { if (hub()) hub()->SetCanModify(true); }, "GameManagerScript.SetCanModify(true)");
  OpenGrimace.add(kill(kCloseGrimace), "kill CloseGrimace");
  slides(OpenGrimace, {kGrimEA, kRand, kHelp, kFaces}, kOpenGrimace, true);
  OpenGrimace.add(step(&MenusAnimationsManager::OGrimace), "MenusAnimationsManager.OGrimace");

  // OpenHair
  OpenHair.add(kill(kCloseHair), "kill CloseHair");
  slides(OpenHair, {kHairT, kShower}, kOpenHair, true);
  OpenHair.add(step(&MenusAnimationsManager::OHair), "MenusAnimationsManager.OHair");

  // OpenPose
  OpenPose.add([hub] {
    if (hub() && hub()->CameraSystemManager) hub()->CameraSystemManager->way = "go start";
  }, "CameraSystem.way = go start");
  OpenPose.add(kill(kClosePose), "kill ClosePose");
  slides(OpenPose, {kBG, kPoseT}, kOpenPose, true);
  OpenPose.add(step(&MenusAnimationsManager::OPose), "MenusAnimationsManager.OPose");

  // CloseMakeup
  CloseMakeup.add([painter] { if (painter()) painter()->setEnabled(false); }, "TexturePainter.enabled = false");
  // Also catches slide-ins still in their delay, whose start would otherwise show a tool while the
  // workshop is closing, and OMakeup's blend towards 1.
  CloseMakeup.add(kill(kOpenMakeup), "kill OpenMakeup");
  slides(CloseMakeup, {kLamp, kSponge, kMakeupEA, kBrush, kMakeupT}, kCloseMakeup, false);
  CloseMakeup.add(step(&MenusAnimationsManager::CMakeup), "MenusAnimationsManager.CMakeup");

  // CloseGrimace
  CloseGrimace.add([hub] { if (hub()) hub()->SetCanModify(false); }, "GameManagerScript.SetCanModify(false)");
  CloseGrimace.add(kill(kOpenGrimace), "kill OpenGrimace");
  CloseGrimace.add([hub] { if (hub()) hub()->SaveGrimace(); }, "GameManagerScript.SaveGrimace");
  slides(CloseGrimace, {kGrimEA, kRand, kHelp, kFaces}, kCloseGrimace, false);
  CloseGrimace.add(step(&MenusAnimationsManager::CMGrimace), "MenusAnimationsManager.CMGrimace");

  // CloseHair
  CloseHair.add(kill(kOpenHair), "kill OpenHair");
  slides(CloseHair, {kHairT, kShower}, kCloseHair, false);
  CloseHair.add(step(&MenusAnimationsManager::CHair), "MenusAnimationsManager.CHair");

  // ClosePose. Leaving the pose workshop ends a selfie first: the backdrop comes back and
  // the front camera stops before the other workshops show.
  ClosePose.add([self] {
    // Pressing the button runs everything attached to it. CSelfie is the fallback when no button
    // is set, so the selfie ends either way.
    if (self && self->B_SelfieOn) {
      if (self->Bu_CloseSelfieButton) press(self->Bu_CloseSelfieButton.get());
      else self->CSelfie();
    }
  }, "Bu_CloseSelfieButton.press when B_SelfieOn");
  // Must follow the selfie listener. CloseSelfie queues the background cord's slide-in under the
  // OpenPose tag; killed any earlier, that slide-in would survive and pull against the slide-out
  // added below.
  ClosePose.add(kill(kOpenPose), "kill OpenPose");
  // Also has to come after the selfie listener, because CSelfie sets the camera to "go start" and
  // the last value written wins.
  ClosePose.add([hub] {
    if (hub() && hub()->CameraSystemManager) hub()->CameraSystemManager->way = "go end";
  }, "CameraSystem.way = go end");
  slides(ClosePose, {kBG, kPoseT}, kClosePose, false);
  ClosePose.add(step(&MenusAnimationsManager::CPose), "MenusAnimationsManager.CPose");

  // The selfie mode takes the background cord away and gives it back.
  OpenSelfie.add([self] { if (self) self->slideOut(kTools[kBG], kClosePose); }, "slide out RT_Pose_Background (ClosePose)");
  // The cord's selfie slides borrow the workshop's tags crosswise: it leaves under ClosePose and
  // returns under OpenPose. The kills in OSelfie, CSelfie and the two pose events therefore cover
  // them without a tag of their own.
  CloseSelfie.add([self] { if (self) self->slideIn(kTools[kBG], kOpenPose); }, "slide in RT_Pose_Background (OpenPose)");
}

void MenusAnimationsManager::ResetAnimator(Animator* a) {
  if (!a) return;
  // Off and on again restarts the state machine in its entry state. A tool still waiting
  // for its slide-in stays hidden: its state machine restarts when the slide shows it.
  GameObject* g = a->gameObject();
  bool was = g->activeSelf();
  g->setActive(false);
  g->setActive(was);
}

// Runs on each update of the makeup blend, after the tween has stored its value in F_StopBlend.
// Opening makeup takes "Move" to 1 and closing takes it to 0, each over 0.25. Both start from the
// stored value, so reopening at 0.4 rises from 0.4 instead of jumping back to 0.
void MenusAnimationsManager::StopBlendUpdate() {
  if (Sc_GameManager && Sc_GameManager->Tobrik_anim) Sc_GameManager->Tobrik_anim->SetFloat("Move", F_StopBlend);
}

// The last step of OpenMakeup, also run while the scene starts, when initialisation is set. That
// flag leaves out the two brush routines and picks another ambiance value. Missing animators,
// brush or sound are skipped one by one, so the remaining steps still run.
void MenusAnimationsManager::OMakeup() {
  ChooseBrush* brush = Sc_GameManager ? componentOf<ChooseBrush>(Sc_GameManager->BrushManager) : nullptr;
  // the brush and the sponge buttons pop
  for (Animator* a : {Animator_Makeup_Brush.get(), Animator_Makeup_Erase.get()}) {
    // The restart comes before the trigger so that React acts on the entry state, not on wherever
    // the last visit left the machine. The other workshops' entry steps keep the same order.
    ResetAnimator(a);
    react(a);
  }
  // a sponge still in hand sounds again
  if (brush && brush->SpongeEnabled && sound()) sound()->PlaySpongeSound();
  // the erase-all button pops
  ResetAnimator(Animator_Makeup_EraseAll.get());
  react(Animator_Makeup_EraseAll.get());
  // after the start, the brushes' effects and the pot come back one after another
  if (!initialisation && brush) {
    startRoutine(this, brush->DecalatedFx());
    startRoutine(this, brush->DecalatedOpenPot());
  }
  // the lamp button pops
  ResetAnimator(Animator_Makeup_Lamp.get());
  react(Animator_Makeup_Lamp.get());
  // a new stroke does not join the last one
  if (Sc_GameManager && Sc_GameManager->PainterManager) Sc_GameManager->PainterManager->lastPoint = Vec3(0);
  // the head stops swaying over a quarter second
  world()
      .sys<TweenSystem>()
      .value(F_StopBlend, 1.f, 0.25f, [this](float v) { F_StopBlend = v; })
      .setOnUpdate([this] { StopBlendUpdate(); })
      .setTag(kOpenMakeup)
      .setOwner(this);
  // the makeup ambiance (louder at the start)
  if (SoundManager* s = sound()) {
    // Apart from the 1.3 at scene start, the value is the workshop's index plus one: makeup is 0
    // and gives 1, hair is 2 and gives 3, pose is 3 and gives 4. The photo editor uses 5.
    s->InstantAmbianceParameter(initialisation ? 1.3f : 1.f);
    s->StartAmbiance();
  }
}

void MenusAnimationsManager::CMakeup() {
  ChooseBrush* brush = Sc_GameManager ? componentOf<ChooseBrush>(Sc_GameManager->BrushManager) : nullptr;
  react(Animator_Makeup_Brush.get());
  if (brush) {
    // With the sponge in hand no brush is held: the one parked already stays parked.
    if (brush->ActualBrush != "NoBrush") brush->BrushWhenSwipe = brush->ActualBrush;
    brush->ActualBrush = "NoBrush";
    brush->StopEffects();  // no drop or splash follows into the next workshop
  }
  react(Animator_Makeup_Erase.get());
  if (SoundManager* s = sound()) s->StopSpongeSound();
  react(Animator_Makeup_EraseAll.get());
  if (AlphaLight > 0)
    press(CloseLampButton.get());
  else
    react(Animator_Makeup_Lamp.get());
  world()
      .sys<TweenSystem>()
      .value(F_StopBlend, 0.f, 0.25f, [this](float v) { F_StopBlend = v; })
      .setOnUpdate([this] { StopBlendUpdate(); })
      .setTag(kCloseMakeup)
      .setOwner(this);
}

void MenusAnimationsManager::OGrimace() {
  for (Animator* a : {Animator_Grimace_EraseAll.get(), Animator_Grimace_Help.get(), Animator_Grimace_Random.get()}) {
    ResetAnimator(a);
    react(a);
  }
  if (GameManagerScript* hub = Sc_GameManager.get()) {
    // The makeup workshop's reset may still be springing the face to rest (a quick
    // second step): it stops here, or it would flatten the grimace loaded now.
    hub->StopResetTweens();
    // Loads the stored grimace on every entry, so the face shown here does not depend on what the
    // previous workshop did to it.
    hub->LoadPose(GameManagerScript::kLastGrimace);
  }
  setPupilCollidersEnabled(Sc_GameManager.get(), true);
  if (SoundManager* s = sound()) {
    s->StartAmbiance();
    s->InstantAmbianceParameter(2);
  }
}

void MenusAnimationsManager::CMGrimace() {
  for (Animator* a : {Animator_Grimace_EraseAll.get(), Animator_Grimace_Help.get(), Animator_Grimace_Random.get()})
    react(a);
  // The press would run the action even for a hidden button, so visibility is tested first: a help
  // panel that is not showing must not be closed again.
  if (Bu_CloseHelpButton && Bu_CloseHelpButton->gameObject()->activeInHierarchy()) press(Bu_CloseHelpButton.get());
  setPupilCollidersEnabled(Sc_GameManager.get(), false);
}

void MenusAnimationsManager::OHair() {
  ResetAnimator(Animator_Hair_Shower.get());
  react(Animator_Hair_Shower.get());
  if (SoundManager* s = sound()) {
    s->StartAmbiance();
    s->InstantAmbianceParameter(3);
  }
}

void MenusAnimationsManager::CHair() {
  react(Animator_Hair_Shower.get());
  if (Sc_GameManager && Sc_GameManager->Sc_HairSystem) {
    Sc_GameManager->Sc_HairSystem->DestroyBubbles();
    // the shampoo's spray stays in the hair workshop
    if (ParticleSystem* spray = Sc_GameManager->Sc_HairSystem->Ps_BottleFx.get()) spray->stop(true);
  }
}

void MenusAnimationsManager::OPose() {
  for (Animator* a : {Animator_Pose_Ratio1.get(), Animator_Pose_Ratio2.get(), Animator_Pose_Ratio3.get(),
                      Animator_Pose_Background.get()}) {
    ResetAnimator(a);
    react(a);
  }
  if (SoundManager* s = sound()) {
    s->StartAmbiance();
    s->InstantAmbianceParameter(4);
  }
}

void MenusAnimationsManager::CPose() {
  for (Animator* a : {Animator_Pose_Ratio1.get(), Animator_Pose_Ratio2.get(), Animator_Pose_Ratio3.get(),
                      Animator_Pose_Background.get()})
    react(a);
  // As the scene starts no pose has moved the head yet: measuring it now would only
  // catch the idle sway, and the camera's opening glide would never end on its view.
  if (!initialisation && Sc_GameManager && Sc_GameManager->CameraSystemManager)
    Sc_GameManager->CameraSystemManager->SetHeadPosition();
}

// Enters the selfie mode without leaving the pose workshop. The order matters: pending OpenPose
// tweens go first, then OpenSelfie queues the cord's slide-out, and B_SelfieOn is set last, once
// the mode is in place.
void MenusAnimationsManager::OSelfie() {
  if (Sc_GameManager && Sc_GameManager->Tobrik_anim) Sc_GameManager->Tobrik_anim->SetTrigger("selfie");
  TweenSystem& tw = world().sys<TweenSystem>();
  // A cord still sliding in would otherwise have two tweens writing its position, one towards rest
  // and one towards the offset.
  tw.killTag(kOpenPose);
  // That kill may have stopped the pose table's slide-in half-way or before it showed:
  // the table stays in the selfie mode, whole and in its place.
  if (RT_Pose_Table && ActualWorkshop == 3) {
    RT_Pose_Table->setAnchoredPosition(OriginCoordPoseT);
    RT_Pose_Table->gameObject()->setActive(true);
  }
  if (Sc_GameManager && Sc_GameManager->CameraSystemManager) Sc_GameManager->CameraSystemManager->way = "go selfie";
  OpenSelfie.invoke();
  if (T_Background3D) T_Background3D->setActive(false);
  B_SelfieOn = true;
}

// Undoes OSelfie in the same order. The kill stops the cord's slide-out before CloseSelfie queues
// its return; left running, that slide-out would hide the cord again on completion.
void MenusAnimationsManager::CSelfie() {
  world().sys<TweenSystem>().killTag(kClosePose);
  if (Sc_GameManager && Sc_GameManager->CameraSystemManager) Sc_GameManager->CameraSystemManager->way = "go start";
  CloseSelfie.invoke();
  if (T_Background3D) T_Background3D->setActive(true);
  B_SelfieOn = false;
}

void MenusAnimationsManager::NextPose() {
  if (Sc_GameManager && Sc_GameManager->Tobrik_anim) Sc_GameManager->Tobrik_anim->SetTrigger("Pose");
}

// Swiping stays off while the editor is open, and CloseScreenshot gives it back. The two methods
// must stay paired, since B_CanSwipe, G_SMParent and the ambience switch are all set here and
// reversed there.
void MenusAnimationsManager::OpenScreenshot() {
  if (SoundManager* s = sound()) {
    s->StartAmbiance();
    s->InstantAmbianceParameter(5);
    s->AmbienceSwitcher(true);
  }
  B_PhotoEditorOpen = true;
  B_CanSwipe = false;
  if (G_SMParent) G_SMParent->setActive(false);
}

void MenusAnimationsManager::CloseScreenshot() {
  B_PhotoEditorOpen = false;
  OpenPose.invoke();
  if (SoundManager* s = sound()) {
    s->StartAmbiance();
    s->InstantAmbianceParameter(4);
    s->AmbienceSwitcher(false);
  }
  // The closed editor's photo goes (the gallery has it).
  if (GameManagerScript* hub = Sc_GameManager.get()) hub->LetPhotoGo();
  // The change-character button, hidden when the photo was taken, comes back with them.
  if (GameManagerScript* hub = Sc_GameManager.get())
    for (ObjRef* p : {&hub->BackgroundPanel, &hub->MainMenuPanel, &hub->HairPanel, &hub->NewPosePanel,
                      &hub->ChangeCharacterButton})
      if (*p) (*p)->setActive(true);
  if (T_Background3D) T_Background3D->setActive(true);
  if (G_SMParent) G_SMParent->setActive(true);
  if (BackgroundScript* bg = Sc_GameManager ? componentOf<BackgroundScript>(Sc_GameManager->Sc_BackgroundScript) : nullptr)
    if (bg->I_background) bg->I_background->setEnabled(false);
  B_CanSwipe = true;
  if (B_SelfieOn) press(Bu_CloseSelfieButton.get());
  if (ScreenshotEditScript* ed = Sc_GameManager ? componentOf<ScreenshotEditScript>(Sc_GameManager->Sc_StickerScript) : nullptr)
    ed->ClearSticker();
}

// Shuts the eyes at once and leaves their reopening to CloseEyeReset, which runs on its own; this
// method returns without waiting for it.
void MenusAnimationsManager::ResetAnimation() {
  if (SoundManager* s = sound(); s && DataManager::FxOn) s->PlayReset();
  GameManagerScript* hub = Sc_GameManager.get();
  if (hub && hub->Tobrik_anim) hub->Tobrik_anim->SetTrigger("Reset");
  if (hub && hub->Sc_EyeController) hub->Sc_EyeController->CloseEye(false);
  startRoutine(this, CloseEyeReset());
}

Routine MenusAnimationsManager::CloseEyeReset() {
  co_await WaitSeconds{1.f};
  // Under the lit lamp the eyes stay shut; they open once the light is low enough or the
  // makeup workshop closes, never later than that.
  if (AlphaLight >= kEyesOpenBelowAlpha)
    co_await WaitUntil{[this] { return AlphaLight < kEyesOpenBelowAlpha || ActualWorkshop != 0; }};
  // The hub and the eye controller are looked up again here because either may have changed or
  // gone during the waits.
  if (Sc_GameManager && Sc_GameManager->Sc_EyeController) Sc_GameManager->Sc_EyeController->OpenEye();
}

// Registers the references, resting positions, state and operations under fixed names. Each string
// has to stay paired with its own member: a swapped pair still compiles when the two types match,
// as with any two OriginCoord fields.
void MenusAnimationsManager::describeChoreography(Describer& d) {
  d.field("RT_Makeup_Lamp", RT_Makeup_Lamp).field("RT_Makeup_EraseAll", RT_Makeup_EraseAll);
  d.field("RT_Makeup_Erase", RT_Makeup_Erase).field("RT_Makeup_Brush", RT_Makeup_Brush);
  d.field("RT_Makeup_Table", RT_Makeup_Table).field("RT_Grimace_EraseAll", RT_Grimace_EraseAll);
  d.field("RT_Grimace_Random", RT_Grimace_Random).field("RT_Grimace_Help", RT_Grimace_Help);
  d.field("RT_Grimace_Faces", RT_Grimace_Faces).field("RT_Hair_Paint", RT_Hair_Paint);
  d.field("RT_Pose_Background", RT_Pose_Background);
  d.field("RT_Pose_Table", RT_Pose_Table);
  d.field("CloseLampButton", CloseLampButton).field("Bu_CloseSelfieButton", Bu_CloseSelfieButton);
  d.field("Bu_CloseHelpButton", Bu_CloseHelpButton).field("AnimationDistance", AnimationDistance);
  d.field("OriginCoordRand", OriginCoordRand).field("OriginCoordBG", OriginCoordBG);
  d.field("Animator_Makeup_Lamp", Animator_Makeup_Lamp).field("Animator_Makeup_EraseAll", Animator_Makeup_EraseAll);
  d.field("Animator_Makeup_Erase", Animator_Makeup_Erase).field("Animator_Makeup_Brush", Animator_Makeup_Brush);
  d.field("Animator_Grimace_EraseAll", Animator_Grimace_EraseAll).field("Animator_Grimace_Random", Animator_Grimace_Random);
  d.field("Animator_Grimace_Help", Animator_Grimace_Help);
  d.field("Animator_Pose_Ratio1", Animator_Pose_Ratio1).field("Animator_Pose_Ratio2", Animator_Pose_Ratio2);
  d.field("Animator_Pose_Ratio3", Animator_Pose_Ratio3).field("Animator_Pose_Background", Animator_Pose_Background);
  d.field("F_StopBlend", F_StopBlend).field("B_SelfieOn", B_SelfieOn);
  d.field("OriginCoordLamp", OriginCoordLamp).field("OriginCoordSponge", OriginCoordSponge);
  d.field("OriginCoordMakeupEA", OriginCoordMakeupEA).field("OriginCoordBrush", OriginCoordBrush);
  d.field("OriginCoordMakeupT", OriginCoordMakeupT).field("OriginCoordGrimEA", OriginCoordGrimEA);
  d.field("OriginCoordHelp", OriginCoordHelp).field("OriginCoordFaces", OriginCoordFaces);
  d.field("OriginCoordHairT", OriginCoordHairT).field("OriginCoordShower", OriginCoordShower);
  d.field("OriginCoordPoseT", OriginCoordPoseT);
  // Exposed through a function that reads the flag on request, not as a field, so it can be
  // observed here but is changed only by OpenScreenshot and CloseScreenshot.
  d.readOnly("photoEditorOpen", [this] { return Json(B_PhotoEditorOpen); });
  d.op("OSelfie", this, &MenusAnimationsManager::OSelfie);
  d.op("CSelfie", this, &MenusAnimationsManager::CSelfie);
  d.op("NextPose", this, &MenusAnimationsManager::NextPose);
  d.op("OpenScreenshot", this, &MenusAnimationsManager::OpenScreenshot);
  d.op("CloseScreenshot", this, &MenusAnimationsManager::CloseScreenshot);
  d.op("ResetAnimation", this, &MenusAnimationsManager::ResetAnimation);
}

}  // namespace mw
