// An animation clip: curves that drive, at a path below the animator's object, a
// transform's local position / Euler angles / scale, a blend-shape weight, or a material
// float or colour channel. Clips are shared data, built by content code.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animation_curve.h"

namespace mw {

enum class ClipProperty { LocalPosition, LocalEuler, LocalScale, BlendShape, MaterialFloat, MaterialColor };

struct ClipCurve {
  std::string path;  // "" is the animator's own object; "Head/Jaw" walks child names
  ClipProperty property = ClipProperty::LocalPosition;
  std::string name;  // blend shape or material property name
  int axis = 0;      // x y z for transforms, r g b a for colours
  AnimationCurve curve;
};

class AnimationClip {
 public:
  AnimationClip() = default;
  explicit AnimationClip(std::string n, bool looping = false) : name(std::move(n)), loop(looping) {}

  std::string name;
  float length = 0;  // seconds; grows to the last key as curves are added
  bool loop = false;
  std::vector<ClipCurve> curves;

  AnimationClip& add(ClipCurve c);
  AnimationClip& position(const std::string& path, int axis, AnimationCurve c);
  AnimationClip& euler(const std::string& path, int axis, AnimationCurve c);
  AnimationClip& scale(const std::string& path, int axis, AnimationCurve c);
  AnimationClip& blendShape(const std::string& path, const std::string& shape, AnimationCurve c);
  AnimationClip& materialFloat(const std::string& path, const std::string& prop, AnimationCurve c);
  AnimationClip& materialColor(const std::string& path, const std::string& prop, int channel,
                               AnimationCurve c);

  // Clip-local time for a time since the clip started: wrapped when looping, else held.
  float localTime(float t) const;
};

using ClipPtr = std::shared_ptr<AnimationClip>;

}  // namespace mw
