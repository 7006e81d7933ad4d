#include "content/character/builders.h"
#include "content/mesh_builder.h"

namespace mw {

void addLamp(CharacterBuild& b) {
  CharacterRig& rig = *b.rig;
  GameObject* light = b.w.createObject("LightOverlay");
  light->transform().setLocalPosition(Vec3(0, 0, -1.8f));
  rig.lightMaterial = mat(ShaderKind::UnlitTransparent, Color(1), "LightMaterial");
  rig.lightMaterial->setColor("_TintColor", Color(1.f, 0.95f, 0.7f, 0.f));
  rig.lightMaterial->setColor("_Color", Color(1.f, 0.95f, 0.7f, 0.f));
  meshOn(light, share(buildQuad(4.f, 7.f, "Light")), rig.lightMaterial);
  rig.lightOverlay = light;
}

}  // namespace mw
