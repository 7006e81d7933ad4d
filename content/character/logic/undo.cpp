#include <string>

#include "content/character/logic/attach.h"
#include "engine/core/tween.h"
#include "engine/ui/button.h"
#include "game/core/GameManagerScript.h"
#include "game/core/UndoHistory.h"
#include "game/navigation/MenusAnimationsManager.h"

namespace mw {

namespace {

// An undo button comes with its workshop, popping up a moment after the tools start to
// slide in, and goes with it.
void showWithWorkshop(World& w, Event& open, Event& close, GameObject* button) {
  if (!button) return;
  ObjRef b = button;
  open.add([&w, b] {
    if (!b) return;
    TweenSystem& tw = w.sys<TweenSystem>();
    tw.killTarget(b.get());
    b->transform().setLocalScale(Vec3(0.01f));
    b->setActive(true);
    tw.scale(b.get(), Vec3(1), 0.35f).setEaseOutBack().setDelay(0.15f);
  }, "show " + button->name());
  close.add([&w, b] {
    if (!b) return;
    w.sys<TweenSystem>().killTarget(b.get());
    b->transform().setLocalScale(Vec3(1));
    b->setActive(false);
  }, "hide " + button->name());
}

}  // namespace

void attachUndo(World& w, MenusAnimationsManager& nav, GameManagerScript& hub) {
  auto* undo = hub.gameObject()->addComponent<UndoHistory>();
  undo->Bu_MakeupUndo = w.findIncludingInactive("Makeup_Undo");
  undo->Bu_GrimaceUndo = w.findIncludingInactive("Grimace_Undo");
  undo->Bu_HairUndo = w.findIncludingInactive("Hair_Undo");
  Ref<UndoHistory> u = undo;
  for (const char* name : {"Makeup_Undo", "Grimace_Undo", "Hair_Undo"})
    if (auto* b = componentOn<ui::Button>(w, name)) b->onClick.add([u] { if (u) u->Undo(); }, "UndoHistory.Undo");
  // The face reset is a step of its own: the face is kept before the reset's listeners
  // (added after this) spring it back.
  if (auto* reset = componentOn<ui::Button>(w, "Grimace_EraseAll"))
    reset->onClick.add([u] { if (u) u->RememberFace(); }, "UndoHistory.RememberFace");
  showWithWorkshop(w, nav.OpenMakeup, nav.CloseMakeup, undo->Bu_MakeupUndo.get());
  showWithWorkshop(w, nav.OpenGrimace, nav.CloseGrimace, undo->Bu_GrimaceUndo.get());
  showWithWorkshop(w, nav.OpenHair, nav.CloseHair, undo->Bu_HairUndo.get());
}

}  // namespace mw
