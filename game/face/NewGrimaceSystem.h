// The mouth grimace system: pulls the mouth with one or two fingers. This piece holds
// the touch-ownership marker and flags the rest of the scene reads; the gesture itself
// lands with the mouth work.
#pragma once
#include "engine/core/describe.h"

namespace mw {

class GameManagerScript;

class NewGrimaceSystem : public Component {
  MW_COMPONENT(NewGrimaceSystem)
 public:
  Ref<GameManagerScript> Sc_GameManager;
  // Screen position of the first finger on the mouth; zero while no mouth gesture runs.
  Vec3 V3_StartPos{0, 0, 0};
  Vec3 V3_SecondStartPos{0, 0, 0};
  int I_MouthMode = -1;
  bool IsARKitTest = false;

  void describe(Describer& d) override {
    d.field("V3_StartPos", V3_StartPos).field("V3_SecondStartPos", V3_SecondStartPos);
    d.field("I_MouthMode", I_MouthMode).field("IsARKitTest", IsARKitTest);
  }
};

}  // namespace mw
