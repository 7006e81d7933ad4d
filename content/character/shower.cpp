#include "content/character/shower.h"

#include <algorithm>
#include <cmath>

#include "content/art_cache.h"
#include "content/character/builders.h"
#include "content/character/hair_bubbles.h"
#include "content/ui_art.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_camera.h"

namespace mw {

void ShowerNozzle::lateUpdate() {
  Camera* cam = Camera::main(world());
  GameObject* grab = GrabPoint.get();
  if (!cam || !grab) return;
  Vec2 s = ui::worldToScreen(InterfaceCamera.get(), grab->transform().position());
  // The offset is in reference pixels of the 1080-wide layout.
  float k = float(world().screenWidth()) / 1080.f;
  s += ScreenOffset * k;
  Vec3 at = cam->screenToWorldPoint(Vec3(s, Depth));
  transform().setPosition(at);
  // The handle's tilt (its rotation about the screen's axis) turns the water with it.
  float tilt = 0;
  if (ui::RectTransform* h = Handle.get()) tilt = glm::radians(h->transform().localEulerAngles().z);
  Vec3 d = RestDirection;
  float sway = 0.5f + 0.5f * std::sin(2.f * glm::pi<float>() * world().time().time / std::max(FanPeriod, 0.01f));
  Vec3 dir(d.x * std::cos(tilt) - d.y * std::sin(tilt), d.x * std::sin(tilt) + d.y * std::cos(tilt),
           d.z + FanDepthMin + (FanDepthMax - FanDepthMin) * sway);
  if (glm::length(dir) > 1e-5f) transform().setRotation(lookRotation(glm::normalize(dir)));
  if (GameObject* spray = Spray.get()) {
    Vec3 flat(dir.x, dir.y, d.z + FanDepthMin);
    spray->transform().setPosition(cam->screenToWorldPoint(Vec3(s, SprayDepth)));
    if (glm::length(flat) > 1e-5f) spray->transform().setRotation(lookRotation(glm::normalize(flat)));
  }
}

void ShowerNozzle::describe(Describer& d) {
  d.field("Handle", Handle).field("GrabPoint", GrabPoint).field("InterfaceCamera", InterfaceCamera);
  d.field("Spray", Spray);
  d.field("Depth", Depth).field("SprayDepth", SprayDepth).field("RestDirection", RestDirection).field("ScreenOffset", ScreenOffset);
  d.field("FanDepthMin", FanDepthMin).field("FanDepthMax", FanDepthMax).field("FanPeriod", FanPeriod);
}

void addShower(CharacterBuild& b) {
  b.shower = b.w.createObject("Shower");
  b.shower->transform().setLocalPosition(Vec3(1.45f, 0.9f, -0.4f));
  b.shower->addComponent<ShowerNozzle>();
  // Water from a toy shower: streaks of blue and white drops that fan out from the rose
  // and fall a little as they go, with a few glints among them. All three emit only while
  // the shower sets their rates; the jet is the one played and stopped.
  const Color blue(0.30f, 0.62f, 1.f, 0.95f), white(0.90f, 0.97f, 1.f, 0.95f);
  MaterialPtr drop = mat(ShaderKind::UnlitTransparent, Color(1), "WaterDrop");
  drop->setMainTexture(artTexture("water drop", [] { return drawWaterDrop(64); }));
  auto water = [&](const char* name, GameObject* on) {
    ParticleSystem* ps = addEffect(b, name, on, Vec3(0), blue);
    ps->material = drop;  // drawn as a streak
    ps->startColor = blue;
    ps->startColorAlt = white;
    ps->emissionRate = 0;
    ps->stretch = 0.06f;
    return ps;
  };
  // The jet sways into the depth of the hair with the throws.
  ParticleSystem* jet = water("ShowerFx", b.shower);
  jet->startSpeed = 4.2f;
  jet->speedJitter = 0.25f;
  jet->startSize = 0.08f;
  jet->sizeJitter = 0.5f;
  jet->stretch = 0.015f;  // round drops
  jet->startLifetime = 0.5f;
  jet->coneAngle = 9;
  jet->gravity = Vec3(0, -3.f, 0);
  jet->maxParticles = 400;
  // The spray the child watches: a wide cone over the front of the hair, where they see
  // the water land.
  GameObject* sprayObj = b.w.createObject("ShowerSpray");
  b.shower->getComponent<ShowerNozzle>()->Spray = sprayObj;
  ParticleSystem* spray = water("ShowerMist", sprayObj);
  spray->playOnAwake = true;
  spray->startSpeed = 2.6f;
  spray->speedJitter = 0.4f;
  spray->startSize = 0.03f;
  spray->sizeJitter = 0.3f;
  spray->stretch = 0.09f;
  spray->startLifetime = 0.55f;
  spray->coneAngle = 26;
  spray->gravity = Vec3(0, -1.8f, 0);
  spray->maxParticles = 400;
  // Glints: small white sparkles carried along in the spray.
  ParticleSystem* glint = addEffect(b, "ShowerGlint", sprayObj, Vec3(0), Color(1, 1, 1, 1));
  glint->playOnAwake = true;
  glint->emissionRate = 0;
  glint->startSpeed = 2.3f;
  glint->speedJitter = 0.5f;
  glint->startSize = 0.11f;
  glint->sizeJitter = 0.5f;
  glint->startLifetime = 0.4f;
  glint->coneAngle = 18;
  glint->gravity = Vec3(0, -1.8f, 0);
  glint->maxParticles = 60;
}

void addWashSpheres(CharacterBuild& b) {
  World& w = b.w;
  CharacterRig& rig = *b.rig;
  GameObject* washSphere = child(w, b.headParent, "WashSphere", Vec3(0, 0, -1.3f));
  // The finger's reach: a capsule from the sphere back toward the camera (WashReach keeps
  // it on the line of sight), so whatever is drawn under the finger is touched.
  const float reach = 5.0f;
  auto* wsc = washSphere->addComponent<CapsuleCollider>();
  wsc->direction = 2;
  wsc->radius = 0.3f;
  wsc->height = reach;
  wsc->center = Vec3(0, 0, reach * 0.5f - wsc->radius);
  wsc->setEnabled(false);  // on only while a finger rubs the hair
  washSphere->addComponent<WashReach>();
  auto* wrb = washSphere->addComponent<Rigidbody>();
  wrb->isKinematic = true;
  wrb->useGravity = false;
  rig.washSphere = washSphere;
  rig.washSphereContainer = w.createObject("WashSpheres");
  rig.washSphereSpawn = child(w, b.shower, "WashSphereSpawn", Vec3(0, 0, 0.1f));
}

// The shower's wash sphere: invisible, a body that flies with the water (no gravity, a
// little drag) and a collider wide enough to rinse a swath of bubbles.
void addWashSphereTemplate(CharacterBuild& b) {
  GameObject* wsT = child(b.w, b.templates, "Prefab_WashSphere");
  wsT->addComponent<SphereCollider>()->radius = 0.35f;
  auto* body = wsT->addComponent<Rigidbody>();
  body->useGravity = false;
  body->drag = 1.2f;
  b.rig->washSphereTemplate = wsT;
}

}  // namespace mw
