#include "content/meshes/body.h"

#include <cmath>

#include "content/mesh_builder.h"

namespace mw {

Mesh buildTorso(const CharacterDef& d) {
  MeshBuilder b("Torso");
  float w = d.bodyWidth;
  b.capsule(Vec3(0, 0.3f, 0), Vec3(0, -0.3f, 0.02f), 0.26f, 0.3f, 16, d.skin);  // neck
  const uint32_t neckEnd = uint32_t(b.mesh().positions.size());
  // shirt: a rounded trunk, wider at the shoulders
  b.grid(28, 16,
         [&](float u, float v) {
           float az = u * 2 * kPi;
           float y = -0.25f - 1.75f * (1 - v);
           float widen = glm::mix(0.85f, 1.0f, smooth01((y + 0.6f) / -0.4f));
           float shoulder = v > 0.92f ? std::sqrt(std::max(0.f, (1 - v) / 0.08f)) * 0.9f + 0.1f : 1.f;  // rounds off the top
           float rx = w * widen * shoulder, rz = 0.5f * shoulder;
           return Vec3(std::sin(az) * rx, y, std::cos(az) * rz + 0.05f);
         },
         d.shirt);
  // shorts: the trunk carried on down and rounded under, then two short legs in shoes that
  // stand the whole body on the ground of the pose workshop's pictures
  b.grid(28, 8,
         [&](float u, float v) {
           float az = u * 2 * kPi;
           float y = -1.9f - 0.55f * (1 - v);
           float under = v < 0.25f ? std::sqrt(std::max(0.f, v / 0.25f)) * 0.35f + 0.65f : 1.f;  // rounds off the seat
           return Vec3(std::sin(az) * w * 0.87f * under, y, std::cos(az) * 0.47f * under + 0.05f);
         },
         d.trousers);
  for (float sx : {-1.f, 1.f}) {
    b.capsule(Vec3(sx * w * 0.4f, -2.25f, 0.05f), Vec3(sx * w * 0.45f, -3.05f, 0.08f), 0.19f, 0.17f, 10, d.skin);
    b.ellipsoid(Vec3(sx * w * 0.47f, -3.2f, 0.22f), Vec3(0.25f, 0.16f, 0.36f), 12, 8, Color(0.96f, 0.96f, 0.98f, 1));
  }
  Mesh m = b.finish();
  // The neck stands in the head's shade: its normals lean towards the viewer and down, so
  // the cartoon light lies on it as one soft tone. Round, the thin upright tube showed the
  // light's steps as hard vertical lines, a bright half beside a dark one.
  const Vec3 shade = glm::normalize(Vec3(0, -0.6f, -1));
  for (uint32_t i = 0; i < neckEnd; ++i) m.normals[i] = glm::normalize(m.normals[i] + 3.5f * shade);
  return m;
}

Mesh buildUpperArm(const CharacterDef& d) {
  MeshBuilder b("UpperArm");
  b.capsule(Vec3(0), Vec3(0, -0.68f, 0), 0.19f, 0.16f, 10, d.shirt);
  return b.finish();
}

Mesh buildForearm(const CharacterDef& d) {
  MeshBuilder b("Forearm");
  b.capsule(Vec3(0), Vec3(0, -0.58f, 0), 0.14f, 0.12f, 10, d.skin);
  // The hand spans y = -0.95 to -0.55, so it overlaps the forearm's end at -0.58.
  b.ellipsoid(Vec3(0, -0.75f, 0), Vec3(0.17f, 0.2f, 0.14f), 10, 8, d.skin);
  return b.finish();
}

// Entries are filled by position, so they must follow the field order of BodyPose. Mirrored arms
// negate the z angle, as in Idle's 10 and -10. The table is built on the first call and the
// reference stays valid after it.
const std::vector<BodyPose>& bodyPoses() {
  static const std::vector<BodyPose> poses = {
      {"Idle", {0, 0, 10}, {0, 0, 6}, {0, 0, -10}, {0, 0, -6}, {0, 0, 0}, {0, 0, 0}},
      {"Wave", {0, 0, 140}, {0, 0, 30}, {0, 0, -12}, {0, 0, -6}, {0.08f, 0, 0}, {0, 0, -7}},
      {"Cheer", {0, 0, 155}, {0, 0, -15}, {0, 0, -155}, {0, 0, 15}, {0, 0.12f, 0}, {-6, 0, 0}},
      {"HandsOnHips", {0, 0, 42}, {0, 0, -100}, {0, 0, -42}, {0, 0, 100}, {0, -0.04f, 0}, {0, 0, 6}},
      {"Think", {0, 0, 12}, {0, 0, 6}, {62, 0, -8}, {95, 0, 0}, {-0.05f, 0, 0}, {8, 10, 0}},
  };
  return poses;
}

}  // namespace mw
