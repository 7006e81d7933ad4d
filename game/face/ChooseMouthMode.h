// The four mouth masks (0 mouth, 1 smile, 2 grin, 3 zigzag): animation state machines
// that show which shape of the mouth is being pulled, opened and closed by trigger.
#pragma once
#include <vector>

#include "engine/core/describe.h"

namespace mw {

class Animator;
class DragSystem;

class ChooseMouthMode : public Component {
  MW_COMPONENT(ChooseMouthMode)
 public:
  bool isChecked = false;
  std::vector<Ref<Animator>> Animators;  // in mask order 0 to 3
  int PreviousMode = -1;
  Ref<DragSystem> Sc_MouthModeManager;
  std::vector<Ref<Animator>> OpenMasks;
  std::vector<Ref<Animator>> CloseMasks;

  void start() override;
  void describe(Describer& d) override;

  void OpenSpecificMask(int ID);
  void CloseSpecificMask(int ID);
  void CloseAllMasks();
  void OpenAllMasks();
  // For the controls of the scene: Mode counts from 1 in onClick, from 0 in the others.
  void onClick(int Mode);
  void ShowMask(int Mode);
  void HideMask(int Mode);

 private:
  const Ref<Animator>* mask(int i) const;
};

}  // namespace mw
