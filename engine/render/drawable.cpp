// Shared renderer component parts: material instancing and the described fields.
#include "engine/render/drawable.h"

#include "engine/core/describe.h"

namespace mw {

// Resolves which material and property values a renderer draws with. The first entry of materials
// is either shared with other renderers or, once material() has run, this renderer's own, and
// instanced_ records which. Lookups try the override blocks first and then a material, so clearing
// the blocks brings the material's values back.
void Drawable::setSharedMaterial(MaterialPtr m) {
  if (materials.empty()) materials.push_back(std::move(m));
  else materials[0] = std::move(m);
  // The new material counts as shared, so the next material() call clones it.
  instanced_.on = false;
}

MaterialPtr Drawable::material() {
  if (materials.empty()) {
    materials.push_back(std::make_shared<Material>());
    instanced_.on = true;
  } else if (!instanced_.on) {
    // Only this renderer's slot changes; later calls return the same copy.
    if (materials[0]) materials[0] = materials[0]->clone();
    else materials[0] = std::make_shared<Material>();
    instanced_.on = true;
  }
  return materials[0];
}

bool Drawable::getFloat(const std::string& name, float& out) const {
  if (auto it = blockFloats_.find(name); it != blockFloats_.end()) {
    out = it->second;
    return true;
  }
  MaterialPtr m = sharedMaterial();
  if (!m || !m->hasProperty(name)) return false;
  out = m->getFloat(name);
  return true;
}

bool Drawable::getColor(const std::string& name, Color& out) const {
  if (auto it = blockColors_.find(name); it != blockColors_.end()) {
    out = it->second;
    return true;
  }
  MaterialPtr m = sharedMaterial();
  if (!m || !m->hasProperty(name)) return false;
  out = m->getColor(name);
  return true;
}

void Drawable::clearPropertyOverrides() {
  blockColors_.clear();
  blockFloats_.clear();
}

// Unlike getColor, this falls back to the material passed in, which need not be the first.
Color Drawable::drawColor(const Material& m, const std::string& name) const {
  auto it = blockColors_.find(name);
  return it != blockColors_.end() ? it->second : m.getColor(name);
}

float Drawable::drawFloat(const Material& m, const std::string& name) const {
  auto it = blockFloats_.find(name);
  return it != blockFloats_.end() ? it->second : m.getFloat(name);
}

void Drawable::describe(Describer& d) {
  d.field("sortingOrder", sortingOrder);
  d.readOnly("materials", [this] {
    Json a = Json::array();
    for (auto& m : materials) a.push_back(m ? Json(m->name) : Json());
    return a;
  });
}

}  // namespace mw
