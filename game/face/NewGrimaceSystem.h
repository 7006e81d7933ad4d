// The mouth grimace system: in the grimace workshop the mouth is pulled directly on the
// face. One finger moves one corner up or down and stretches it sideways; two fingers
// spread or pinch it into a smile or move together into a zigzag. It writes the mouth
// controllers, shows the active shape through the masks and saves the face on release.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/describe.h"
#include "engine/core/input.h"

namespace mw {

class GameManagerScript;
class ChooseMouthMode;
namespace ui {
class Button;
}

class NewGrimaceSystem : public Component {
  MW_COMPONENT(NewGrimaceSystem)
 public:
  Ref<GameManagerScript> Sc_GameManager;
  Ref<ChooseMouthMode> Sc_MouthMode;
  uint32_t Lm_Mouth = 0;
  // Screen position of the first finger on the mouth; zero while no mouth gesture runs.
  // Neither a swipe nor a handle drag starts while it is set.
  Vec3 V3_StartPos{0, 0, 0};
  Vec3 V3_SecondStartPos{0, 0, 0};
  // Two-finger mode of the running gesture: -1 not decided, 0 zigzag, 1 smile.
  int I_MouthMode = -1;
  Vec3 V3_ColliderScreenCenter{0, 0, 0};
  ObjRef Trs_Collider;
  Vec3 ColliderStartPos{0, 0, 0};
  std::vector<Vec3> LastPoints;
  bool IsARKitTest = false;

  void awake() override;
  void start() override;
  void update() override;
  void describe(Describer& d) override;

  void SaveMouthPos();
  bool PointIsRightOfPoint(const Vec3& point, const Vec3& base) const { return point.x - base.x > 0; }

  // One pass of the touch routine; false when the gesture is over.
  bool moveMouthPass();
  void beginGesture() { I_MouthMode = -1; }
  void setArkitButton(ui::Button* b);

 private:
  GameManagerScript* hub() const;
  float screenHeight() const;
  void MoveMouthAdaptable();
  static float CheckFloatBorder(float value, float max);
  bool CheckIfAllTheSame(const std::vector<Vec3>& list) const;
  static float _360To180(float angle) { return angle > 180 ? angle - 360 : angle; }
  void twoFingerPass(const Touch& a, const Touch& b);
  void oneFingerPass();
  void hideArkitButton();

  int FistTouchIndex = -1;
  int SecondTouchIndex = -1;
  float F_LastSmileXValue = 0, F_LastSmileYValue = 0;
  float F_LastGrinRightValue = 0, F_LastGrinLeftValue = 0;
  float F_LastZigZagYValue = 0;
  float F_LastMouthXValue = 0, F_LastMouthYValue = 0;
  float F_SmileXMaxValue = 1, F_SmileYMaxValue = 1;
  float F_GrinXMaxValue = 1, F_GrinYMaxValue = 1;
  float F_GrinRightValue = 0;
  float F_GrinLeftValue = 0;
  float F_ZigZagYMaxValue = 1;
  float F_ZigZagYValue = 1;
  float F_MouthXMaxValue = 1, F_MouthYMaxValue = 1;
  float F_MouthXValue = 0;
  float F_MouthYValue = 0;
  bool RightOfMouth = false;
  bool SoundLauched = false;
  Ref<ui::Button> ArkitButton;
};

}  // namespace mw
