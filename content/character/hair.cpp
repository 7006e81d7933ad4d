#include <cmath>

#include "content/art_cache.h"
#include "content/character/builders.h"
#include "content/mesh_builder.h"
#include "content/meshes/hair.h"
#include "content/ui_art.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/particle_system.h"

namespace mw {

void addHair(CharacterBuild& b) {
  World& w = b.w;
  const CharacterDef& d = b.d;
  CharacterRig& rig = *b.rig;
  for (int i = 0; i < kHairColourCount; ++i) {
    std::string n = kHairColourNames[size_t(i)];
    static const char* matNames[] = {"BlondMat", "BrownMat", "BlueMat", "BlackMat", "BleachedMat", "GingerMat",
                                     "PinkMat", "PurpleMat", "RainbowMat", "SilverMat", "RedBlackMat"};
    auto m = mat(ShaderKind::Toon, hairColour(n), matNames[i]);
    if (n == "rainbow" || n == "redBlack") {
      m->setMainTexture(artTexture("hair/" + n, [&] { return buildHairImage(n, 128); }));
    }
    rig.hairMaterials.push_back(m);
    Color bottle = n == "rainbow" ? Color(0.95f, 0.4f, 0.7f, 1) : n == "redBlack" ? Color(0.8f, 0.1f, 0.15f, 1) : hairColour(n);
    rig.bottleColours.push_back(bottle);
  }
  GameObject* hair = child(w, b.headRoot, "Hair");
  hair->setLayer(kLayerHair);
  meshOn(hair, share(buildHair(d, b.head)), rig.hairMaterials[size_t(hairColourIndex(d.hairColour))]);
  rig.hair = hair;
  GameObject* zones = child(w, b.headRoot, "HairZones");
  struct Zone { const char* name; float az, el; Vec2 size; };
  const Zone zoneList[] = {{"HairZone_Top", 0, 80, {1.3f, 1.1f}},   {"HairZone_Front", 0, 48, {1.2f, 0.5f}},
                           {"HairZone_Left", 70, 35, {0.9f, 0.7f}}, {"HairZone_Right", -70, 35, {0.9f, 0.7f}},
                           {"HairZone_Back", 180, 35, {1.3f, 0.8f}}};
  for (auto& z : zoneList) {
    float az = glm::radians(z.az), el = glm::radians(z.el);
    Vec3 dir(std::sin(az) * std::cos(el), std::sin(el), -std::cos(az) * std::cos(el));
    Vec3 p = b.head.point(dir) * 1.08f;
    GameObject* zo = child(w, zones, z.name, p);
    zo->transform().setLocalRotation(lookRotation(-dir, std::fabs(dir.y) > 0.9f ? Vec3(0, 0, 1) : Vec3(0, 1, 0)));
    zo->transform().setLocalScale(Vec3(z.size, 1));
    rig.hairZones.push_back(zo);
  }
}

void addHairEffects(CharacterBuild& b) {
  ParticleSystem* stars = addEffect(b, "StarCleaning", b.headParent, Vec3(0, 1.2f, -0.6f), Color(1, 0.95f, 0.5f, 1));
  stars->looping = false;
  stars->burstCount = 30;
  stars->startSpeed = 1.5f;
  stars->startSize = 0.18f;
  stars->coneAngle = 70;
  ParticleSystem* spray = addEffect(b, "BottleFx", nullptr, Vec3(0, -1.4f, -1.2f), Color(1, 1, 1, 0.9f));
  spray->transform().setLocalRotation(lookRotation(Vec3(0, 1, 0.3f)));
  spray->looping = false;
  spray->burstCount = 40;
}

void addBubbleTemplate(CharacterBuild& b) {
  GameObject* bubble = child(b.w, b.templates, "Bubble");
  auto bubbleMat = mat(ShaderKind::UnlitTransparent, Color(1), "Bubble");
  bubbleMat->setMainTexture(artTexture("bubble", [] { return drawBubble(64); }));
  bubbleMat->setColor("_TintColor", Color(0.85f, 0.95f, 1.f, 0.9f));
  meshOn(bubble, share(buildSphere(0.13f, 12, 8, "Bubble")), bubbleMat);
  auto* bsc = bubble->addComponent<SphereCollider>();
  bsc->radius = 0.13f;
  bsc->isTrigger = true;
  b.rig->bubbleTemplate = bubble;
}

}  // namespace mw
