#include "content/character/builders.h"
#include "content/character/hair_bubbles.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/particle_system.h"

namespace mw {

void addShower(CharacterBuild& b) {
  b.shower = b.w.createObject("Shower");
  b.shower->transform().setLocalPosition(Vec3(1.45f, 0.9f, -0.4f));
  ParticleSystem* water = addEffect(b, "ShowerFx", b.shower, Vec3(0), Color(0.7f, 0.88f, 1.f, 0.9f));
  water->transform().setLocalRotation(lookRotation(Vec3(-1, -0.5f, 0)));
  water->emissionRate = 60;
  water->startSpeed = 3;
  water->startSize = 0.08f;
  water->coneAngle = 12;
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
  rig.washSphereSpawn = child(w, b.shower, "WashSphereSpawn", Vec3(-0.2f, -0.1f, 0));
}

void addWashSphereTemplate(CharacterBuild& b) {
  GameObject* wsT = child(b.w, b.templates, "Prefab_WashSphere");
  wsT->addComponent<SphereCollider>()->radius = 0.18f;
  wsT->addComponent<Rigidbody>()->drag = 1.5f;
  b.rig->washSphereTemplate = wsT;
}

}  // namespace mw
