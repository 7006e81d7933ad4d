/*
 * Hangs the torso and two jointed arms under the character root, with each limb mesh on a child of
 * its joint, so that turning a shoulder carries the elbow and forearm along.
 */
#include "content/character/builders.h"
#include "content/meshes/body.h"

namespace mw {

void addBody(CharacterBuild& b) {
  World& w = b.w;
  const CharacterDef& d = b.d;
  GameObject* body = child(w, b.character, "Body", Vec3(0, -d.headHeight * 0.86f, 0.25f));
  meshOn(body, share(buildTorso(d)), mat(ShaderKind::Toon, Color(1), "Body"));
  MeshPtr upper = share(buildUpperArm(d)), fore = share(buildForearm(d));
  MaterialPtr bodyMat = mat(ShaderKind::Toon, Color(1), "Arms");
  for (const Side& s : kSides) {
    // sx mirrors the shoulder to +x or -x.
    GameObject* sh = child(w, body, s.L + "_Shoulder", Vec3(s.sx * d.bodyWidth * 0.98f, -0.55f, 0.05f));
    meshOn(child(w, sh, s.L + "_UpperArm"), upper, bodyMat);
    GameObject* el = child(w, sh, s.L + "_Elbow", Vec3(0, -0.68f, 0));
    meshOn(child(w, el, s.L + "_Forearm"), fore, bodyMat);
  }
}

}  // namespace mw
