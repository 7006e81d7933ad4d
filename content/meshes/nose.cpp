/*
 * Builds a nose from overlapping ellipsoids: the style picks the body, size and length scale it,
 * and every style then gets two dark nostrils.
 */
#include "content/meshes/nose.h"

#include "content/mesh_builder.h"

namespace mw {

Mesh buildNose(const CharacterDef& d) {
  MeshBuilder b("Nose");
  float s = d.noseSize, len = d.noseLength;
  // Three tenths of the way from skin to cheek colour, so the nose stands out a little; alpha is
  // forced to 1.
  Color c = Color(glm::mix(Vec3(d.skin), Vec3(d.cheek), 0.3f), 1);
  Color dark(0.25f, 0.12f, 0.1f, 1);
  switch (d.noseStyle) {
    case NoseStyle::Round:
      // With s = 1 and len = 1 the centre is at z = -0.7 and the depth radius 1.05, so the back
      // reaches 0.35 behind the origin and leaves no gap at the face.
      b.ellipsoid(Vec3(0, -0.1f * s, -0.3f * s - 0.4f * len), Vec3(s, 0.85f * s, 0.55f * s + 0.5f * len), 18, 12, c);
      break;
    case NoseStyle::Long:
      // droops a little so it reads from the front
      b.ellipsoid(Vec3(0, -0.2f * len, -0.75f * len), Vec3(0.7f * s, 0.75f * s, len), 18, 12, c,
                  glm::angleAxis(glm::radians(14.f), Vec3(1, 0, 0)));
      b.ellipsoid(Vec3(0, -0.4f * len, -1.45f * len), Vec3(0.8f * s), 14, 10, c);
      break;
    case NoseStyle::Button:
      b.ellipsoid(Vec3(0, 0.05f * s, -0.35f * s - 0.25f * len), Vec3(0.75f * s, 0.65f * s, 0.45f * s + 0.3f * len), 16, 12, c,
                  glm::angleAxis(glm::radians(18.f), Vec3(1, 0, 0)));
      break;
  }
  // nostrils, half sunk into the underside
  float nz = d.noseStyle == NoseStyle::Long ? -1.4f * len : -0.35f * s - 0.35f * len;
  for (float side : {-1.f, 1.f})
    b.ellipsoid(Vec3(side * 0.32f * s, (d.noseStyle == NoseStyle::Long ? -0.4f * len - 0.2f * s : 0.f) - 0.55f * s, nz),
                Vec3(0.16f * s, 0.09f * s, 0.13f * s), 10, 6, dark);
  return b.finish();
}

}  // namespace mw
