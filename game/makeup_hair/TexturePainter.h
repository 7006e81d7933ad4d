// The texture painter of the makeup workshop, on the main camera's object (the hub's
// PainterManager): while the first finger is down it turns the finger's path into brush
// prints on the paintable surfaces of the head, filling a fast finger's jump with the
// points of a smooth curve so that no gap opens. The navigation switches it on and off
// with the makeup workshop and blocks it while a swipe is tracked (B_CanPaint); a finger
// whose press the interface claimed (it began on a control) never paints.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/describe.h"
#include "engine/core/event.h"

namespace mw {

class PaintSurface;
struct RaycastHit;

class TexturePainter : public Component {
  MW_COMPONENT(TexturePainter)
 public:
  // The print's colour and size (the radius as a share of the surface's texture
  // length), set by the brush choice.
  Color brushColor{1, 0, 0, 1};
  float brushScale = 0.02f;
  Vec3 lastPoint{0, 0, 0};
  uint32_t PaintLayer = 1u << 10;
  float F_DistancePoints = 30;
  // While true no stamp is made (a swipe is being tracked).
  bool B_CanPaint = false;
  bool PaintingStart = false;
  Event StartPainting;
  Event StopPainting;

  void update() override;
  // A stroke cut short by switching the painter off ends like a lifted finger: its stop
  // event is raised, so the painting sound stops too.
  void onDisable() override;

  // Every paintable surface of the scene back to its unpainted picture.
  void CleanPaint();

  // The intermediate points of this frame's stroke step (empty when the finger moved
  // less than F_DistancePoints) and the prints it made.
  const std::vector<Vec3>& intermediatePoints() const { return points_; }
  int stampsThisFrame() const { return stampsThisFrame_; }

  void describe(Describer& d) override;

 private:
  bool stampAt(const RaycastHit& hit);
  void breakLine() { lastPrint_ = nullptr; }

  std::vector<Vec3> points_;
  // The stroke's previous print, which the next one on the same surface joins: none at
  // the start of a stroke and after a point that met no surface.
  Ref<PaintSurface> lastPrint_;
  Vec2 lastPrintUv_{0, 0};
  std::vector<Vec3> segment_;
  int stampsThisFrame_ = 0;
};

}  // namespace mw
