/*
 * Converts anchors, pivot and anchored position into the transform's local position, and back when
 * something else moved the transform. Setters and rect() end in refresh(), which absorbs an
 * outside move, resolves the parent chain and writes the position. The written_ fields remember
 * the last write, and a difference from them reveals an outside move. A driven rectangle skips all
 * this and uses the size it was given.
 */
#include "engine/ui/rect_transform.h"

#include "engine/core/describe.h"
#include "engine/ui/ui_camera.h"

namespace mw::ui {

RectTransform* RectTransform::parentRect() const {
  Transform* p = gameObject()->transform().parent();
  return p ? p->gameObject()->getComponent<RectTransform>() : nullptr;
}

Rect RectTransform::parentRectNow() {
  RectTransform* p = parentRect();
  // Without a parent rectangle the anchors add neither offset nor size, so sizeDelta alone is the
  // size.
  if (!p) return Rect{};
  return p->rect();
}

Vec2 RectTransform::anchorReference(const Rect& parent) const {
  // The reference point lies between the anchors at the pivot's fraction: anchors 0 and 1 with
  // pivot 0.5 give the parent's middle.
  Vec2 a = anchorMin_ + (anchorMax_ - anchorMin_) * pivot_;
  return parent.min() + parent.size() * a;
}

void RectTransform::absorbExternalMove() {
  // Before the first write there is nothing to compare with, so the initial local position is not
  // taken for a move.
  if (driven_ || !hasWritten_) return;
  Vec3 lp = transform().localPosition();
  Vec2 now(lp.x, lp.y);
  if (transform().parent() != writtenParent_) {
    // Re-parented: the local position stands (a move keeping the world pose computed
    // it); the anchored position is what puts it there under the new parent.
    anchoredPosition_ = now - anchorReference(parentRectNow());
    written_ = now;
    writtenParent_ = transform().parent();
  } else if (now != written_) {
    // Measured from the reference of the last write, since the parent may have been resized since
    // then.
    anchoredPosition_ = now - writtenRef_;
    written_ = now;
  }
}

void RectTransform::refresh() {
  if (driven_) return;
  // Must come before the write below, which would otherwise erase an outside move.
  absorbExternalMove();
  Rect pr = parentRectNow();  // refreshes the parents first
  Vec2 ref = anchorReference(pr);
  Vec2 pos = ref + anchoredPosition_;
  Vec3 lp = transform().localPosition();
  // Only x and y are derived here; z keeps its value.
  transform().setLocalPosition(Vec3(pos, lp.z));
  written_ = pos;
  writtenRef_ = ref;
  writtenParent_ = transform().parent();
  hasWritten_ = true;
}

Vec2 RectTransform::anchoredPosition() {
  absorbExternalMove();
  return anchoredPosition_;
}

void RectTransform::setAnchorMin(Vec2 v) {
  // Absorbed while the old anchors still hold, because after a re-parent the conversion uses the
  // current ones.
  absorbExternalMove();
  anchorMin_ = v;
  refresh();
}
void RectTransform::setAnchorMax(Vec2 v) {
  absorbExternalMove();
  anchorMax_ = v;
  refresh();
}
void RectTransform::setAnchors(Vec2 mn, Vec2 mx) {
  absorbExternalMove();
  anchorMin_ = mn;
  anchorMax_ = mx;
  refresh();
}
void RectTransform::setPivot(Vec2 v) {
  absorbExternalMove();
  pivot_ = v;
  refresh();
}
void RectTransform::setSizeDelta(Vec2 v) {
  absorbExternalMove();
  sizeDelta_ = v;
  refresh();
}
void RectTransform::setAnchoredPosition(Vec2 v) {
  // Without this, refresh() would discover a pending outside move and replace v with it.
  absorbExternalMove();
  anchoredPosition_ = v;
  refresh();
}
void RectTransform::setSizeWithCurrentAnchors(Vec2 size) {
  Rect pr = parentRectNow();
  // Solves the size formula of rect() for sizeDelta: parent 200, anchors 0..1 and a wanted 150
  // give -50.
  setSizeDelta(size - pr.size() * (anchorMax_ - anchorMin_));
}
void RectTransform::stretchToParent() {
  absorbExternalMove();
  anchorMin_ = Vec2(0);
  anchorMax_ = Vec2(1);
  sizeDelta_ = Vec2(0);
  anchoredPosition_ = Vec2(0);
  refresh();
}

Rect RectTransform::rect() {
  Vec2 size;
  if (driven_) {
    size = drivenSize_;
  } else {
    refresh();
    Rect pr = parentRectNow();
    size = pr.size() * (anchorMax_ - anchorMin_) + sizeDelta_;
  }
  // Puts the pivot at the local origin: size 100 with pivot 0.25 starts at -25.
  return Rect{-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

void RectTransform::worldCorners(Vec3 out[4]) {
  Rect r = rect();
  Mat4 m = transform().localToWorld();
  Vec2 c[4] = {{r.x, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}};
  for (int i = 0; i < 4; ++i) out[i] = Vec3(m * Vec4(c[i], 0, 1));
}

std::array<Vec3, 4> RectTransform::worldCorners() {
  std::array<Vec3, 4> a;
  worldCorners(a.data());
  return a;
}

Rect RectTransform::screenRect(Camera* cam) {
  Vec3 c[4];
  worldCorners(c);
  // Starts inverted, so the first corner sets both bounds.
  Vec2 mn(1e30f), mx(-1e30f);
  for (auto& p : c) {
    Vec2 s = worldToScreen(cam, p);
    mn = glm::min(mn, s);
    mx = glm::max(mx, s);
  }
  return Rect{mn.x, mn.y, mx.x - mn.x, mx.y - mn.y};
}

void RectTransform::describe(Describer& d) {
  d.field("anchorMin", anchorMin_)
      .field("anchorMax", anchorMax_)
      .field("pivot", pivot_)
      .field("sizeDelta", sizeDelta_)
      .readOnly("anchoredPosition", [this] {
        Vec2 a = anchoredPosition();
        return Json::array({a.x, a.y});
      })
      .readOnly("rect", [this] {
        Rect r = rect();
        return Json::array({r.x, r.y, r.width, r.height});
      });
  d.op("setAnchoredPosition", 2, [this](const Json& a) {
    if (a.size() >= 2 && a[0].is_number() && a[1].is_number())
      setAnchoredPosition(Vec2(a[0].get<float>(), a[1].get<float>()));
  });
}

}  // namespace mw::ui
