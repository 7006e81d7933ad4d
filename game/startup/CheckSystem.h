// The device check of a character scene: when it wakes, the frame-rate target and the
// head's mesh by the device's memory; half a second after start, the low-polygon head if
// the meter measured 20 frames per second or less. The mesh is chosen at most twice per
// scene and never given back.
#pragma once
#include "engine/core/describe.h"
#include "engine/core/mesh.h"
#include "engine/core/routine.h"

namespace mw {

class ShowFPS;
class SkinnedMeshRenderer;
namespace ui {
class Text;
}

class CheckSystem : public Component {
  MW_COMPONENT(CheckSystem)
 public:
  Ref<ShowFPS> Sc_ShowFps;
  Ref<ui::Text> test;
  Ref<SkinnedMeshRenderer> Tobrik_mesh;
  MeshPtr Low_poly;
  MeshPtr High_poly;

  Routine DecalatedStart();

  // The head gets `mesh`; its collider and paintable surface (when it has them) follow,
  // so painting and touches meet the triangles that are drawn.
  void giveHeadMesh(const MeshPtr& mesh);

  void awake() override;
  void start() override;
  void describe(Describer& d) override;
};

// The frame-rate target alone, for scenes without a device check: 30, vsync off.
class MobilePermonance : public Component {
  MW_COMPONENT(MobilePermonance)
 public:
  void start() override;
  void describe(Describer& d) override {}
};

}  // namespace mw
