// The paint's undo on a small fixture: a 512 x 512 checkered picture that wraps in u (the
// head's size and seam) on a square card, painted with prints made by hand. Undoing steps
// gives back the texture exactly as it was before each, however many steps and across
// the seam; at most the allowed steps are kept, the oldest going first; the memory of
// twenty big strokes stays small.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

#include "engine/render/paint_history.h"
#include "engine/render/paint_surface.h"
#include "engine/render/texture.h"
#include "tests/support/phone_engine.h"

namespace mw {
namespace {

MeshPtr square() {
  auto m = std::make_shared<Mesh>();
  m->positions = {Vec3(-2, -2, 0), Vec3(2, -2, 0), Vec3(2, 2, 0), Vec3(-2, 2, 0)};
  m->normals.assign(4, Vec3(0, 0, -1));
  m->uvs = {Vec2(0, 0), Vec2(1, 0), Vec2(1, 1), Vec2(0, 1)};
  m->indices = {0, 1, 2, 0, 2, 3};
  return m;
}

struct Canvas : PhoneEngine {
  PaintSurface* s = nullptr;
  MaterialPtr mat;
  std::mt19937 rng{7};
  Vec2 lastStart{0.5f, 0.5f};

  Canvas() {
    Image checker(512, 512);
    for (int y = 0; y < 512; ++y)
      for (int x = 0; x < 512; ++x) {
        uint8_t* px = checker.at(x, y);
        px[0] = px[1] = px[2] = ((x / 8 + y / 8) % 2) ? 210 : 130;
      }
    mat = Material::create(ShaderKind::Unlit, Color(1));
    mat->setMainTexture(Texture::fromImage(checker));
    mat->setInt("_isEraser", 0);
    s = w->createObject("Card")->addComponent<PaintSurface>();
    s->setUp(mat, square(), true);
  }
  const std::vector<uint8_t>& texels() const { return s->paintTexture()->pixels().rgba; }
  float uniform(float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); }
  // One stroke: `prints` prints joined into a line from a random start, wandering, in a
  // random colour; a stroke may run over the seam at u = 0.
  void stroke(float scale, int prints = 12, bool erase = false) {
    mat->setInt("_isEraser", erase ? 1 : 0);
    Color c(uniform(0, 1), uniform(0, 1), uniform(0, 1), 1);
    // the sponge starts where the last stroke did, so it always has paint to rub off
    Vec2 uv = erase ? lastStart : Vec2(uniform(-0.2f, 1.2f), uniform(0.1f, 0.9f)), prev;
    lastStart = uv;
    RaycastHit hit;
    hit.object = s->gameObject();
    hit.triangleIndex = 0;
    for (int i = 0; i < prints; ++i) {
      hit.textureCoord = uv;
      ASSERT_TRUE(s->stamp(hit, c, scale, i ? &prev : nullptr));
      prev = uv;
      uv += Vec2(uniform(0.01f, 0.04f), uniform(-0.03f, 0.03f));
      uv.y = std::clamp(uv.y, 0.05f, 0.95f);
    }
    mat->setInt("_isEraser", 0);
  }
};

TEST(PaintHistory, UndoingEachStepGivesBackTheTextureAsItWasBeforeIt) {
  for (int strokes : {1, 2, 20}) {
    SCOPED_TRACE(strokes);
    Canvas f;
    PaintHistory h(20, size_t(64) << 20);
    h.watch(f.s);
    std::vector<std::vector<uint8_t>> before;
    for (int i = 0; i < strokes; ++i) {
      before.push_back(f.texels());
      f.stroke(i % 3 == 2 ? 0.01f : 0.03f, 12, i % 4 == 3);  // every fourth one the sponge
      h.endStep();
    }
    ASSERT_EQ(h.steps(), size_t(strokes));
    for (int i = strokes - 1; i >= 0; --i) {
      ASSERT_TRUE(h.undo());
      ASSERT_EQ(f.texels(), before[size_t(i)]) << "after undoing stroke " << i;
    }
    EXPECT_FALSE(h.undo());
    EXPECT_EQ(h.bytes(), 0u);
  }
}

TEST(PaintHistory, TheTwentyFirstStepDropsTheOldestAndABudgetDropsMoreButNeverTheLast) {
  Canvas f;
  PaintHistory h(20, size_t(64) << 20);
  h.watch(f.s);
  std::vector<std::vector<uint8_t>> before;
  for (int i = 0; i < 21; ++i) {
    before.push_back(f.texels());
    f.stroke(0.03f);
    h.endStep();
  }
  EXPECT_EQ(h.steps(), 20u);
  for (int i = 0; i < 20; ++i) ASSERT_TRUE(h.undo());
  EXPECT_EQ(f.texels(), before[1]);  // the first stroke stays
  EXPECT_FALSE(h.undo());

  // a budget smaller than one step keeps that step alone
  PaintHistory small(20, 1);
  h.unwatchAll();
  small.watch(f.s);
  f.stroke(0.03f);
  small.endStep();
  std::vector<uint8_t> mid = f.texels();
  f.stroke(0.03f);
  small.endStep();
  EXPECT_EQ(small.steps(), 1u);
  ASSERT_TRUE(small.undo());
  EXPECT_EQ(f.texels(), mid);
}

TEST(PaintHistory, AClearIsOneStepAndAStepThatChangedNothingIsNotKept) {
  Canvas f;
  PaintHistory h(20, size_t(64) << 20);
  h.watch(f.s);
  const std::vector<uint8_t> clean = f.texels();
  // the sponge on a clean face changes nothing
  f.stroke(0.03f, 12, true);
  h.endStep();
  EXPECT_EQ(h.steps(), 0u);
  EXPECT_EQ(h.bytes(), 0u);
  // a first coat costs no pixels: every tile it touched was the unpainted picture
  f.stroke(0.03f);
  h.endStep();
  const std::vector<uint8_t> painted = f.texels();
  EXPECT_LT(h.bytes(), 16u * 1024);
  f.s->clear();
  h.endStep();
  ASSERT_EQ(h.steps(), 2u);
  EXPECT_EQ(f.texels(), clean);
  ASSERT_TRUE(h.undo());
  EXPECT_EQ(f.texels(), painted);
  ASSERT_TRUE(h.undo());
  EXPECT_EQ(f.texels(), clean);
}

// Twenty long strokes of the big brush, each over the ones before (the worst kind: their
// tiles are paint, not the unpainted picture), at the head's texture size.
TEST(PaintHistory, TwentyBigStrokesOverEachOtherCostUnderEightMegabytes) {
  Canvas f;
  PaintHistory h(20, size_t(64) << 20);
  h.watch(f.s);
  for (int i = 0; i < 20; ++i) {
    f.stroke(0.03f, 30);
    h.endStep();
  }
  ASSERT_EQ(h.steps(), 20u);
  std::printf("20 big strokes keep %.2f MB (the texture is %.2f MB)\n", double(h.bytes()) / (1 << 20),
              double(f.texels().size()) / (1 << 20));
  EXPECT_LT(h.bytes(), size_t(8) << 20);
}

}  // namespace
}  // namespace mw
