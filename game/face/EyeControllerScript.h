// The eyes, on "EyeTarget": the random glance of the look target, the blink in the hair
// and pose workshops, the pupil rolled over its eyeball by a finger in the grimace
// workshop, and closing and opening the four eyelid controllers to their saved positions.
#pragma once
#include <cstdint>

#include "engine/core/describe.h"

namespace mw {

class GameManagerScript;

class EyeControllerScript : public Component {
  MW_COMPONENT(EyeControllerScript)
 public:
  Ref<GameManagerScript> Sc_Manager;
  ObjRef L_eye_bot, L_eye_top, R_eye_bot, R_eye_top;
  ObjRef DebugSphere;
  // Limits of this object's local position: where the random look may take it.
  float minX = 0, maxX = 0, minY = 0, maxY = 0, minZ = 0, maxZ = 0;
  float top_Y = 0;  // local y of a closed top lid
  float bot_Y = 0;  // local y of a closed bottom lid
  bool CanLook = true;
  bool B_PupilTouched = false;
  bool EyesClosed = false;
  uint32_t HandlesLayer = 0;
  uint32_t EyeLayer = 0;
  // Screen position of a touch-down in the grimace workshop that hit HandlesLayer; zero
  // otherwise. The drag system starts nothing while it is set.
  Vec3 V3_InitialPos{0, 0, 0};
  ObjRef T_PupilSelected;

  void onEnable() override;
  void update() override;
  void lateUpdate() override;
  void describe(Describer& d) override;

  void CloseEye(bool blink);
  void OpenEye();
  void Blink();
  // Keeps the lids' current local positions as the positions they open to; while the
  // eyes are held shut it keeps the open positions saved before.
  void SaveEyepos();
  void ResetEyepos();
  struct OpenLids { Vec3 leftBottom, leftTop, rightBottom, rightTop; };
  OpenLids savedOpenLids() const { return {LB_start, LT_start, RB_start, RT_start}; }
  void RandomLook();

  bool eyesClosing() const { return EyesClosing; }
  GameObject* leftEyeball() const { return T_LeftEyeball.get(); }
  GameObject* rightEyeball() const { return T_RightEyeball.get(); }

  // One step of the blink routine: blink now in the hair and pose workshops unless closed.
  void blinkIfItsTime();
  // One pass of the pupil drag; false when the drag has ended.
  bool pupilDragPass();

 private:
  GameManagerScript* hub() const;
  void SetClamp();
  void ResetClamp();
  void PupilDragInitialisation();
  void setLidsClamped(bool on);
  int workshop() const;
  bool arkitTest() const;

  Vec3 LB_start{0, 0, 0}, LT_start{0, 0, 0}, RB_start{0, 0, 0}, RT_start{0, 0, 0};
  bool EyesClosing = false;
  ObjRef T_LeftEyeball, T_RightEyeball;
};

}  // namespace mw
