// The shower's water in the world: the spray and the wash spheres leave from the nozzle
// under the shower handle, which is a control of the interface canvas.
#pragma once
#include "engine/core/describe.h"

namespace mw {

class Camera;
namespace ui {
class RectTransform;
}

// Puts its object (the 3D nozzle with the water effects and the wash sphere spawn point)
// under the screen point of the handle's grab point, `Depth` in front of the main camera,
// and points it down toward the head, tilted with the handle. Like the rose of a real
// shower it fans its water: the aim sways slowly from the front of the head into its
// depth and back, so the wash spheres thrown one after the other rinse the whole cap
// behind the visible face of the hair too.
class ShowerNozzle : public Component {
  MW_COMPONENT(ShowerNozzle)
 public:
  Ref<ui::RectTransform> Handle;
  ObjRef GrabPoint;
  Ref<Camera> InterfaceCamera;
  // The visible spray, put under the same screen point but nearer the camera, in front
  // of the hair, and aimed without the sway, over the face of the hair where the child
  // sees it land.
  ObjRef Spray;
  float Depth = 3.9f;
  float SprayDepth = 2.6f;
  // Where the water goes with the handle upright (world, before the tilt).
  Vec3 RestDirection{-1.f, -0.5f, 0.f};
  // The depth part of the aim sways between these, once per FanPeriod seconds.
  float FanDepthMin = 0.1f, FanDepthMax = 4.f, FanPeriod = 0.7f;
  Vec2 ScreenOffset{-40.f, -30.f};  // reference pixels from the grab point to the rose

  void lateUpdate() override;
  void describe(Describer& d) override;
};

}  // namespace mw
