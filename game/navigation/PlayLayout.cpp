/*
 * Records how each listed element was built and lays it out again from that record for the current
 * play options. add() fills the entries, awake() applies them, and update() compares the options
 * with those last applied. Since Apply() starts from the record and not from the present layout,
 * repeated calls do not add up.
 */
#include "game/navigation/PlayLayout.h"

#include "engine/ui/rect_transform.h"
#include "game/core/PlayOptions.h"
#include "game/navigation/MenusAnimationsManager.h"

namespace mw {

void PlayLayout::add(ui::RectTransform* rt, const Place& p) {
  if (!rt) return;
  Entry e;
  e.rt = rt;
  e.place = p;
  // These must be the built values: every later layout is worked out from them.
  e.anchorMin = rt->anchorMin();
  e.anchorMax = rt->anchorMax();
  e.pivot = rt->pivot();
  e.pos = rt->anchoredPosition();
  e.size = rt->sizeDelta();
  e.scale = rt->transform().localScale();
  entries_.push_back(e);
  // An element listed after the scene woke takes the options at once.
  if (applied_) Apply();
}

void PlayLayout::awake() { Apply(); }

void PlayLayout::update() {
  if (big_ != PlayOptions::biggerButtons() || left_ != PlayOptions::leftHanded()) Apply();
}

void PlayLayout::Apply() {
  const bool big = PlayOptions::biggerButtons(), left = PlayOptions::leftHanded();
  MenusAnimationsManager* nav = Sc_Navigation.get();
  for (Entry& e : entries_) {
    ui::RectTransform* rt = e.rt.get();
    if (!rt) continue;
    const Place& p = e.place;
    const bool mirror = left && p.mirror;
    Vec2 pos = e.pos;
    if (big && p.bigPlaced) pos = p.bigPos;
    else if (big && p.grow) pos = e.pos * PlayOptions::kBigScale;
    Vec2 mn = e.anchorMin, mx = e.anchorMax, pivot = e.pivot;
    // Mirroring swaps the two anchor edges so that min stays below max: 0.1 to 0.3 becomes 0.7 to
    // 0.9, a pivot of 0 becomes 1, and x 40 becomes -40.
    if (mirror) {
      mn.x = 1 - e.anchorMax.x;
      mx.x = 1 - e.anchorMin.x;
      pivot.x = 1 - e.pivot.x;
      pos.x = -pos.x;
    }
    // A sliding tool keeps where it is against its resting place: slid away, it stays
    // away (on the side it now slides to).
    Vec2 now = pos;
    if (Vec2* rest = nav ? nav->restingPlaceOf(rt) : nullptr) {
      // The offset is measured before the resting place is overwritten, and its x flips only when
      // the side changes. With rest 40 and the tool at -160, away is -200; mirrored, rest becomes
      // -40 and the tool goes to 160.
      Vec2 away = rt->anchoredPosition() - *rest;
      if (mirror != e.mirrored) away.x = -away.x;
      now = pos + away;
      *rest = pos;
    }
    e.mirrored = mirror;
    rt->setAnchors(mn, mx);
    rt->setPivot(pivot);
    rt->setSizeDelta(big && p.bigSized ? p.bigSize : e.size);
    rt->setAnchoredPosition(now);
    rt->transform().setLocalScale(big && p.grow ? e.scale * PlayOptions::kBigScale : e.scale);
  }
  applied_ = true;
  big_ = big;
  left_ = left;
}

void PlayLayout::describe(Describer& d) {
  d.field("Sc_Navigation", Sc_Navigation);
  d.readOnly("count", [this] { return Json(count()); });
  d.readOnly("biggerButtons", [this] { return Json(big_); });
  d.readOnly("leftHanded", [this] { return Json(left_); });
  d.op("Apply", this, &PlayLayout::Apply);
}

}  // namespace mw
