#include "game/core/UndoHistory.h"

#include <cmath>

#include "engine/core/routine.h"
#include "engine/core/tween.h"
#include "engine/core/world.h"
#include "engine/render/drawable.h"
#include "engine/render/paint_surface.h"
#include "engine/ui/image.h"
#include "game/core/GameManagerScript.h"
#include "game/face/EyeControllerScript.h"
#include "game/makeup_hair/HairSystemScript.h"
#include "game/navigation/MenusAnimationsManager.h"
#include "game/sound/SoundManager.h"

namespace mw {

UndoHistory* findUndo(World& w) {
  if (GameObject* cam = w.findWithTag("MainCamera"))
    if (auto* u = cam->getComponent<UndoHistory>()) return u;
  return nullptr;
}

namespace {

// Closer than this on every axis is the same face: a pull that came back where it began
// is no step.
constexpr float kSameFace = 1e-4f;

bool sameFace(const std::vector<Vec3>& a, const std::vector<Vec3>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    for (int k = 0; k < 3; ++k)
      if (std::fabs(a[i][k] - b[i][k]) > kSameFace) return false;
  return true;
}

constexpr float kFadedAlpha = 0.45f;

}  // namespace

int UndoHistory::workshop() const {
  GameManagerScript* hub = findHub(world());
  MenusAnimationsManager* nav = hub ? hub->Sc_AnimationManager.get() : nullptr;
  return nav ? nav->ActualWorkshop : 0;
}

UndoHistory::Face UndoHistory::face() const {
  Face f(14, Vec3(0));
  GameManagerScript* hub = findHub(world());
  if (!hub) return f;
  std::vector<GameObject*> rig = hub->faceRig();
  for (size_t i = 0; i < rig.size() && i < f.size(); ++i)
    if (rig[i]) f[i] = rig[i]->transform().localPosition();
  return f;
}

void UndoHistory::start() {
  for (GameObject* o : world().allObjects())
    if (PaintSurface* s = o->getComponent<PaintSurface>()) paint_.watch(s);
  settled_ = face();
  fadeButtons();
}

void UndoHistory::onDestroy() { paint_.unwatchAll(); }

void UndoHistory::lateUpdate() {
  Input& in = world().input();
  const int shop = workshop();
  // A stroke is one step from the press to the lift.
  if (paint_.stepOpen() && (!in.pointerHeld() || shop != 0)) paint_.endStep();

  // A pull of the face: from the first finger down in the grimace workshop to the last
  // one up, kept when the face came out otherwise.
  const bool fingers = in.touchCount() > 0;
  if (!pullTracked_ && fingers && shop == 1) {
    pullTracked_ = true;
    pullFrom_ = settled_;
  }
  if (pullTracked_) {
    if (shop != 1) pullFrom_.reset();
    if (!fingers) {
      pullTracked_ = false;
      if (pullFrom_ && !sameFace(*pullFrom_, face())) pushFace(std::move(*pullFrom_));
      pullFrom_.reset();
    }
  }
  if (!pullTracked_) settled_ = face();
  fadeButtons();
}

void UndoHistory::pushFace(Face f) {
  faces_.push_back(std::move(f));
  while (faces_.size() > size_t(kSteps)) faces_.pop_front();
}

void UndoHistory::RememberFace() {
  // The step is this one; the pull it came from (the cord, a button) keeps nothing more.
  pullFrom_.reset();
  pushFace(face());
}

void UndoHistory::RememberHair() {
  GameManagerScript* hub = findHub(world());
  HairSystemScript* hair = hub ? hub->Sc_HairSystem.get() : nullptr;
  Drawable* r = hair ? hair->hairRenderer() : nullptr;
  if (!r) return;
  hair_.push_back(r->sharedMaterial());
  while (hair_.size() > size_t(kSteps)) hair_.pop_front();
}

bool UndoHistory::UndoPaint() { return paint_.undo(); }

bool UndoHistory::UndoFace() {
  GameManagerScript* hub = findHub(world());
  if (!hub) return false;
  const Face now = face();
  while (!faces_.empty()) {
    Face f = std::move(faces_.back());
    faces_.pop_back();
    if (sameFace(f, now)) continue;  // nothing of it left to take back
    // A grimace still springing into place stops where it is, and its reset ends.
    hub->StopResetTweens();
    TweenSystem& tw = world().sys<TweenSystem>();
    for (GameObject* c : hub->faceRig())
      if (c) tw.killTarget(c);
    hub->setFace(f);
    // The lids open on the face that came back (the reset's blink had shut them, its
    // tweens gone with the others): it is what they open to from now on.
    if (EyeControllerScript* eyes = hub->Sc_EyeController.get()) {
      eyes->EyesClosed = false;
      eyes->SaveEyepos();
    }
    settled_ = f;
    pullFrom_.reset();
    return true;
  }
  return false;
}

bool UndoHistory::UndoHair() {
  GameManagerScript* hub = findHub(world());
  HairSystemScript* hair = hub ? hub->Sc_HairSystem.get() : nullptr;
  if (!hair || hair_.empty()) return false;
  MaterialPtr m = std::move(hair_.back());
  hair_.pop_back();
  // A dye still on its way does not land after all, and the foam goes.
  stopRoutines(hair);
  hair->DestroyBubbles();
  if (Drawable* r = hair->hairRenderer(); r && m) r->setSharedMaterial(m);
  return true;
}

void UndoHistory::Undo() {
  bool done = false;
  switch (workshop()) {
    case 0: done = UndoPaint(); break;
    case 1: done = UndoFace(); break;
    case 2: done = UndoHair(); break;
    default: break;
  }
  if (done && SoundManager::instance) SoundManager::instance->BasicButtonPlay();
  fadeButtons();
}

void UndoHistory::fadeButtons() {
  auto fade = [](ObjRef& b, bool any) {
    ui::Image* img = b ? b->getComponent<ui::Image>() : nullptr;
    float a = any ? 1.f : kFadedAlpha;
    if (img && img->color.a != a) img->color.a = a;
  };
  fade(Bu_MakeupUndo, paint_.steps() > 0 || paint_.stepOpen());
  fade(Bu_GrimaceUndo, !faces_.empty());
  fade(Bu_HairUndo, !hair_.empty());
}

void UndoHistory::describe(Describer& d) {
  d.field("Bu_MakeupUndo", Bu_MakeupUndo).field("Bu_GrimaceUndo", Bu_GrimaceUndo).field("Bu_HairUndo", Bu_HairUndo);
  d.readOnly("paintSteps", [this] { return Json(paintSteps()); });
  d.readOnly("paintBytes", [this] { return Json(paintBytes()); });
  d.readOnly("faceSteps", [this] { return Json(faceSteps()); });
  d.readOnly("hairSteps", [this] { return Json(hairSteps()); });
  d.op("Undo", this, &UndoHistory::Undo);
  d.op("UndoPaint", this, &UndoHistory::UndoPaint);
  d.op("UndoFace", this, &UndoHistory::UndoFace);
  d.op("UndoHair", this, &UndoHistory::UndoHair);
  d.op("RememberFace", this, &UndoHistory::RememberFace);
  d.op("RememberHair", this, &UndoHistory::RememberHair);
}

}  // namespace mw
