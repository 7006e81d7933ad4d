// What animation needs from a renderer's material: named float and colour properties.
// A renderer component implements it; animators find it on the object at a curve's path.
#pragma once
#include <string>

#include "engine/core/mathutil.h"

namespace mw {

class MaterialPropertyTarget {
 public:
  virtual ~MaterialPropertyTarget() = default;
  // False when the material has no such property (the animation then starts from 0).
  virtual bool getFloat(const std::string& name, float& out) const = 0;
  virtual bool getColor(const std::string& name, Color& out) const = 0;
  virtual void setFloat(const std::string& name, float value) = 0;
  virtual void setColor(const std::string& name, const Color& value) = 0;
};

}  // namespace mw
