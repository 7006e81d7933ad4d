// A facial controller whose local position becomes a pair of animation parameters of the
// head (eyebrows and the four mouth shapes). Clamps, springs back and sounds like the
// bone controllers; it is reached through its handle.
#pragma once
#include <vector>

#include "engine/core/describe.h"

namespace mw {

class Animator;

class ConstraintController : public Component {
  MW_COMPONENT(ConstraintController)
 public:
  Ref<Animator> Tobrik_anim;
  int MouthMode = 0;
  float minY = 0, maxY = 0, minX = 0, maxX = 0;
  bool isARKit = false;
  int SoundID = -1;
  std::vector<Vec3> LastPoints;

  void start() override;
  void lateUpdate() override;
  void describe(Describer& d) override;

  void Clamped() { isClamped = true; }
  void releaseLimits(Vec3& lo, Vec3& hi) const;
  // The parameter pair for a mouth mode, or nullptr names for none.
  static void parameterNames(int mouthMode, const char*& x, const char*& y);

 private:
  void SetMoveEyes() { MovingEyes = false; }
  bool CheckIfAllTheSame(const std::vector<Vec3>& list) const;
  float minZ = 0, maxZ = 0;
  bool isClamped = true;
  bool MovingEyes = false;
  bool SoundLauched = false;
};

}  // namespace mw
