// Material properties by name.
#include "engine/render/material.h"

#include "engine/render/texture.h"

namespace mw {

namespace {
// A kind not named here counts as opaque, so a new blended shader has to be added to this test.
int queueFor(ShaderKind k) {
  return (k == ShaderKind::UnlitTransparent || k == ShaderKind::Sprite) ? Material::kQueueTransparent
                                                                         : Material::kQueueOpaque;
}
}  // namespace

Material::Material(ShaderKind kind, std::string n) : name(std::move(n)), shader_(kind), queue_(queueFor(kind)) {
  // White leaves a product unchanged, and hasProperty() is true for these two names from the
  // start.
  colors_["_Color"] = Color(1);
  colors_["_TintColor"] = Color(1);
}

std::shared_ptr<Material> Material::create(ShaderKind kind, const Color& color) {
  auto m = std::make_shared<Material>(kind);
  m->setColor("_Color", color);
  return m;
}

// A queue set by hand is lost: setRenderQueue(1000) followed by setShader(ShaderKind::Toon) ends
// at 2000.
void Material::setShader(ShaderKind k) {
  shader_ = k;
  queue_ = queueFor(k);
}

Color Material::getColor(const std::string& prop) const {
  // find() rather than [] keeps a read from adding the entry, which would turn hasProperty() true.
  auto it = colors_.find(prop);
  return it == colors_.end() ? Color(1) : it->second;
}
float Material::getFloat(const std::string& prop) const {
  auto it = floats_.find(prop);
  return it == floats_.end() ? 0.0f : it->second;
}
int Material::getInt(const std::string& prop) const {
  auto it = ints_.find(prop);
  return it == ints_.end() ? 0 : it->second;
}
std::shared_ptr<Texture> Material::getTexture(const std::string& prop) const {
  auto it = textures_.find(prop);
  return it == textures_.end() ? nullptr : it->second;
}
// A texture set to null still counts, since its key stays in the map.
bool Material::hasProperty(const std::string& prop) const {
  return colors_.count(prop) || floats_.count(prop) || ints_.count(prop) || textures_.count(prop);
}

}  // namespace mw
