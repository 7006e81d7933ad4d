#include "content/character/builders.h"
#include "content/meshes/nose.h"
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
  meshOn(child(w, noseBone, "Nose"), share(buildNose(d)), mat(ShaderKind::Toon, Color(1), "Nose"));
  GameObject* c = b.controllerObj(5, noseP, std::max(d.noseSize, d.noseLength) * 1.1f, ControllerKind::Bone);
  c->getComponent<SphereCollider>()->center = Vec3(0, 0, -0.45f);
  ControllerLimits& cl = b.last();
  cl.bone = noseBone;
  cl.isNose = true;
  cl.SoundID = 1;
  cl.ControllerID = 6;
}

}  // namespace mw
