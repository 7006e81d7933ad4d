/*
 * Builds clips by chaining: the typed helpers fill in a ClipCurve and pass it to add(), which
 * returns the clip itself, and localTime() turns running time into a time on those curves.
 */
#include "engine/anim/animation_clip.h"

#include <algorithm>
#include <cmath>

namespace mw {

AnimationClip& AnimationClip::add(ClipCurve c) {
  // Only ever raises the length, so a longer value set by hand beforehand stays.
  length = std::max(length, c.curve.duration());
  curves.push_back(std::move(c));
  return *this;
}
AnimationClip& AnimationClip::position(const std::string& p, int axis, AnimationCurve c) {
  return add({p, ClipProperty::LocalPosition, "", axis, std::move(c)});
}
AnimationClip& AnimationClip::euler(const std::string& p, int axis, AnimationCurve c) {
  return add({p, ClipProperty::LocalEuler, "", axis, std::move(c)});
}
AnimationClip& AnimationClip::scale(const std::string& p, int axis, AnimationCurve c) {
  return add({p, ClipProperty::LocalScale, "", axis, std::move(c)});
}
AnimationClip& AnimationClip::blendShape(const std::string& p, const std::string& s, AnimationCurve c) {
  return add({p, ClipProperty::BlendShape, s, 0, std::move(c)});
}
AnimationClip& AnimationClip::materialFloat(const std::string& p, const std::string& n, AnimationCurve c) {
  return add({p, ClipProperty::MaterialFloat, n, 0, std::move(c)});
}
AnimationClip& AnimationClip::materialColor(const std::string& p, const std::string& n, int ch,
                                            AnimationCurve c) {
  return add({p, ClipProperty::MaterialColor, n, ch, std::move(c)});
}

float AnimationClip::localTime(float t) const {
  // The negated comparisons make NaN give 0 as well. At 5 s, a 2 s clip gives 1 when looping and 2
  // when held.
  if (!(length > 0) || !(t > 0)) return 0;
  if (loop) return std::fmod(t, length);
  return std::min(t, length);
}

}  // namespace mw
