// The low-polygon head of every character: the same surface in under a third of the
// triangles, with what painting, grimaces and the face snapshot rely on; then the same
// paint, grimace and snapshot checks run over both heads of one character.
#include <gtest/gtest.h>

#include <algorithm>

#include "content/character_def.h"
#include "content/character_rig.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_system.h"
#include "engine/render/paint_surface.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/core/random.h"
#include "engine/render/texture.h"
#include "game/core/GameManagerScript.h"
#include "game/makeup_hair/TexturePainter.h"
#include "game/startup/CheckSystem.h"
#include "tests/support/character_session.h"

namespace mw {
namespace {

struct UvBounds { Vec2 lo{1e9f}, hi{-1e9f}; };
UvBounds uvBounds(const Mesh& m) {
  UvBounds b;
  for (const Vec2& uv : m.uvs) {
    b.lo = glm::min(b.lo, uv);
    b.hi = glm::max(b.hi, uv);
  }
  return b;
}

TEST(LowPolyHead, EveryCharacterHasOneUnderAThirdOfTheTrianglesWithTheSameRigAndTexture) {
  for (const char* key : kCharacterKeys) {
    SCOPED_TRACE(key);
    CharacterSession s(key);
    auto* rig = s.w->find("Head")->getComponent<CharacterRig>();
    ASSERT_NE(rig, nullptr);
    ASSERT_TRUE(rig->highPoly && rig->lowPoly);
    const Mesh &hi = *rig->highPoly, &lo = *rig->lowPoly;
    EXPECT_LT(lo.triangleCount() * 3, hi.triangleCount());
    EXPECT_EQ(lo.bindPoses.size(), hi.bindPoses.size());
    EXPECT_EQ(lo.boneWeights.empty(), hi.boneWeights.empty());
    ASSERT_EQ(lo.blendShapes.size(), hi.blendShapes.size());
    for (size_t i = 0; i < lo.blendShapes.size(); ++i) EXPECT_EQ(lo.blendShapes[i].name, hi.blendShapes[i].name);
    ASSERT_EQ(lo.uvs.size(), lo.positions.size());
    UvBounds bl = uvBounds(lo), bh = uvBounds(hi);
    EXPECT_NEAR(glm::length(bl.lo - bh.lo), 0, 1e-4f);
    EXPECT_NEAR(glm::length(bl.hi - bh.hi), 0, 1e-4f);

    // The check gives the head the low mesh: drawn, collided and painted on alike.
    auto* check = s.w->findComponent<CheckSystem>();
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(check->High_poly, rig->highPoly);
    EXPECT_EQ(check->Low_poly, rig->lowPoly);
    EXPECT_EQ(check->Tobrik_mesh->sharedMesh, rig->highPoly) << "a 4 GB phone keeps the high head";
    check->giveHeadMesh(rig->lowPoly);
    GameObject* head = rig->headMesh.get();
    EXPECT_EQ(head->getComponent<SkinnedMeshRenderer>()->sharedMesh, rig->lowPoly);
    EXPECT_EQ(head->getComponent<MeshCollider>()->sharedMesh, rig->lowPoly);
    EXPECT_EQ(head->getComponent<PaintSurface>()->hitMesh(), rig->lowPoly);
  }
}

// One character with either head: where a ray at the face meets the skin, a stroke on
// the cheek, a grimace kept and brought back.
struct Outcome {
  Vec2 hitUv;
  Vec2 paintCentre;   // texture coordinates of the painted texels' centre
  int paintedTexels = 0;
  std::vector<Vec3> face;  // the controllers after the grimace came back
};

Outcome playWith(bool low) {
  Outcome out;
  CharacterSession s("Zefi");
  auto* rig = s.w->find("Head")->getComponent<CharacterRig>();
  auto* check = s.w->findComponent<CheckSystem>();
  if (low) check->giveHeadMesh(rig->lowPoly);
  s.frames(60);
  GameObject* head = rig->headMesh.get();
  auto* paint = head->getComponent<PaintSurface>();
  TexturePainter* painter = s.hub->PainterManager.get();

  Vec2 cheek = s.screenOf(head->transform().position()) + Vec2(-140, -120);
  RaycastHit hit;
  Camera* cam = Camera::main(*s.w);
  EXPECT_TRUE(s.w->sys<PhysicsSystem>().raycast(cam->screenPointToRay(Vec3(cheek, 0)), hit, INFINITY, painter->PaintLayer));
  EXPECT_EQ(hit.object, head);
  out.hitUv = hit.textureCoord;

  const std::vector<uint8_t> before = paint->paintTexture()->pixels().rgba;
  s.touch(TouchPhase::Began, cheek);
  for (int i = 1; i <= 6; ++i) s.touch(TouchPhase::Moved, cheek + Vec2(8.f * i, 0));
  s.touch(TouchPhase::Ended, cheek + Vec2(48, 0));
  const Image& img = paint->paintTexture()->pixels();
  Vec2 sum(0);
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      size_t i = (size_t(y) * size_t(img.width) + size_t(x)) * 4;
      if (std::equal(before.begin() + long(i), before.begin() + long(i) + 3, img.rgba.begin() + long(i))) continue;
      sum += Vec2((float(x) + 0.5f) / float(img.width), (float(y) + 0.5f) / float(img.height));
      ++out.paintedTexels;
    }
  if (out.paintedTexels) out.paintCentre = sum / float(out.paintedTexels);

  s.goTo(1);
  s.hub->SetRandomPose();
  s.frames(90);
  s.hub->SaveGrimace();
  std::vector<Vec3> kept;
  for (auto& c : rig->controllers) kept.push_back(c.controller->transform().localPosition());
  s.hub->Reset();
  s.frames(90);
  s.hub->LoadPose(-1);
  for (auto& c : rig->controllers) out.face.push_back(c.controller->transform().localPosition());
  for (size_t i = 0; i < kept.size(); ++i) {
    EXPECT_NEAR(out.face[i].x, kept[i].x, 1e-5f) << i;
    EXPECT_NEAR(out.face[i].y, kept[i].y, 1e-5f) << i;
  }
  return out;
}

TEST(LowPolyHead, PaintGrimaceAndSnapshotWorkTheSameOnBothHeads) {
  Random::seed(7);
  Outcome high = playWith(false);
  Random::seed(7);
  Outcome low = playWith(true);
  struct Row { const char* name; const Outcome& o; };
  for (const Row& r : {Row{"high", high}, Row{"low", low}}) {
    SCOPED_TRACE(r.name);
    EXPECT_GT(r.o.paintedTexels, 20) << "the stroke painted the cheek";
    EXPECT_EQ(r.o.face.size(), 14u);
  }
  // the same spot of the skin under the finger, and the paint lands there on both
  EXPECT_LT(glm::length(low.hitUv - high.hitUv), 0.003f);
  EXPECT_LT(glm::length(low.paintCentre - high.paintCentre), 0.003f);
  EXPECT_NEAR(float(low.paintedTexels), float(high.paintedTexels), 0.25f * float(high.paintedTexels));
  for (size_t i = 0; i < high.face.size() && i < low.face.size(); ++i)
    EXPECT_NEAR(glm::length(low.face[i] - high.face[i]), 0, 1e-5f) << "the same grimace, controller " << i;
}

}  // namespace
}  // namespace mw
