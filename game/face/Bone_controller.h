// A facial controller that drives one bone of the head directly: keeps itself inside its
// drag limits, springs back elastically past its release limits when the finger lets go,
// moves or turns its bone, aims the eyes at itself while dragged, and sounds while moving.
#pragma once
#include <vector>

#include "engine/core/describe.h"

namespace mw {

class Bone_controller : public Component {
  MW_COMPONENT(Bone_controller)
 public:
  ObjRef bone;
  ObjRef offset_obj;
  bool rotation = false;
  bool EyeLid = false;
  bool isNose = false;
  bool LeftEar = false;
  bool RightEar = false;
  float minY = 0, maxY = 0, minX = 0, maxX = 0, minZ = 0, maxZ = 0;
  bool isClamped = true;
  int SoundID = 0;
  int ControllerID = 0;
  std::vector<Vec3> LastPoints;
  bool isARKit = false;

  void start() override;
  void lateUpdate() override;
  void describe(Describer& d) override;

  void Clamped() { isClamped = true; }
  // Drag limits for the local position (the nose may go twice as far).
  void dragLimits(Vec3& lo, Vec3& hi) const;
  // Release limits: where a let-go controller springs back to.
  void releaseLimits(Vec3& lo, Vec3& hi) const;

 private:
  void SetMoveEyes() { MovingEyes = false; }
  bool CheckIfAllTheSame(const std::vector<Vec3>& list) const;
  void KeyboardContoller();
  void driveBone();
  bool MovingEyes = false;
  bool SoundLauched = false;
};

}  // namespace mw
