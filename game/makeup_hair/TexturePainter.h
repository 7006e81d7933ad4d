// The texture painter of the makeup workshop, on the main camera's object. This piece
// carries the switches the navigation drives; the stroke lands with the makeup work.
#pragma once
#include <cstdint>

#include "engine/core/describe.h"

namespace mw {

class TexturePainter : public Component {
  MW_COMPONENT(TexturePainter)
 public:
  Vec3 lastPoint{0, 0, 0};
  uint32_t PaintLayer = 1u << 10;
  float F_DistancePoints = 30;
  // While true no stamp is made (a swipe is being tracked).
  bool B_CanPaint = false;
  bool PaintingStart = false;

  void describe(Describer& d) override {
    d.field("lastPoint", lastPoint).field("PaintLayer", PaintLayer);
    d.field("F_DistancePoints", F_DistancePoints).field("B_CanPaint", B_CanPaint);
    d.field("PaintingStart", PaintingStart);
  }
};

}  // namespace mw
