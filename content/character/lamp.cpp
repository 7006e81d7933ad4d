#include <algorithm>
#include <cmath>

#include "content/art_cache.h"
#include "content/character/builders.h"
#include "content/mesh_builder.h"

namespace mw {

namespace {

// A warm pool of light: brightest a little above the middle (where the lamp shines on the
// forehead and cheeks), fading smoothly to nothing at the edges.
Image drawLightPool(int w, int h) {
  Image img(w, h, 0x00000000u);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float u = (float(x) + 0.5f) / float(w) * 2.f - 1.f;
      float v = (float(y) + 0.5f) / float(h) * 2.f - 1.f;
      float d = std::sqrt(u * u + (v - 0.12f) * (v - 0.12f) * 1.3f);
      float a = std::clamp(1.f - d, 0.f, 1.f);
      a = a * a * (3.f - 2.f * a);
      uint8_t* p = img.at(x, y);
      p[0] = 255;
      p[1] = 255;
      p[2] = 255;
      p[3] = uint8_t(std::lround(a * 255.f));
    }
  return img;
}

}  // namespace

void addLamp(CharacterBuild& b) {
  CharacterRig& rig = *b.rig;
  GameObject* light = b.w.createObject("LightOverlay");
  light->transform().setLocalPosition(Vec3(0, 0.15f, -1.8f));
  rig.lightMaterial = mat(ShaderKind::UnlitTransparent, Color(1.f, 0.93f, 0.62f, 1.f), "LightMaterial");
  rig.lightMaterial->setMainTexture(artTexture("lightPool", [] { return drawLightPool(128, 192); }));
  // The lamp's alpha goes into the tint; off until the lamp is switched on.
  rig.lightMaterial->setColor("_TintColor", Color(1.f, 1.f, 1.f, 0.f));
  meshOn(light, share(buildQuad(4.f, 6.f, "Light")), rig.lightMaterial);
  rig.lightOverlay = light;
}

}  // namespace mw
