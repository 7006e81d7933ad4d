// The face's grimace shapes for all six characters: each shape at its limit is big
// enough to read, every mix of the mouth shapes keeps the mouth whole and on the skin,
// the brows stay in sight (in front of the hair and the eyes) wherever they are pulled,
// and the ear's follow-through flaps and turns the ear the right way.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "content/character_def.h"
#include "content/ear_flap.h"
#include "content/meshes/brows.h"
#include "content/meshes/face_parameters.h"
#include "content/meshes/hair.h"
#include "content/meshes/mouth.h"
#include "content/head_shape.h"
#include "content/meshes/body.h"
#include "content/meshes/skull.h"
#include "engine/render/renderer.h"

using namespace mw;

namespace {

CharacterDef load(const std::string& key) {
  std::string err;
  auto d = loadCharacter(characterPath(std::string(MW_SOURCE_DIR) + "/assets", key), err);
  EXPECT_TRUE(d) << err;
  return d ? *d : CharacterDef{};
}

// Positions with the given weights (0..1) of the named shapes.
std::vector<Vec3> blended(const Mesh& m, const std::vector<std::pair<int, float>>& weights) {
  std::vector<Vec3> p = m.positions;
  for (auto [s, w] : weights)
    if (w != 0)
      for (size_t k = 0; k < p.size(); ++k) p[k] += m.blendShapes[size_t(s)].dPos[k] * w;
  return p;
}

// Möller-Trumbore: distance along dir to the triangle, or -1.
float hitDistance(const Vec3& o, const Vec3& dir, const Vec3& a, const Vec3& b, const Vec3& c) {
  Vec3 e1 = b - a, e2 = c - a, h = glm::cross(dir, e2);
  float det = glm::dot(e1, h);
  if (std::fabs(det) < 1e-9f) return -1;
  Vec3 s = o - a;
  float u = glm::dot(s, h) / det;
  if (u < 0 || u > 1) return -1;
  Vec3 q = glm::cross(s, e1);
  float v = glm::dot(dir, q) / det;
  if (v < 0 || u + v > 1) return -1;
  return glm::dot(e2, q) / det;
}

class FaceShapes : public ::testing::TestWithParam<const char*> {};

}  // namespace

// Every mouth shape at its limit moves some part of the mouth by at least a third of
// the mouth's half width, and every brow shape moves the brows by a clear step.
TEST_P(FaceShapes, FullShapesAreBigEnoughToRead) {
  CharacterDef d = load(GetParam());
  HeadShape head(d);
  Mesh mouth = buildMouth(d, head), brows = buildEyebrows(d, head);
  ASSERT_EQ(mouth.blendShapes.size(), 16u);
  ASSERT_EQ(brows.blendShapes.size(), 4u);
  auto biggest = [](const BlendShape& b) {
    float m = 0;
    for (auto& v : b.dPos) m = std::max(m, glm::length(Vec2(v)));
    return m;
  };
  for (auto& b : mouth.blendShapes) EXPECT_GT(biggest(b), 0.33f * 0.5f * d.mouthWidth) << b.name;
  for (auto& b : brows.blendShapes) EXPECT_GT(biggest(b), 0.09f) << b.name;
}

// The mouth is a grid of columns (left to right) and rows (lower lip's outer edge up to
// the upper lip's). Any mix of the eight parameters, each anywhere in its range (the
// random grimace mixes them all), keeps the columns in order, the rows stacked (the
// lips never cross) and every point in front of the skin. The blend is linear on each
// side of every parameter, so checking each parameter at -1, 0 and +1 covers the range.
TEST_P(FaceShapes, MouthMixesStayWholeAndOnTheSkin) {
  CharacterDef d = load(GetParam());
  HeadShape head(d);
  Mesh m = buildMouth(d, head);
  int cols = 0, rows = 0;
  for (auto& uv : m.uvs) {
    if (uv.y == 0) ++cols;
    if (uv.x == 0) ++rows;
  }
  --cols, --rows;
  ASSERT_EQ(size_t((cols + 1) * (rows + 1)), m.positions.size());
  auto at = [&](const auto& p, int i, int j) { return p[size_t(j * (cols + 1) + i)]; };
  const Vec3 view(0, 0.1f, -4.2f);  // between the close and the far views
  const float faceDistance = head.front(0, 0).z - view.z;
  // the skin's depth under the lower face, sampled once (the mixes are many)
  const int n = 96;
  const float x0 = -d.headWidth, x1 = d.headWidth, y0 = -1.4f * d.headHeight, y1 = 0.1f;
  std::vector<float> depth(size_t((n + 1) * (n + 1)));
  for (int j = 0; j <= n; ++j)
    for (int i = 0; i <= n; ++i)
      depth[size_t(j * (n + 1) + i)] = head.front(glm::mix(x0, x1, float(i) / n), glm::mix(y0, y1, float(j) / n)).z;
  auto skinZ = [&](float x, float y) {
    float fx = clampf((x - x0) / (x1 - x0) * n, 0, n - 1e-3f), fy = clampf((y - y0) / (y1 - y0) * n, 0, n - 1e-3f);
    int i = int(fx), j = int(fy);
    float tx = fx - float(i), ty = fy - float(j);
    auto z = [&](int a, int b) { return depth[size_t(b * (n + 1) + a)]; };
    return glm::mix(glm::mix(z(i, j), z(i + 1, j), tx), glm::mix(z(i, j + 1), z(i + 1, j + 1), tx), ty);
  };
  int failures = 0;
  std::array<int, 8> v{};
  for (int code = 0; code < 6561 && failures < 5; ++code) {
    std::vector<std::pair<int, float>> w;
    for (int k = 0, c = code; k < 8; ++k, c /= 3) {
      v[size_t(k)] = c % 3 - 1;
      if (v[size_t(k)] != 0) w.push_back({2 * k + (v[size_t(k)] > 0 ? 0 : 1), 1.f});
    }
    std::vector<Vec3> p = blended(m, w);
    // the order on the screen (in head units at the face's distance) decides whether a
    // triangle flips; the height above the skin is taken along its normal
    std::vector<Vec2> screen(p.size());
    for (size_t k = 0; k < p.size(); ++k) screen[k] = Vec2(p[k] - view) / (p[k].z - view.z) * faceDistance;
    std::string bad;
    for (int j = 0; j <= rows && bad.empty(); ++j)
      for (int i = 0; i < cols && bad.empty(); ++i)
        // (the tightest pucker may fold the lip's very corner by a fraction of a pixel)
        if (at(screen, i + 1, j).x < at(screen, i, j).x - 0.002f)
          bad = "columns " + std::to_string(i) + " and " + std::to_string(i + 1) + " cross at row " + std::to_string(j) +
                " by " + std::to_string(at(screen, i, j).x - at(screen, i + 1, j).x);
    // rows 1-2, 4-5 and 6-7 are one line of the face (a colour edge between a lip and
    // the inside) drawn at two depths: a lip overlapping the inside there is no tear
    for (int i = 0; i <= cols && bad.empty(); ++i)
      for (int j = 0; j < rows && bad.empty(); ++j)
        if (j != 1 && j != 4 && j != 6 && at(screen, i, j + 1).y < at(screen, i, j).y - 1e-4f)
          bad = "rows " + std::to_string(j) + " and " + std::to_string(j + 1) + " cross at column " + std::to_string(i);
    for (size_t k = 0; k < p.size() && bad.empty(); ++k)
      if (skinZ(p[k].x, p[k].y) - p[k].z < 0.004f)
        bad = "point " + std::to_string(k) + " sinks into the skin (" + std::to_string(skinZ(p[k].x, p[k].y) - p[k].z) + ")";
    if (!bad.empty()) {
      ++failures;
      std::string mix;
      for (int k = 0; k < 8; ++k) mix += std::string(kFaceParameters[size_t(k)]) + "=" + std::to_string(v[size_t(k)]) + " ";
      ADD_FAILURE() << bad << " with " << mix;
    }
  }
}

// Seen from the close and the far view, no hair and no eyeball stands in front of a
// brow, whatever the tilt and the lift; and the brows never sink into the skin.
TEST_P(FaceShapes, BrowsStayInSight) {
  CharacterDef d = load(GetParam());
  HeadShape head(d);
  Mesh brows = buildEyebrows(d, head), hair = buildHair(d, head);
  // only the hair in front of the upper face can stand between a brow and the camera
  std::vector<Vec3> front;
  for (size_t t = 0; t + 2 < hair.indices.size(); t += 3) {
    Vec3 a = hair.positions[hair.indices[t]], b = hair.positions[hair.indices[t + 1]], c = hair.positions[hair.indices[t + 2]];
    if (std::min({a.z, b.z, c.z}) > 0 || std::max({a.y, b.y, c.y}) < d.eyeHeight) continue;
    front.insert(front.end(), {a, b, c});
  }
  const Vec3 views[] = {{0, 0.15f, -3.6f}, {0, 0.1f, -4.75f}};
  Vec3 eyes[2];
  for (int k = 0; k < 2; ++k) {
    Vec3 en;
    Vec3 es = head.front((k ? -1.f : 1.f) * d.eyeSpacing, d.eyeHeight, &en);
    eyes[k] = es - en * (0.42f * d.eyeSize);
  }
  int failures = 0;
  for (float tx : {-1.f, -0.5f, 0.f, 0.5f, 1.f})
    for (float ty : {-1.f, -0.5f, 0.f, 0.5f, 1.f}) {
      std::vector<Vec3> p = blended(brows, {{tx > 0 ? 0 : 1, std::fabs(tx)}, {ty > 0 ? 2 : 3, std::fabs(ty)}});
      for (size_t k = 0; k < p.size() && failures < 5; ++k) {
        std::string bad;
        if (p[k].z > head.front(p[k].x, p[k].y).z - 0.005f) bad = "sinks into the skin";
        for (const Vec3& eye : views) {
          Vec3 dir = glm::normalize(eye - p[k]);
          for (size_t t = 0; t + 2 < front.size() && bad.empty(); t += 3)
            if (hitDistance(p[k], dir, front[t], front[t + 1], front[t + 2]) > 0) bad = "behind the hair";
          for (const Vec3& c : eyes) {
            Vec3 oc = p[k] - c;
            float b = glm::dot(oc, dir), disc = b * b - (glm::dot(oc, oc) - std::pow(d.eyeSize * 1.15f, 2.f));
            if (bad.empty() && disc > 0 && -b + std::sqrt(disc) > 0) bad = "behind an eye";
          }
        }
        if (!bad.empty()) {
          ++failures;
          ADD_FAILURE() << "brow point " << k << " " << bad << " at eyebrow_x " << tx << ", eyebrow_y " << ty;
        }
      }
    }
}

// The key light on the cheeks, for the head held as every body pose holds it (and the
// idle sway's tilt): going down any line of the face from below the eyes to the chin,
// the light only fades. Where it fades and comes back (a cheek's underside turned from
// the light), a cartoon step can stand there as a dark island in the lit face.
TEST_P(FaceShapes, TheLightOnTheCheeksOnlyFadesTowardsTheChin) {
  const CharacterDef d = load(GetParam());
  HeadShape head(d);
  Mesh m = buildHeadMesh(head, kHighPolyCols, kHighPolyRows, "head");
  std::vector<Vec3> tilts = {{0, 0, 4}, {0, 0, -4}};
  for (const BodyPose& p : bodyPoses()) tilts.push_back(p.headTilt);
  for (const Vec3& tilt : tilts) {
    // the cameras look along +z and the face looks at them: the light into the head's frame
    const Vec3 key = glm::inverse(Quat(glm::radians(tilt))) * Renderer::keyLightInView();
    float worst = 0;
    int worstCol = 0;
    for (int i = 0; i <= kHighPolyCols; ++i) {
      float u = float(i) / float(kHighPolyCols);
      if (std::fabs(u - 0.5f) > 0.22f) continue;  // the front of the face
      float low = 2;
      for (int j = kHighPolyRows; j >= 0; --j) {  // from the top down
        float v = float(j) / float(kHighPolyRows);
        if (v > 0.45f || v < 0.12f) continue;  // below the eyes, above the chin's underside
        float k = glm::dot(m.normals[size_t(j * (kHighPolyCols + 1) + i)], key);
        low = std::min(low, k);
        if (k - low > worst) worst = k - low, worstCol = i;
      }
    }
    EXPECT_LT(worst, 0.05f) << GetParam() << ", head tilted (" << tilt.x << ", " << tilt.y << ", " << tilt.z
                            << "): the key light comes back by " << worst << " below a darker patch (column "
                            << worstCol << ")";
  }
}

INSTANTIATE_TEST_SUITE_P(AllSix, FaceShapes,
                         ::testing::Values("Tobrik", "Zefi", "Brambolt", "Wynsa", "Orlek", "Quimel"));

// The ear's follow-through, for both ears in the head's axes: nothing at rest, the tip
// up at the upper limit and down at the lower one, toward the face (-z) when pulled out
// and back when pushed in, mirrored between the two sides.
TEST(EarFlap, FlapsAndTurnsEachEarItsWay) {
  for (bool left : {true, false}) {
    EarFlap f;
    f.left = left;
    f.minX = left ? -0.08f : -0.12f;
    f.maxX = left ? 0.12f : 0.08f;
    f.minY = -0.3f;
    f.maxY = 0.3f;
    float sx = left ? 1.f : -1.f;
    Vec3 tip(sx, 0, 0);
    auto tipAt = [&](Vec3 c) { return f.rotationFor(c) * tip; };
    SCOPED_TRACE(left ? "left" : "right");
    EXPECT_NEAR(glm::length(tipAt(Vec3(0)) - tip), 0, 1e-5f);
    EXPECT_NEAR(std::asin(tipAt(Vec3(0, 0.3f, 0)).y), glm::radians(f.flapUpDeg), 1e-3f);
    EXPECT_NEAR(std::asin(tipAt(Vec3(0, -0.3f, 0)).y), -glm::radians(f.flapDownDeg), 1e-3f);
    EXPECT_NEAR(std::asin(tipAt(Vec3(0, 0.15f, 0)).y), glm::radians(f.flapUpDeg) * 0.5f, 1e-3f);
    Vec3 out = tipAt(Vec3(left ? f.maxX : f.minX, 0, 0)), in = tipAt(Vec3(left ? f.minX : f.maxX, 0, 0));
    EXPECT_NEAR(std::asin(-out.z), glm::radians(f.turnOutDeg), 1e-3f);
    EXPECT_NEAR(std::asin(in.z), glm::radians(f.turnInDeg), 1e-3f);
    EXPECT_GT(out.x * sx, 0);  // still sticking out of its own side
    // a spring-back overshoot turns a little further, never wildly
    EXPECT_LT(std::asin(tipAt(Vec3(0, 3.f, 0)).y), glm::radians(f.flapUpDeg * 1.3f));
  }
}
