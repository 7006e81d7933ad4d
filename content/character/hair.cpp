#include <algorithm>
#include <cmath>

#include "content/art_cache.h"
#include "content/character/builders.h"
#include "content/mesh_builder.h"
#include "content/meshes/hair.h"
#include "content/ui_art.h"
#include "engine/physics/box_collider.h"
#include "engine/render/particle_system.h"

namespace mw {

namespace {

// Size of the bubble sprite at scale 1; the cap grows bubbles to 0.15 .. 0.2 of it.
constexpr float kBubbleSprite = 3.0f;

// A soap bubble: a thin film, thicker toward the rim, with a rainbow sheen that turns
// round it and two highlights; the tint of its bottle is multiplied in when drawn.
Image drawSoapBubble(int size) {
  Image img(size, size, 0x00000000u);
  const float R = 0.5f * float(size) - 1.f;
  const Vec2 c(0.5f * float(size));
  auto spot = [](Vec2 p, Vec2 at, Vec2 r) {
    Vec2 d = (p - at) / r;
    return std::clamp(1.f - glm::dot(d, d), 0.f, 1.f);
  };
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      Vec2 p(float(x) + 0.5f, float(y) + 0.5f);
      Vec2 d = (p - c) / R;
      float r = glm::length(d);
      if (r > 1.f) continue;
      float edge = std::clamp((1.f - r) * R, 0.f, 1.f);  // smooth outline
      float ang = std::atan2(d.y, d.x);
      float film = 0.22f + 0.5f * std::pow(r, 5.f);
      float rim = std::clamp((r - 0.86f) / 0.1f, 0.f, 1.f) * 0.6f;
      Vec3 sheen(0.5f + 0.5f * std::sin(ang * 2.f + r * 5.f), 0.5f + 0.5f * std::sin(ang * 2.f + r * 5.f + 2.1f),
                 0.5f + 0.5f * std::sin(ang * 2.f + r * 5.f + 4.2f));
      Vec3 col = glm::mix(Vec3(1), sheen, 0.35f * std::pow(r, 2.f));
      float hl = std::max(spot(p / R, Vec2(0.62f, 1.32f), Vec2(0.26f, 0.16f)),
                          0.6f * spot(p / R, Vec2(1.36f, 0.64f), Vec2(0.09f, 0.07f)));
      col = glm::mix(col, Vec3(1), hl);
      float a = std::clamp(film + rim + hl, 0.f, 1.f) * edge;
      uint8_t* px = img.at(x, y);
      px[0] = uint8_t(col.r * 255.f);
      px[1] = uint8_t(col.g * 255.f);
      px[2] = uint8_t(col.b * 255.f);
      px[3] = uint8_t(a * 255.f);
    }
  return img;
}

}  // namespace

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
      m->setMainTexture(artTexture("hair/" + n, [n] { return buildHairImage(n, 128); }));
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
  // The spray leaves the squeezed bottle on the interface (it is drawn by the interface
  // camera and placed at the bottle): a short puff of stars over the bottle's cap that is
  // gone before it reaches the face (the bubbles show on the hair).
  ParticleSystem* spray = addEffect(b, "BottleFx", nullptr, Vec3(0, -7.5f, -900.f), Color(1, 1, 1, 0.9f));
  spray->gameObject()->setLayer(kLayerUI);
  spray->transform().setLocalRotation(lookRotation(Vec3(0, 1, 0.05f)));
  spray->looping = false;
  spray->burstCount = 45;
  spray->emissionRate = 30;
  spray->duration = 0.35f;
  spray->startSize = 0.7f;
  spray->startSpeed = 7.f;
  spray->startLifetime = 0.45f;
  spray->coneAngle = 16.f;
  spray->gravity = Vec3(0, -6.f, 0);
}

void addBubbleTemplate(CharacterBuild& b) {
  GameObject* bubble = child(b.w, b.templates, "Bubble");
  auto bubbleMat = mat(ShaderKind::UnlitTransparent, Color(1), "Bubble");
  bubbleMat->setMainTexture(artTexture("soap_bubble", [] { return drawSoapBubble(96); }));
  bubbleMat->setColor("_TintColor", Color(1));
  meshOn(bubble, share(buildQuad(kBubbleSprite, kBubbleSprite, "Bubble")), bubbleMat);
  // A bubble is scaled (s, s, 1): a flat box keeps its trigger the size of the sprite
  // (a sphere would grow with the unscaled z).
  auto* box = bubble->addComponent<BoxCollider>();
  box->size = Vec3(kBubbleSprite * 0.8f, kBubbleSprite * 0.8f, 0.3f);
  box->isTrigger = true;
  b.rig->bubbleTemplate = bubble;
}

}  // namespace mw
