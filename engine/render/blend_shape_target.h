// What animation needs from a renderer with blend shapes: look a shape up by name, read
// and write its weight (0..100). The skinned mesh renderer implements it; animators
// find it among the components of the object at a clip curve's path.
#pragma once
#include <string>

namespace mw {

class BlendShapeTarget {
 public:
  virtual ~BlendShapeTarget() = default;
  // -1 when the current mesh has no such shape.
  virtual int blendShapeIndex(const std::string& name) const = 0;
  virtual float blendShapeWeight(int index) const = 0;
  virtual void setBlendShapeWeight(int index, float weight) = 0;
};

}  // namespace mw
