// The debug scene's camera switch: every tap (or click) steps through which cameras are
// on — both, only the main camera (with its backdrop behind it), only the interface
// camera — and names the step in a text.
#pragma once
#include "engine/core/describe.h"

namespace mw {

namespace ui {
class Text;
}

class DebugSceneManager : public Component {
  MW_COMPONENT(DebugSceneManager)
 public:
  ObjRef G_MainCamera;
  ObjRef G_UiCamera;
  Ref<ui::Text> T_TextIndication;
  ObjRef G_FondMainCamera;

  void StepChange();
  int currentStep() const { return step; }

  void start() override;
  void update() override;
  void describe(Describer& d) override;

 private:
  int step = -1;
};

}  // namespace mw
