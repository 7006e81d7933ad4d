/*
 * Opens and closes the mouth masks by sending their animators an "Open" or "Close" trigger. The
 * specific-mask and all-mask operations also move each animator between OpenMasks and CloseMasks.
 * onClick, ShowMask and HideMask trigger directly and leave both lists alone; the first two record
 * PreviousMode instead. start must run before the list operations, since it fills CloseMasks,
 * which OpenAllMasks works through.
 */
#include "game/face/ChooseMouthMode.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "game/face/DragSystem.h"

namespace mw {

namespace {

using List = std::vector<Ref<Animator>>;

bool contains(const List& l, const Ref<Animator>& a) { return std::find(l.begin(), l.end(), a) != l.end(); }
void removeFirst(List& l, const Ref<Animator>& a) {
  auto it = std::find(l.begin(), l.end(), a);
  if (it != l.end()) l.erase(it);
}
void trigger(const Ref<Animator>& a, const char* name) {
  if (Animator* an = a.get()) an->SetTrigger(name);
}

}  // namespace

// A mask number outside the list is the caller's fault: logged, and nothing happens.
const Ref<Animator>* ChooseMouthMode::mask(int i) const {
  // The pointer leads into Animators itself, so it holds only until that list is resized.
  if (i >= 0 && size_t(i) < Animators.size()) return &Animators[size_t(i)];
  Log::write("ChooseMouthMode: no mask " + std::to_string(i));
  return nullptr;
}

void ChooseMouthMode::start() {
  for (const Ref<Animator>& a : Animators) CloseMasks.push_back(a);
}

void ChooseMouthMode::OpenSpecificMask(int ID) {
  const Ref<Animator>* m = mask(ID);
  if (!m) return;
  const Ref<Animator>& a = *m;
  // A mask already listed as open gets no second trigger.
  if (contains(OpenMasks, a)) return;
  removeFirst(CloseMasks, a);
  OpenMasks.push_back(a);
  trigger(a, "Open");
}

void ChooseMouthMode::CloseSpecificMask(int ID) {
  const Ref<Animator>* m = mask(ID);
  if (!m) return;
  const Ref<Animator>& a = *m;
  if (contains(CloseMasks, a)) return;
  removeFirst(OpenMasks, a);
  CloseMasks.push_back(a);
  trigger(a, "Close");
}

void ChooseMouthMode::CloseAllMasks() {
  // The count is taken first because the loop shrinks the list. Each pass erases the front entry,
  // which is its own first match, so the list ends empty even with duplicates.
  size_t n = OpenMasks.size();
  for (size_t i = 0; i < n; ++i) {
    Ref<Animator> a = OpenMasks.front();
    trigger(a, "Close");
    CloseMasks.push_back(a);
    removeFirst(OpenMasks, a);
  }
}

void ChooseMouthMode::OpenAllMasks() {
  size_t n = CloseMasks.size();
  for (size_t i = 0; i < n; ++i) {
    Ref<Animator> a = CloseMasks.front();
    trigger(a, "Open");
    OpenMasks.push_back(a);
    removeFirst(CloseMasks, a);
  }
}

// Works like a radio button: with PreviousMode 1, onClick(3) closes Animators[0], opens
// Animators[2] and stores 3. Clicking 3 again changes nothing, and -1 means there is no earlier
// choice to close.
void ChooseMouthMode::onClick(int Mode) {
  if (isChecked) return;
  if (PreviousMode != -1 && PreviousMode != Mode)
    if (auto* m = mask(PreviousMode - 1)) trigger(*m, "Close");
  if (Mode == PreviousMode) return;
  if (auto* m = mask(Mode - 1)) trigger(*m, "Open");
  PreviousMode = Mode;
}

// Mode is the list index itself, so 2 opens Animators[2], where onClick(2) opens Animators[1]. The
// mask shown before is not closed here.
void ChooseMouthMode::ShowMask(int Mode) {
  if (auto* m = mask(Mode)) trigger(*m, "Open");
  PreviousMode = Mode;
}

void ChooseMouthMode::HideMask(int Mode) {
  if (auto* m = mask(Mode)) trigger(*m, "Close");
}

void ChooseMouthMode::describe(Describer& d) {
  d.field("isChecked", isChecked).field("Animators", Animators).field("PreviousMode", PreviousMode);
  d.field("Sc_MouthModeManager", Sc_MouthModeManager).field("OpenMasks", OpenMasks);
  d.field("CloseMasks", CloseMasks);
  d.op("OpenSpecificMask", this, &ChooseMouthMode::OpenSpecificMask);
  d.op("CloseSpecificMask", this, &ChooseMouthMode::CloseSpecificMask);
  d.op("CloseAllMasks", this, &ChooseMouthMode::CloseAllMasks);
  d.op("OpenAllMasks", this, &ChooseMouthMode::OpenAllMasks);
  d.op("onClick", this, &ChooseMouthMode::onClick);
  d.op("ShowMask", this, &ChooseMouthMode::ShowMask);
  d.op("HideMask", this, &ChooseMouthMode::HideMask);
}

}  // namespace mw
