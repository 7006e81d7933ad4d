// An interface rectangle: anchors in the parent rectangle, a pivot, a size delta and an
// anchored position. It drives its object's local position (x, y) from those; the
// object's local scale and rotation still apply. A local position written straight to
// the transform (a script, a re-parent keeping the world pose) is taken back into the
// anchored position at the next query.
#pragma once
#include <array>

#include "engine/core/object.h"

namespace mw {
class Camera;
}

namespace mw::ui {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  Vec2 min() const { return {x, y}; }
  Vec2 max() const { return {x + width, y + height}; }
  Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  Vec2 size() const { return {width, height}; }
  bool contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
};

class RectTransform : public Component {
  MW_COMPONENT(RectTransform)
 public:
  Vec2 anchorMin() const { return anchorMin_; }
  Vec2 anchorMax() const { return anchorMax_; }
  Vec2 pivot() const { return pivot_; }
  Vec2 sizeDelta() const { return sizeDelta_; }
  Vec2 anchoredPosition();
  void setAnchorMin(Vec2 v);
  void setAnchorMax(Vec2 v);
  void setAnchors(Vec2 mn, Vec2 mx);
  void setPivot(Vec2 v);
  void setSizeDelta(Vec2 v);
  void setAnchoredPosition(Vec2 v);
  // Size along the axis, keeping anchors: sizeDelta absorbs the difference.
  void setSizeWithCurrentAnchors(Vec2 size);
  // Fills the parent: anchors 0..1, no size delta, anchored position 0.
  void stretchToParent();

  // The rectangle in the object's local space (the pivot at the origin).
  Rect rect();
  // Corners in world space: bottom-left, top-left, top-right, bottom-right.
  void worldCorners(Vec3 out[4]);
  std::array<Vec3, 4> worldCorners();
  // The corners projected to the screen, as the smallest enclosing rectangle in pixels.
  // cam == nullptr: an overlay canvas (world units are pixels).
  Rect screenRect(Camera* cam);

  // Writes the local position from the anchors; called by the layout pass and before
  // every geometric query (parents first).
  void refresh();
  // The canvas drives its own rectangle.
  void setDriven(bool d) { driven_ = d; }
  bool driven() const { return driven_; }
  // The canvas sets its rectangle's size directly.
  void setDrivenSize(Vec2 size) { drivenSize_ = size; }

  RectTransform* parentRect() const;
  void describe(Describer& d) override;

 private:
  void absorbExternalMove();
  Vec2 anchorReference(const Rect& parent) const;
  Rect parentRectNow();

  Vec2 anchorMin_{0.5f, 0.5f}, anchorMax_{0.5f, 0.5f};
  Vec2 pivot_{0.5f, 0.5f};
  Vec2 sizeDelta_{100, 100};
  Vec2 anchoredPosition_{0, 0};
  Vec2 written_{0, 0};     // the local xy written last time
  Vec2 writtenRef_{0, 0};  // the anchor reference used then
  const Transform* writtenParent_ = nullptr;  // the parent then
  bool hasWritten_ = false;
  bool driven_ = false;
  Vec2 drivenSize_{0, 0};
};

}  // namespace mw::ui
