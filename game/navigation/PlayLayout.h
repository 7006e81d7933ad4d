// The interface laid out for the play options: with bigger buttons every control listed
// is drawn kBigScale times bigger, at its own bigger-buttons place (or its place scaled
// from its anchor); left-handed, the tool columns and the cords stand mirrored across
// the screen's middle. What each element is, and its places, the scene lists once when
// it is built; the layout is applied as the scene wakes and again whenever an option
// changes (from the options panel, at once). A sliding tool's resting place moves with
// it, and a tool slid away stays away, on its own side.
#pragma once
#include <vector>

#include "engine/core/describe.h"
#include "engine/core/object.h"

namespace mw {

class MenusAnimationsManager;
namespace ui {
class RectTransform;
}

class PlayLayout : public Component {
  MW_COMPONENT(PlayLayout)
 public:
  struct Place {
    bool mirror = false;     // left-handed: mirrored across the middle
    bool grow = false;       // bigger buttons: drawn kBigScale times bigger
    bool bigPlaced = false;  // bigger buttons: at bigPos (else its place scaled from its anchor when it grows)
    Vec2 bigPos{0, 0};
    bool bigSized = false;   // bigger buttons: of bigSize (a window or table made to hold its grown controls)
    Vec2 bigSize{0, 0};
  };
  // The workshop navigation whose sliding tools' resting places follow (may be empty).
  Ref<MenusAnimationsManager> Sc_Navigation;

  // Lists an element with its place as built now (what the options change it from).
  void add(ui::RectTransform* rt, const Place& p);
  int count() const { return int(entries_.size()); }

  void awake() override;
  void update() override;
  void describe(Describer& d) override;

  // Lays everything out for the options as they are now.
  void Apply();

 private:
  struct Entry {
    Ref<ui::RectTransform> rt;
    Place place;
    Vec2 anchorMin, anchorMax, pivot, pos, size;
    Vec3 scale;
    bool mirrored = false;  // as laid out now
  };
  std::vector<Entry> entries_;
  bool applied_ = false, big_ = false, left_ = false;
};

}  // namespace mw
