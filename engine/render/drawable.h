// What every drawn component shares (mesh renderers, skinned mesh renderers): its
// materials, its sorting order, and the mesh it draws this frame. The enabled flag of
// the component says whether it is drawn. Animation writes material properties through
// a per-renderer override block, so an animated colour changes this renderer only.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/material_property_target.h"
#include "engine/core/object.h"
#include "engine/render/material.h"
#include "engine/core/mesh.h"

namespace mw {

class Drawable : public Component, public MaterialPropertyTarget {
 public:
  // The mesh is drawn once per material (a second material draws it again on top).
  std::vector<MaterialPtr> materials;
  // Among transparent surfaces of one render queue, higher orders draw later (on top).
  int sortingOrder = 0;

  // The first material as shared with other renderers.
  MaterialPtr sharedMaterial() const { return materials.empty() ? nullptr : materials[0]; }
  void setSharedMaterial(MaterialPtr m);
  // This renderer's own copy of the first material, made on first use, so that a colour
  // set here changes no other renderer (clones of a template object each get their own).
  MaterialPtr material();

  // The mesh as it is drawn now (deformed for skinned meshes) in this object's local
  // space; null draws nothing.
  virtual MeshPtr meshToDraw() = 0;

  // Per-renderer property overrides (drawn over every material of this renderer). Reads
  // fall back to the first material; false when neither has the property.
  bool getFloat(const std::string& name, float& out) const override;
  bool getColor(const std::string& name, Color& out) const override;
  void setFloat(const std::string& name, float value) override { blockFloats_[name] = value; }
  void setColor(const std::string& name, const Color& value) override { blockColors_[name] = value; }
  void clearPropertyOverrides();
  // What the renderer draws with: the override when set, else the material's value.
  Color drawColor(const Material& m, const std::string& name) const;
  float drawFloat(const Material& m, const std::string& name) const;

  void describe(Describer& d) override;

 private:
  // Copies of a renderer start without their own material instance.
  struct InstanceFlag {
    bool on = false;
    InstanceFlag() = default;
    InstanceFlag(const InstanceFlag&) {}
    InstanceFlag& operator=(const InstanceFlag&) { return *this; }
  };
  InstanceFlag instanced_;
  std::map<std::string, Color> blockColors_;
  std::map<std::string, float> blockFloats_;
};

}  // namespace mw
