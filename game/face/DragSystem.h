// Drags the facial controllers and mouth handles with one finger: picks the handle under
// a new touch by ray, keeps it under the finger at its pick-up depth, keeps one mouth
// handle group live, and remembers the object picked last (the eyes look at it).
#pragma once
#include <cstdint>

#include "engine/core/describe.h"

namespace mw {

class GameManagerScript;

class DragSystem : public Component {
  MW_COMPONENT(DragSystem)
 public:
  Ref<GameManagerScript> Sc_GameManager;
  ObjRef LastController;
  ObjRef MouthHandle, SmileHandle, GrinHandle, ZigzagHandle;
  ObjRef Mouth, Smile, Grin, Zigzag;
  uint32_t HandlesLayer = 1u << 8;
  bool AllEnabled = false;
  int MouthMode = 1;

  void start() override;
  void update() override;
  void describe(Describer& d) override;

  void EnableAllMouth();
  void EnableMouth01();
  void EnableMouth02();
  void EnableMouth03();
  void EnableMouth04();

  bool isDragging() const { return dragging; }

 private:
  void enableOnly(GameObject* keep);
  float dist = 0;
  bool dragging = false;
  Vec3 offset{0, 0, 0};
  Ref<GameObject> toDrag;
};

}  // namespace mw
