/*
 * Small helpers that create scene objects and attach renderers, plus the making of facial
 * controllers. controllerObj relies on the face rig, the rig table and the handle's mesh and
 * material being set already.
 */
#include "content/character/build_kit.h"

#include "engine/physics/sphere_collider.h"

namespace mw {

MeshPtr share(Mesh m) { return std::make_shared<Mesh>(std::move(m)); }

MaterialPtr mat(ShaderKind k, const Color& c, const std::string& name) {
  auto m = Material::create(k, c);
  m->name = name;
  return m;
}

GameObject* child(World& w, GameObject* parent, const std::string& name, const Vec3& pos, const Vec3& euler) {
  GameObject* g = w.createObject(name, parent);
  // The layer is copied once, so a parent's layer has to be set before its children are made.
  g->setLayer(parent ? parent->layer() : 0);
  g->transform().setLocalPosition(pos);
  g->transform().setLocalEulerAngles(euler);
  return g;
}

MeshRenderer* meshOn(GameObject* g, MeshPtr m, MaterialPtr material) {
  return g->addComponent<MeshRenderer>(std::move(m), std::move(material));
}

SkinnedMeshRenderer* skinnedOn(GameObject* g, MeshPtr m, MaterialPtr material) {
  auto* r = g->addComponent<SkinnedMeshRenderer>();
  r->sharedMesh = std::move(m);
  r->materials.push_back(std::move(material));
  return r;
}

GameObject* CharacterBuild::controllerObj(int index, const Vec3& restPos, float radius, ControllerKind kind) {
  const std::string name = kControllerNames[size_t(index)];
  GameObject* root = child(w, faceRig, name + "_Rest", restPos);
  // The handle sits at zero under its rest object, so its local position is its offset from rest.
  GameObject* c = child(w, root, name);
  c->setLayer(kLayerHandles);
  auto* mr = meshOn(c, handleMesh, handleMat);
  mr->setEnabled(false);  // drawn only while the handles are shown
  // The collider's local radius is 0.5, so a radius of 0.1 needs a scale of 0.2.
  c->transform().setLocalScale(Vec3(radius / 0.5f));
  auto* sc = c->addComponent<SphereCollider>();
  sc->radius = 0.5f;
  ControllerLimits cl;
  cl.name = name;
  cl.kind = kind;
  cl.limits = d.limits[size_t(index)];
  cl.controller = c;
  rig->controllers.push_back(cl);
  return c;
}

// Needs at least one controller in the table.
ControllerLimits& CharacterBuild::last() { return rig->controllers.back(); }

}  // namespace mw
