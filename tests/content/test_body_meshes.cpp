// The body's meshes show their outside: wherever a ray from in front, behind or either side
// first meets a body part, the face it meets winds towards the ray (culling keeps those
// faces, and their normals light them from the right side). An inside-out part shows its
// far wall instead, lit back to front, and lets what it should cover show through it.
#include <gtest/gtest.h>

#include <functional>

#include "content/character_def.h"
#include "content/meshes/body.h"
#include "engine/physics/mesh_bvh.h"
#include "engine/render/renderer.h"

using namespace mw;

namespace {

class BodyMeshes : public ::testing::TestWithParam<const char*> {};

TEST_P(BodyMeshes, EveryPartShowsItsOutside) {
  std::string err;
  auto d = loadCharacter(characterPath(std::string(MW_SOURCE_DIR) + "/assets", GetParam()), err);
  ASSERT_TRUE(d) << err;
  const std::pair<const char*, std::function<Mesh(const CharacterDef&)>> parts[] = {
      {"torso", buildTorso}, {"upper arm", buildUpperArm}, {"forearm", buildForearm}};
  const Vec3 dirs[] = {{0, 0, -1}, {0, 0, 1}, {-1, 0, 0}, {1, 0, 0}};
  for (const auto& [name, build] : parts) {
    Mesh m = build(*d);
    MeshBvh bvh;
    bvh.build(m);
    Vec3 mn = bvh.boundsMin(), mx = bvh.boundsMax(), size = mx - mn;
    for (const Vec3& dir : dirs) {
      int hits = 0, inward = 0;
      const Vec3 across = dir.z != 0 ? Vec3(1, 0, 0) : Vec3(0, 0, 1);
      for (int i = 1; i < 24; ++i)
        for (int j = 1; j < 24; ++j) {
          Vec3 o = (mn + mx) * 0.5f - dir * (glm::length(size) + 1.f);
          o += across * (glm::dot(mn, across) + glm::dot(size, across) * float(i) / 24.f - glm::dot(o, across));
          o.y = mn.y + size.y * float(j) / 24.f;
          MeshBvh::TriHit hit;
          if (!bvh.raycast(o, dir, 100.f, hit)) continue;
          ++hits;
          size_t t = size_t(hit.triangle) * 3;
          Vec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]], c = m.positions[m.indices[t + 2]];
          if (glm::dot(glm::cross(b - a, c - a), dir) > 0) ++inward;
        }
      EXPECT_GT(hits, 20) << name << ": the rays miss the part";
      EXPECT_EQ(inward, 0) << GetParam() << "'s " << name << ": " << inward << " of " << hits
                           << " rays along (" << dir.x << ", " << dir.y << ", " << dir.z
                           << ") first meet a face turned away from them";
    }
  }
}

// The neck, seen from the front as the cameras see it (looking along +z), takes the key
// light as one tone: every normal of its visible front lies between the cartoon light's
// two steps (kToonFs: at 0 and at 0.5, each 0.04 wide either side), so no step can stand
// on it as a line. A round tube's normals cross both, a bright half beside a dark strip.
TEST_P(BodyMeshes, TheNecksFrontTakesTheKeyLightAsOneTone) {
  std::string err;
  auto d = loadCharacter(characterPath(std::string(MW_SOURCE_DIR) + "/assets", GetParam()), err);
  ASSERT_TRUE(d) << err;
  Mesh m = buildTorso(*d);
  const Vec3 key = Renderer::keyLightInView();
  int seen = 0;
  float lo = 1, hi = -1;
  for (size_t i = 0; i < m.positions.size(); ++i) {
    const Vec3& p = m.positions[i];
    // the skin between the chin and the shirt's collar, on the side facing the camera
    if (p.y < -0.35f || p.y > 0.3f || p.z > 0.f || m.colors[i] != Color(d->skin)) continue;
    float k = glm::dot(m.normals[i], key);
    lo = std::min(lo, k);
    hi = std::max(hi, k);
    ++seen;
  }
  ASSERT_GT(seen, 12) << "no neck found in the torso";
  EXPECT_GT(lo, 0.04f) << GetParam() << "'s neck: the key light's dark step crosses it (" << lo << " .. " << hi << ")";
  EXPECT_LT(hi, 0.46f) << GetParam() << "'s neck: the key light's bright step crosses it (" << lo << " .. " << hi << ")";
}

INSTANTIATE_TEST_SUITE_P(AllCharacters, BodyMeshes,
                         ::testing::Values("Brambolt", "Orlek", "Quimel", "Tobrik", "Wynsa", "Zefi"));

}  // namespace
