/*
 * Makes the switched-off root that holds the template objects, and the sparkle particle effects
 * that other builders then tune, as the shower does with its speeds, colours and rates.
 */
#include "content/art_cache.h"
#include "content/character/builders.h"
#include "content/ui_art.h"
#include "engine/render/particle_system.h"

namespace mw {

void addTemplates(CharacterBuild& b) {
  b.templates = b.w.createObject("Templates");
  b.templates->setActive(false);
}

ParticleSystem* addEffect(CharacterBuild& b, const std::string& name, GameObject* parent, const Vec3& pos,
                            const Color& c) {
  GameObject* g = parent ? child(b.w, parent, name, pos) : b.w.createObject(name);
  // A child was already given its position; a root object has to be placed here.
  if (!parent) g->transform().setLocalPosition(pos);
  auto* ps = g->addComponent<ParticleSystem>();
  ps->playOnAwake = false;
  auto m = mat(ShaderKind::UnlitTransparent, c, name);
  m->setMainTexture(artTexture("sparkle", [] { return drawSparkle(64); }));
  m->setColor("_TintColor", c);
  ps->material = m;
  ps->startColor = c;
  return ps;
}

}  // namespace mw
