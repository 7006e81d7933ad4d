/*
 * Walks a fixed table of camera set-ups and applies the current row to three objects and a
 * caption. start() and update() both go through StepChange(), so the first row is in place before
 * a press is handled.
 */
#include "game/startup/DebugSceneManager.h"

#include "engine/core/input.h"
#include "engine/core/world.h"
#include "engine/ui/text.h"

namespace mw {

namespace {

struct CameraStep {
  bool mainCamera, uiCamera, backdrop;
  const char* text;
};
constexpr CameraStep kSteps[] = {
    {true, true, false, "Both Cameras Active"},
    {true, false, true, "Only MainCamera Active"},
    {false, true, false, "Only UiCamera Active"},
};
constexpr int kStepCount = int(sizeof(kSteps) / sizeof(kSteps[0]));

}  // namespace

void DebugSceneManager::StepChange() {
  // Advances before reading: the initial -1 becomes 0 at start, presses then give 1 and 2, and 3
  // wraps back to 0.
  if (++step >= kStepCount) step = 0;
  const CameraStep& s = kSteps[step];
  // Handles are checked one by one, so a missing object skips only its own change.
  if (GameObject* g = G_MainCamera.get()) g->setActive(s.mainCamera);
  if (GameObject* g = G_UiCamera.get()) g->setActive(s.uiCamera);
  if (GameObject* g = G_FondMainCamera.get()) g->setActive(s.backdrop);
  if (ui::Text* t = T_TextIndication.get()) t->setText(s.text);
}

void DebugSceneManager::start() { StepChange(); }

void DebugSceneManager::update() {
  // A press of the first finger (the mouse on a desktop) steps on.
  if (world().input().pointerDown()) StepChange();
}

void DebugSceneManager::describe(Describer& d) {
  d.field("G_MainCamera", G_MainCamera).field("G_UiCamera", G_UiCamera);
  d.field("T_TextIndication", T_TextIndication).field("G_FondMainCamera", G_FondMainCamera);
  d.readOnly("step", [this] { return Json(step); });
  d.op("StepChange", this, &DebugSceneManager::StepChange);
}

}  // namespace mw
