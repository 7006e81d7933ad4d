/*
 * Builds an ear from two ellipsoids, an outer shell and an inner bowl, with place, size and roll
 * chosen by style. The shape is laid out for the left side, and the finished mesh is mirrored for
 * the right.
 */
#include "content/meshes/ears.h"

#include "content/mesh_builder.h"

namespace mw {

Mesh buildEar(const CharacterDef& d, bool left) {
  MeshBuilder b(left ? "EarL" : "EarR");
  float s = d.earSize;
  Color outer = Color(shade(d.skin, 0.97f));
  Color inner = Color(glm::mix(Vec3(d.skin), Vec3(d.cheek), 0.6f), 1);
  Quat face = glm::angleAxis(glm::radians(-25.f), Vec3(0, 1, 0));  // turned a little forward
  Vec3 c, r;
  float roll = 0;
  switch (d.earStyle) {
    case EarStyle::Round: c = Vec3(0.72f * s, 0, 0.02f); r = Vec3(0.5f * s, 0.62f * s, 0.16f * s); break;
    case EarStyle::Pointy: c = Vec3(0.62f * s, 0.35f * s, 0.02f); r = Vec3(0.34f * s, 0.85f * s, 0.13f * s); roll = -40.f; break;
    case EarStyle::Floppy: c = Vec3(0.6f * s, -0.45f * s, 0.02f); r = Vec3(0.36f * s, 0.85f * s, 0.13f * s); roll = 35.f; break;
  }
  // The roll applies first, then the turn. At -40 a pointy ear's top tips outward; at 35 a floppy
  // ear's lower end does.
  Quat q = face * glm::angleAxis(glm::radians(roll), Vec3(0, 0, 1));
  // The bowl must reach past this shell to show: for Round its front is at 0.07 s + 0.6 * 0.16 s =
  // 0.166 s against 0.16 s.
  b.ellipsoid(c, r, 16, 10, outer, q);
  // the inner bowl, just in front of the outer shell
  b.ellipsoid(c + q * Vec3(0.04f * s, 0, -0.07f * s), r * Vec3(0.62f, 0.7f, 0.6f), 12, 8, inner, q);
  Mesh m = b.finish();
  if (!left) mirrorX(m);
  return m;
}

}  // namespace mw
