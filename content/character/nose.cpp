#include "content/character/builders.h"
#include "content/meshes/nose.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/sphere_collider.h"

namespace mw {

// The bone follows the controller's world position.
void addNose(CharacterBuild& b) {
  World& w = b.w;
  const CharacterDef& d = b.d;
  Vec3 noseN;
  Vec3 noseP = b.head.front(0, d.noseHeight, &noseN);
  GameObject* noseBone = child(w, b.headRoot, "Nose_Bone", noseP);
  noseBone->transform().setLocalRotation(lookRotation(-noseN));
  GameObject* nose = child(w, noseBone, "Nose");
  auto noseMesh = share(buildNose(d));
  meshOn(nose, noseMesh, mat(ShaderKind::Toon, Color(1), "Nose"));
  // The nose is part of the face but takes no paint: a stroke over it stops at the nose
  // instead of painting the cheek hidden behind it.
  nose->setLayer(kLayerPaint);
  nose->addComponent<MeshCollider>()->sharedMesh = noseMesh;
  GameObject* c = b.controllerObj(5, noseP, std::max(d.noseSize, d.noseLength) * 1.1f, ControllerKind::Bone);
  c->getComponent<SphereCollider>()->center = Vec3(0, 0, -0.45f);
  ControllerLimits& cl = b.last();
  cl.bone = noseBone;
  cl.isNose = true;
  cl.SoundID = 1;
  cl.ControllerID = 6;
}

}  // namespace mw
