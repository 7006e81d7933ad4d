// The painter's stroke on a small fixture: two paintable cards side by side in front of
// the camera. A fast stroke from one card to the other must print each intermediate
// point into the card its own ray meets (it used to print them all into the card under
// the finger, at the other card's texture coordinates: paint in an unrelated spot).
#include <gtest/gtest.h>

#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_system.h"
#include "engine/render/camera.h"
#include "engine/render/paint_surface.h"
#include "engine/render/texture.h"
#include "game/makeup_hair/TexturePainter.h"
#include "tests/support/phone_engine.h"

namespace mw {
namespace {

MeshPtr card(float x0, float x1) {
  auto m = std::make_shared<Mesh>();
  m->positions = {Vec3(x0, -2, 0), Vec3(x1, -2, 0), Vec3(x1, 2, 0), Vec3(x0, 2, 0)};
  m->normals.assign(4, Vec3(0, 0, -1));
  m->uvs = {Vec2(0, 0), Vec2(1, 0), Vec2(1, 1), Vec2(0, 1)};
  m->indices = {0, 1, 2, 0, 2, 3};
  return m;
}

struct TwoCards : PhoneEngine {
  TexturePainter* painter = nullptr;
  PaintSurface* left = nullptr;
  PaintSurface* right = nullptr;

  int texels = 64;

  PaintSurface* addCard(const char* name, float x0, float x1) {
    GameObject* g = w->createObject(name);
    g->setLayer(10);
    MeshPtr m = card(x0, x1);
    g->addComponent<MeshCollider>()->sharedMesh = m;
    auto mat = Material::create(ShaderKind::Unlit, Color(1));
    mat->setMainTexture(Texture::create(texels, texels, 0xffffffffu));
    auto* s = g->addComponent<PaintSurface>();
    s->setUp(mat, m, false);
    return s;
  }
  explicit TwoCards(int texels = 64) : texels(texels) {
    GameObject* c = w->createObject("Main Camera");
    c->setTag("MainCamera");
    c->addComponent<Camera>();
    c->transform().setPosition(Vec3(0, 0, -10));
    painter = c->addComponent<TexturePainter>();
    painter->F_DistancePoints = 20;
    left = addCard("Left", -3, -0.01f);
    right = addCard("Right", 0.01f, 3);
    frame();
  }
  // A white band whose texture wraps in u, off the cards' layer, for prints made by hand
  // at a chosen texture coordinate.
  PaintSurface* band(int texW, int texH, float halfWidth) {
    GameObject* g = w->createObject("Band");
    auto mat = Material::create(ShaderKind::Unlit, Color(1));
    mat->setMainTexture(Texture::create(texW, texH, 0xffffffffu));
    auto* s = g->addComponent<PaintSurface>();
    s->setUp(mat, card(-halfWidth, halfWidth), true);
    return s;
  }
  Vec2 screenOf(Vec3 p) {
    Vec3 s = Camera::main(*w)->worldToScreenPoint(p);
    return Vec2(s.x, s.y);
  }
  int paintedTexels(PaintSurface* s) {
    int n = 0;
    const auto& px = s->paintTexture()->pixels().rgba;
    for (size_t i = 0; i < px.size(); i += 4) n += px[i + 1] < 128;
    return n;
  }
};

TEST(PaintStroke, EachIntermediatePointPrintsIntoTheSurfaceItsRayMeets) {
  TwoCards f;
  f.painter->brushColor = Color(1, 0, 0, 1);
  f.painter->brushScale = 0.02f;
  Vec2 from = f.screenOf(Vec3(1.5f, 0, 0)), to = f.screenOf(Vec3(-1.5f, 0, 0));
  f.frame({TouchEvent{0, TouchPhase::Began, from}});
  ASSERT_EQ(f.right->stampCount(), 1);
  int rightBefore = f.paintedTexels(f.right);
  f.frame({TouchEvent{0, TouchPhase::Moved, to}});
  int n = int(f.painter->intermediatePoints().size());
  ASSERT_GE(n, 8);
  // half the points lie over each card (none falls in the gap between them)
  EXPECT_EQ(f.left->stampCount(), n / 2);
  EXPECT_EQ(f.right->stampCount(), 1 + n / 2);
  EXPECT_GT(f.paintedTexels(f.right), rightBefore);
  // the left card is painted only on its own half of the path: its right end, nowhere
  // near its left edge where the right card's texture coordinates would have put paint
  const Image& img = f.left->paintTexture()->pixels();
  for (int x = 0; x < img.width / 8; ++x) EXPECT_EQ(img.at(x, img.height / 2)[1], 255) << x;
}

TEST(PaintStroke, APrintIsRoundOnTheSurfaceAndTheEraserBringsBackTheUnpaintedPicture) {
  TwoCards f;
  // a card twice as wide as it is tall in the same texture: the print is an ellipse in
  // the texture, twice as tall as wide, round on the card
  GameObject* g = f.w->createObject("Wide");
  MeshPtr m = card(-4, 4);  // 8 × 4 units on a square texture
  auto mat = Material::create(ShaderKind::Unlit, Color(1));
  Image checker(128, 128);
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 128; ++x) {
      uint8_t* px = checker.at(x, y);
      px[0] = px[1] = px[2] = ((x / 8 + y / 8) % 2) ? 200 : 120;
    }
  mat->setMainTexture(Texture::fromImage(checker));
  auto* s = g->addComponent<PaintSurface>();
  s->setUp(mat, m, false);
  RaycastHit hit;
  hit.object = g;
  hit.triangleIndex = 0;
  hit.textureCoord = Vec2(0.5f, 0.5f);
  ASSERT_TRUE(s->stamp(hit, Color(0, 0, 1, 1), 0.05f));
  const Image& img = s->paintTexture()->pixels();
  auto blue = [&](int x, int y) { return img.at(x, y)[2] > 240 && img.at(x, y)[0] < 15; };
  int wide = 0, tall = 0;
  for (int x = 0; x < 128; ++x) wide += blue(x, 64);
  for (int y = 0; y < 128; ++y) tall += blue(64, y);
  EXPECT_GT(wide, 4);
  EXPECT_NEAR(float(tall) / float(wide), 2.f, 0.35f);
  // the eraser over the same spot: the checker again, exactly
  mat->setInt("_isEraser", 1);
  ASSERT_TRUE(s->stamp(hit, Color(0, 0, 1, 1), 0.05f));
  EXPECT_EQ(img.rgba, checker.rgba);
  // clear after paint
  mat->setInt("_isEraser", 0);
  s->stamp(hit, Color(1, 0, 1, 1), 0.05f);
  s->clear();
  EXPECT_EQ(img.rgba, checker.rgba);
}

TEST(PaintStroke, APrintAcrossTheSeamOfAWrappingTextureContinuesOnTheOtherSide) {
  TwoCards f;
  PaintSurface* s = f.band(64, 64, 2);
  const MaterialPtr& mat = s->material();
  RaycastHit hit;
  hit.object = s->gameObject();
  hit.triangleIndex = 0;
  hit.textureCoord = Vec2(0.995f, 0.5f);
  ASSERT_TRUE(s->stamp(hit, Color(0, 0, 0, 1), 0.05f));
  const Image& img = s->paintTexture()->pixels();
  EXPECT_LT(img.at(63, 32)[0], 20);
  EXPECT_LT(img.at(0, 32)[0], 20) << "the print goes on past u = 1";
  EXPECT_LT(img.at(1, 32)[0], 20);
  EXPECT_EQ(img.at(32, 32)[0], 255);
  // a print left of u = 0 too
  mat->setInt("_isEraser", 1);
  s->stamp(hit, Color(0), 0.05f);
  hit.textureCoord = Vec2(1.003f, 0.5f);  // past the seam: wraps to the start
  mat->setInt("_isEraser", 0);
  s->stamp(hit, Color(0, 0, 0, 1), 0.05f);
  EXPECT_LT(img.at(0, 32)[0], 20);
  EXPECT_LT(img.at(62, 32)[0], 20);
}

// Prints of one stroke are joined into a line: the texels between two prints far apart
// are painted too, the short way across the seam of a wrapping texture; prints farther
// apart than the join reach, or without a previous print, stay separate spots.
TEST(PaintStroke, APrintJoinsThePreviousPrintOfItsStroke) {
  TwoCards f;
  PaintSurface* s = f.band(128, 64, 4);
  const Image& img = s->paintTexture()->pixels();
  auto painted = [&](float u) { return img.at(int(u * 128.f) % 128, 32)[1] < 128; };
  RaycastHit hit;
  hit.object = s->gameObject();
  hit.triangleIndex = 0;
  struct Case { float from, to; bool join; std::vector<float> paintedAt, cleanAt; };
  const Case cases[] = {
      {0.30f, 0.36f, true, {0.30f, 0.32f, 0.33f, 0.34f, 0.36f}, {0.25f, 0.41f}},
      {0.30f, 0.36f, false, {0.30f, 0.36f}, {0.33f}},
      {0.97f, 0.03f, true, {0.97f, 0.99f, 0.0f, 0.01f, 0.03f}, {0.5f, 0.92f, 0.08f}},
      {0.20f, 0.60f, true, {0.20f, 0.60f}, {0.40f}},  // beyond the join reach
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " to " << c.to << (c.join ? " joined" : ""));
    s->clear();
    hit.textureCoord = Vec2(c.from, 0.5f);
    ASSERT_TRUE(s->stamp(hit, Color(1, 0, 0, 1), 0.015f));
    Vec2 from = hit.textureCoord;
    hit.textureCoord = Vec2(c.to, 0.5f);
    ASSERT_TRUE(s->stamp(hit, Color(1, 0, 0, 1), 0.015f, c.join ? &from : nullptr));
    for (float u : c.paintedAt) EXPECT_TRUE(painted(u)) << u;
    for (float u : c.cleanAt) EXPECT_FALSE(painted(u)) << u;
  }
}

// A finger moving just under the stamp spacing each frame makes one print a frame, further
// apart than a small print is wide: the line between them is still unbroken. A new stroke
// does not join the last one.
TEST(PaintStroke, AFingerJustUnderTheSpacingLeavesAnUnbrokenLine) {
  TwoCards f(512);
  f.painter->brushColor = Color(1, 0, 0, 1);
  f.painter->brushScale = 0.005f;
  Camera* cam = Camera::main(*f.w);
  PhysicsSystem& physics = f.w->sys<PhysicsSystem>();
  auto paintedUnder = [&](Vec2 q) {
    RaycastHit h;
    if (!physics.raycast(cam->screenPointToRay(Vec3(q, 0)), h, INFINITY, f.painter->PaintLayer)) return false;
    const Image& img = f.right->paintTexture()->pixels();
    return img.at(int(h.textureCoord.x * float(img.width)), int(h.textureCoord.y * float(img.height)))[1] < 128;
  };
  Vec2 a = f.screenOf(Vec3(0.5f, 0.5f, 0));
  const float step = 19;
  f.frame({TouchEvent{0, TouchPhase::Began, a}});
  for (int i = 1; i <= 6; ++i) {
    f.frame({TouchEvent{0, TouchPhase::Moved, a + Vec2(step * float(i), 0)}});
    ASSERT_TRUE(f.painter->intermediatePoints().empty());
  }
  f.frame({TouchEvent{0, TouchPhase::Ended, a + Vec2(step * 6, 0)}});
  for (float x = 0; x <= step * 6; x += 1) EXPECT_TRUE(paintedUnder(a + Vec2(x, 0))) << x;
  // a second stroke further on starts afresh: the gap between the strokes stays
  Vec2 b = a + Vec2(step * 9, 0);
  f.frame({TouchEvent{0, TouchPhase::Began, b}});
  f.frame({TouchEvent{0, TouchPhase::Ended, b}});
  EXPECT_TRUE(paintedUnder(b));
  EXPECT_FALSE(paintedUnder(a + Vec2(step * 7.5f, 0)));
}

}  // namespace
}  // namespace mw
