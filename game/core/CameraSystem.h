// The camera rig of a character scene: moves the main camera between the view points
// placed in the scene (the head's normal view, the pose workshop's view, a close and a
// middle view, the selfie view). A move is asked for by writing its command into `way`;
// the smooth moves follow the head when a new body pose has moved it.
#pragma once
#include <string>

#include "engine/core/describe.h"
#include "engine/core/routine.h"

namespace mw {

class GameManagerScript;

class CameraSystem : public Component {
  MW_COMPONENT(CameraSystem)
 public:
  // Closer than this, the camera is on its view point.
  static constexpr float kArrived = 0.00001f;

  Ref<GameManagerScript> Sc_GameManager;
  float rotSpeed = 2.5f;
  ObjRef MainCamera;
  ObjRef start_point;
  ObjRef end_point;
  ObjRef Close_View;
  ObjRef Mid_View;
  ObjRef Selfie_View;
  float time = 0.4f;
  std::string way = "none";
  Vec3 V3_HeadOrigin{0, 0, 0};

  void start() override;
  void update() override;
  void describe(Describer& d) override;

  void go(const std::string& input_way) { way = input_way; }
  void SetHeadPosition();

  Vec3 headDifference() const { return HeadDifference; }

 private:
  Routine WaitAndSetHeadPosition();
  GameObject* headParent() const;
  void smoothTo(GameObject* point);

  Vec3 velocity{0, 0, 0};
  Vec3 HeadDifference{0, 0, 0};
  // The last command that moved the camera ("" before any).
  std::string lastWay_;
};

}  // namespace mw
