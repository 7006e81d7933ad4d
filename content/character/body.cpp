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
  for (int side = 0; side < 2; ++side) {
    const char* s = side == 0 ? "L" : "R";
    float sx = side == 0 ? 1.f : -1.f;
    GameObject* sh = child(w, body, std::string(s) + "_Shoulder", Vec3(sx * d.bodyWidth * 0.98f, -0.55f, 0.05f));
    meshOn(child(w, sh, std::string(s) + "_UpperArm"), upper, bodyMat);
    GameObject* el = child(w, sh, std::string(s) + "_Elbow", Vec3(0, -0.68f, 0));
    meshOn(child(w, el, std::string(s) + "_Forearm"), fore, bodyMat);
  }
}

}  // namespace mw
