// Renderer: camera conversions, materials, deformation, particles, PNG files, and (with a
// GL ES context) drawing and reading frames back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/gl_util.h"
#include "engine/render/image.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/render/shaders.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/render/texture.h"
#include "platform/png_file.h"
#include "tests/support/fake_platform.h"
#include "tests/support/gl_context.h"

namespace mw {
namespace {

constexpr int kW = 64, kH = 48;

using GlFakePlatform = FakePlatform;  // gl says whether a context is current

// A square of half-size `s` in the xy plane at z = 0, facing -z (towards a camera at -z).
MeshPtr quad(float s, Color c = Color(1)) {
  auto m = std::make_shared<Mesh>();
  m->name = "quad";
  m->positions = {{-s, -s, 0}, {-s, s, 0}, {s, s, 0}, {s, -s, 0}};
  m->uvs = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  m->colors.assign(4, c);
  m->indices = {0, 1, 2, 0, 2, 3};
  m->recalculateNormals();
  return m;
}

Color pixel(const Image& img, int x, int y) {
  const uint8_t* p = img.at(x, y);
  return Color(p[0], p[1], p[2], p[3]) / 255.0f;
}

void expectColor(const Image& img, int x, int y, Color want, float tol = 0.03f) {
  Color got = pixel(img, x, y);
  for (int i = 0; i < 4; ++i)
    EXPECT_NEAR(got[i], want[i], tol) << "channel " << i << " at (" << x << ", " << y << ")";
}

// ------------------------------------------------------------------ camera maths

struct CamCase {
  const char* name;
  bool ortho;
  Vec3 pos;
  Vec3 euler;
  float fov;
  Vec4 rect;
};

class CameraMaths : public ::testing::TestWithParam<CamCase> {};

TEST_P(CameraMaths, ScreenAndWorldRoundTrip) {
  const CamCase& cc = GetParam();
  FakePlatform plat;
  plat.width = 1080;
  plat.height = 1920;
  World w(&plat);
  GameObject* o = w.createObject("Cam");
  o->transform().setLocalPosition(cc.pos);
  o->transform().setLocalEulerAngles(cc.euler);
  auto* cam = o->addComponent<Camera>();
  cam->orthographic = cc.ortho;
  cam->orthographicSize = 3;
  cam->fieldOfView = cc.fov;
  cam->rect = cc.rect;

  const Vec3 localPoints[] = {{0, 0, 5}, {1.5f, -2, 8}, {-0.7f, 1.2f, 0.5f}, {2, 2, 40}};
  for (Vec3 lp : localPoints) {
    Vec3 p = o->transform().transformPoint(lp);
    Vec3 s = cam->worldToScreenPoint(p);
    EXPECT_NEAR(s.z, lp.z, 1e-3f) << "depth is the distance along the view axis";
    Vec3 back = cam->screenToWorldPoint(s);
    EXPECT_NEAR(glm::distance(back, p), 0.0f, 1e-3f) << cc.name;
    Ray r = cam->screenPointToRay(s);
    Vec3 toP = p - r.origin;
    float along = glm::dot(toP, r.direction);
    EXPECT_GT(along, 0.0f) << "the ray runs towards the point";
    EXPECT_NEAR(glm::distance(r.at(along), p), 0.0f, 2e-3f) << cc.name;
    if (cc.ortho) { EXPECT_NEAR(glm::distance(r.direction, o->transform().forward()), 0.0f, 1e-5f); }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cameras, CameraMaths,
    ::testing::Values(CamCase{"perspective", false, {0, 0, -10}, {0, 0, 0}, 60, {0, 0, 1, 1}},
                      CamCase{"turned", false, {3, 1, -2}, {20, -35, 10}, 40, {0, 0, 1, 1}},
                      CamCase{"viewport", false, {0, 2, 0}, {0, 90, 0}, 75, {0.25f, 0.1f, 0.5f, 0.6f}},
                      CamCase{"ortho", true, {0, 0, -10}, {0, 0, 0}, 60, {0, 0, 1, 1}},
                      CamCase{"ortho turned", true, {1, -1, 3}, {-15, 140, 0}, 60, {0.5f, 0, 0.5f, 1}}),
    [](const auto& info) {
      std::string n = info.param.name;
      for (char& c : n) if (c == ' ') c = '_';
      return n;
    });

TEST(Camera, LeftHandedWithOriginBottomLeft) {
  FakePlatform plat;
  plat.width = 200;
  plat.height = 100;
  World w(&plat);
  auto* cam = w.createObject("Cam")->addComponent<Camera>();
  Vec3 c = cam->worldToScreenPoint({0, 0, 10});
  EXPECT_NEAR(c.x, 100, 1e-3f);
  EXPECT_NEAR(c.y, 50, 1e-3f);
  EXPECT_GT(cam->worldToScreenPoint({1, 0, 10}).x, 100) << "+x is to the right";
  EXPECT_GT(cam->worldToScreenPoint({0, 1, 10}).y, 50) << "+y is up, pixels count from the bottom";
  // The top edge of a 60 degree view at distance d is d * tan(30 degrees) up.
  EXPECT_NEAR(cam->worldToScreenPoint({0, 10 * std::tan(glm::radians(30.0f)), 10}).y, 100, 1e-2f);

  cam->orthographic = true;
  cam->orthographicSize = 2;
  EXPECT_NEAR(cam->worldToScreenPoint({0, 2, 7}).y, 100, 1e-3f);
  EXPECT_NEAR(cam->worldToScreenPoint({4, 0, 7}).x, 200, 1e-3f) << "width is size × aspect";
}

TEST(Camera, MainIsTheEnabledTaggedCamera) {
  FakePlatform plat;
  World w(&plat);
  EXPECT_EQ(Camera::main(w), nullptr);
  auto* other = w.createObject("Other")->addComponent<Camera>();
  EXPECT_EQ(Camera::main(w), nullptr) << "an untagged camera is not the main one";
  GameObject* o = w.createObject("Main");
  o->setTag("MainCamera");
  auto* cam = o->addComponent<Camera>();
  EXPECT_EQ(Camera::main(w), cam);
  cam->setEnabled(false);
  EXPECT_EQ(Camera::main(w), nullptr);
  (void)other;
}

// ------------------------------------------------------------------ materials

TEST(Material, PropertiesAndPerRendererCopies) {
  auto shared = Material::create(ShaderKind::Toon, Color(1, 0, 0, 1));
  EXPECT_TRUE(shared->hasProperty("_Color"));
  EXPECT_FALSE(shared->hasProperty("_isEraser"));
  EXPECT_EQ(shared->getColor("_Nothing"), Color(1)) << "missing colours read white";
  shared->setInt("_isEraser", 1);
  shared->setFloat("_Glow", 0.5f);
  EXPECT_EQ(shared->getInt("_isEraser"), 1);
  EXPECT_FLOAT_EQ(shared->getFloat("_Glow"), 0.5f);
  EXPECT_FALSE(shared->isTransparent());
  EXPECT_TRUE(Material::create(ShaderKind::UnlitTransparent)->isTransparent());

  FakePlatform plat;
  World w(&plat);
  GameObject* templ = w.createObject("Bubble");
  auto* mr = templ->addComponent<MeshRenderer>(quad(1), shared);
  GameObject* copy = w.instantiate(templ);
  auto* mr2 = copy->getComponent<MeshRenderer>();
  mr->material()->setColor("_TintColor", Color(0, 0, 1, 1));
  mr2->material()->setColor("_TintColor", Color(0, 1, 0, 1));
  EXPECT_EQ(shared->getColor("_TintColor"), Color(1)) << "the shared material is untouched";
  EXPECT_EQ(mr->material()->getColor("_TintColor"), Color(0, 0, 1, 1));
  EXPECT_EQ(mr2->material()->getColor("_TintColor"), Color(0, 1, 0, 1));
  EXPECT_EQ(mr->material(), mr->materials[0]) << "the copy is made once";
}

TEST(Material, AnimatedPropertiesOverrideOneRendererOnly) {
  FakePlatform plat;
  World w(&plat);
  auto shared = Material::create(ShaderKind::Toon, Color(1, 0, 0, 1));
  auto* a = w.createObject("A")->addComponent<MeshRenderer>(quad(1), shared);
  auto* b = w.createObject("B")->addComponent<MeshRenderer>(quad(1), shared);
  MaterialPropertyTarget* target = a;
  Color c;
  ASSERT_TRUE(target->getColor("_Color", c)) << "reads fall back to the material";
  EXPECT_EQ(c, Color(1, 0, 0, 1));
  float f = -1;
  EXPECT_FALSE(target->getFloat("_Glow", f)) << "a property nobody has";
  target->setColor("_Color", Color(0, 1, 0, 1));
  target->setFloat("_Glow", 0.25f);
  EXPECT_EQ(a->drawColor(*shared, "_Color"), Color(0, 1, 0, 1));
  EXPECT_FLOAT_EQ(a->drawFloat(*shared, "_Glow"), 0.25f);
  EXPECT_EQ(b->drawColor(*shared, "_Color"), Color(1, 0, 0, 1));
  EXPECT_EQ(shared->getColor("_Color"), Color(1, 0, 0, 1));
}

// ------------------------------------------------------------------ deformation

TEST(SkinnedMesh, BlendShapeWeightMovesVertices) {
  FakePlatform plat;
  World w(&plat);
  auto mesh = quad(1);
  mesh->blendShapes.push_back({"Smile", {{0, 1, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}}, {}});
  auto* smr = w.createObject("Head")->addComponent<SkinnedMeshRenderer>();
  smr->sharedMesh = mesh;
  EXPECT_EQ(smr->blendShapeIndex("Smile"), 0);
  EXPECT_EQ(smr->blendShapeIndex("Frown"), -1);
  BlendShapeTarget* target = smr;  // what the animator drives
  target->setBlendShapeWeight(0, 25);
  EXPECT_FLOAT_EQ(target->blendShapeWeight(0), 25);
  target->setBlendShapeWeight(0, 0);
  EXPECT_EQ(smr->bakedMesh(), mesh) << "nothing deforms it yet";

  struct Case { float set, read, dy; } cases[] = {{50, 50, 0.5f}, {100, 100, 1}, {150, 100, 1}, {-5, 0, 0}};
  for (auto c : cases) {
    smr->setBlendShapeWeight(0, c.set);
    EXPECT_FLOAT_EQ(smr->getBlendShapeWeight(0), c.read);
    MeshPtr baked = smr->bakedMesh();
    EXPECT_NEAR(baked->positions[0].y, mesh->positions[0].y + c.dy, 1e-5f) << "weight " << c.set;
    EXPECT_EQ(baked->positions[2], mesh->positions[2]);
  }
  smr->setBlendShapeWeight(7, 50);  // no such shape: ignored
  EXPECT_FLOAT_EQ(smr->getBlendShapeWeight(7), 0);
  EXPECT_EQ(mesh->positions[0], Vec3(-1, -1, 0)) << "the shared mesh is never written";
}

TEST(SkinnedMesh, FollowsItsBone) {
  FakePlatform plat;
  World w(&plat);
  GameObject* body = w.createObject("Body");
  GameObject* bone = w.createObject("Jaw");
  bone->transform().setPosition({1, 0, 0});
  auto mesh = quad(0.5f);
  mesh->boneIndices.assign(4, {0, 0, 0, 0});
  mesh->boneWeights.assign(4, {1, 0, 0, 0});
  mesh->bindPoses = {bone->transform().worldToLocal() * body->transform().localToWorld()};
  auto* smr = body->addComponent<SkinnedMeshRenderer>();
  smr->sharedMesh = mesh;
  smr->bones = {Ref<GameObject>(bone)};

  EXPECT_NEAR(glm::distance(smr->bakedMesh()->positions[2], mesh->positions[2]), 0, 1e-5f)
      << "in the bind pose nothing moves";
  bone->transform().setPosition({1, 2, 0});
  EXPECT_NEAR(glm::distance(smr->bakedMesh()->positions[2], mesh->positions[2] + Vec3(0, 2, 0)), 0, 1e-5f);
  // A quarter turn about the bone's z takes (0.5, 0.5) relative to the bone (at x=1) to (-0.5, 0.5).
  bone->transform().setPosition({1, 0, 0});
  bone->transform().setRotation(eulerDeg({0, 0, 90}));
  Vec3 p = smr->bakedMesh()->positions[2];
  Vec3 want = Vec3(1, 0, 0) + glm::mat3_cast(eulerDeg({0, 0, 90})) * (mesh->positions[2] - Vec3(1, 0, 0));
  EXPECT_NEAR(glm::distance(p, want), 0, 1e-4f);
  // Moving the body and its bone together keeps the baked (local) shape.
  Vec3 before = smr->bakedMesh()->positions[0];
  body->transform().setPosition({0, 0, 5});
  bone->transform().setPosition({1, 0, 5});
  EXPECT_NEAR(glm::distance(smr->bakedMesh()->positions[0], before), 0, 1e-4f);
  // Swapping the mesh at run time bakes the new one.
  auto other = std::make_shared<Mesh>(*mesh);
  for (auto& q : other->positions) q *= 2.0f;
  smr->sharedMesh = other;
  EXPECT_EQ(smr->bakedMesh()->positions.size(), other->positions.size());
  EXPECT_NE(smr->bakedMesh()->positions[0], before);
}

// ------------------------------------------------------------------ particles

TEST(Particles, EmitAlongForwardAndStop) {
  FakePlatform plat;
  World w(&plat);
  GameObject* o = w.createObject("Shower");
  o->transform().setRotation(eulerDeg({0, 90, 0}));  // forward = +x
  auto* ps = o->addComponent<ParticleSystem>();
  ps->playOnAwake = false;
  ps->coneAngle = 0;
  ps->startLifetime = 10;
  ps->setEmissionRate(20);
  EXPECT_FALSE(ps->isPlaying());
  ps->play();
  for (int i = 0; i < 10; ++i) ps->simulate(0.05f);
  EXPECT_TRUE(ps->isPlaying());
  EXPECT_EQ(ps->particleCount(), 10) << "20 a second for half a second";
  for (auto& p : ps->particles()) {
    EXPECT_GT(p.position.x, 0);
    EXPECT_NEAR(p.position.y, 0, 1e-4f);
    EXPECT_NEAR(p.position.z, 0, 1e-4f);
  }
  ps->stop();
  EXPECT_FALSE(ps->isPlaying());
  ps->simulate(1);
  EXPECT_EQ(ps->particleCount(), 10) << "stopped: no new particles, the old ones live on";
  ps->startLifetime = 0.1f;
  ps->stop(true);
  EXPECT_EQ(ps->particleCount(), 0);
}

// The particles of one step leave at even moments through it (a stream, not a clump at
// the emitter), and each one's speed, size and colour fall inside the spreads asked for.
TEST(Particles, OneStepsParticlesLeaveThroughItAndKeepInsideTheirSpreads) {
  FakePlatform plat;
  World w(&plat);
  GameObject* o = w.createObject("Jet");
  o->transform().setRotation(eulerDeg({0, 90, 0}));  // forward = +x
  auto* ps = o->addComponent<ParticleSystem>();
  ps->playOnAwake = false;
  ps->coneAngle = 0;
  ps->startSpeed = 10;
  ps->startLifetime = 10;
  ps->setEmissionRate(100);
  ps->play();
  ps->simulate(0.1f);
  ASSERT_EQ(ps->particleCount(), 10);
  std::vector<float> x;
  for (auto& p : ps->particles()) {
    x.push_back(p.position.x);
    EXPECT_NEAR(p.age, p.position.x / 10, 1e-5f) << "its age is its time on the way";
  }
  std::sort(x.begin(), x.end());
  EXPECT_NEAR(x.front(), 0.05f, 1e-4f);  // the last out, half a gap from the emitter
  EXPECT_NEAR(x.back(), 0.95f, 1e-4f);
  for (size_t i = 1; i < x.size(); ++i) EXPECT_NEAR(x[i] - x[i - 1], 0.1f, 1e-4f);

  ps->clear();
  ps->speedJitter = 0.4f;
  ps->sizeJitter = 0.5f;
  ps->startSize = 0.2f;
  ps->startColor = Color(0, 0, 1, 1);
  ps->startColorAlt = Color(1, 1, 1, 1);
  ps->setEmissionRate(2000);
  ps->simulate(0.1f);
  ASSERT_EQ(ps->particleCount(), 200);
  float slowest = 10, fastest = 0, smallest = 1, largest = 0, reddest = 0, bluest = 1;
  for (auto& p : ps->particles()) {
    float v = glm::length(p.velocity);
    EXPECT_GE(v, 6 - 1e-3f);
    EXPECT_LE(v, 10 + 1e-3f);
    EXPECT_GE(p.size, 0.1f - 1e-5f);
    EXPECT_LE(p.size, 0.2f + 1e-5f);
    EXPECT_NEAR(p.color.r, p.color.g, 1e-5f) << "on the line from blue to white";
    EXPECT_EQ(p.color.b, 1.f);
    slowest = std::min(slowest, v), fastest = std::max(fastest, v);
    smallest = std::min(smallest, p.size), largest = std::max(largest, p.size);
    reddest = std::max(reddest, p.color.r), bluest = std::min(bluest, p.color.r);
  }
  // spread over the whole of each range
  EXPECT_LT(slowest, 6.5f);
  EXPECT_GT(fastest, 9.5f);
  EXPECT_LT(smallest, 0.11f);
  EXPECT_GT(largest, 0.19f);
  EXPECT_GT(reddest, 0.9f);
  EXPECT_LT(bluest, 0.1f);
}

// ------------------------------------------------------------------ PNG files

class PngFiles : public ::testing::Test {
 protected:
  std::filesystem::path dir = std::filesystem::temp_directory_path() /
                              ("mw_render_" + std::to_string(::getpid()));
  void SetUp() override { std::filesystem::create_directories(dir); }
  void TearDown() override { std::filesystem::remove_all(dir); }
};

TEST_F(PngFiles, RoundTripKeepsPixelsAndRowOrder) {
  Image img(5, 3, 0x10203040u);
  img.at(0, 0)[0] = 255;  // bottom-left
  img.at(4, 2)[2] = 7;    // top-right
  std::string path = (dir / "a.png").string(), err;
  ASSERT_TRUE(writePng(path, img, &err)) << err;
  Image back;
  ASSERT_TRUE(readPng(path, back, &err)) << err;
  EXPECT_EQ(back.width, 5);
  EXPECT_EQ(back.height, 3);
  EXPECT_EQ(back.rgba, img.rgba);
  EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
}

// Every row different and every pixel too, so each of the encoder's row filters (which
// look at the row above) is tried, on a single row, a few rows and an odd wide picture.
TEST_F(PngFiles, RoundTripOfPicturesWithEveryPixelDifferent) {
  for (auto [w, h] : {std::pair{1, 1}, {3, 1}, {7, 5}, {129, 33}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    Image img(w, h);
    for (size_t i = 0; i < img.rgba.size(); ++i) img.rgba[i] = uint8_t(i * 37 + (i / 4) * (i / 4) * 11);
    std::string path = (dir / "varied.png").string(), err;
    ASSERT_TRUE(writePng(path, img, &err)) << err;
    Image back;
    ASSERT_TRUE(readPng(path, back, &err)) << err;
    ASSERT_EQ(back.width, w);
    ASSERT_EQ(back.height, h);
    EXPECT_EQ(back.rgba, img.rgba);
  }
}

TEST_F(PngFiles, FailedWriteLeavesTheOldFile) {
  std::string path = (dir / "keep.png").string(), err;
  ASSERT_TRUE(writePng(path, Image(2, 2), &err));
  auto size = std::filesystem::file_size(path);
  EXPECT_FALSE(writePng(path, Image(), &err));
  EXPECT_FALSE(err.empty());
  EXPECT_EQ(std::filesystem::file_size(path), size);
  EXPECT_FALSE(writePng((dir / "no" / "such" / "dir.png").string(), Image(2, 2), &err));
  EXPECT_NE(err.find("cannot create"), std::string::npos) << err;
}

// PNG chunk checksums, bit by bit (the reader's own is table-driven).
uint32_t chunkCrc(const uint8_t* p, size_t n) {
  uint32_t c = 0xFFFFFFFFu;
  for (size_t i = 0; i < n; ++i) {
    c ^= p[i];
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
  }
  return ~c;
}
uint32_t be32At(const std::vector<uint8_t>& b, size_t at) {
  return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | uint32_t(b[at + 3]);
}
// Writes the right checksum of the chunk that starts at `at` (its length field).
void restampCrc(std::vector<uint8_t>& b, size_t at) {
  uint32_t len = be32At(b, at);
  uint32_t crc = chunkCrc(b.data() + at + 4, 4 + size_t(len));
  for (int i = 0; i < 4; ++i) b[at + 8 + len + size_t(i)] = uint8_t(crc >> (24 - 8 * i));
}

// A few bytes must not make the decoder reserve a huge buffer: a chunk longer than the
// file, a header promising more pixels than the compressed data can hold, a picture past
// the size limit (each header with its checksum made right, as a file made so would be).
TEST(PngDecode, SmallFilesThatPromiseHugePicturesAreRefusedUpFront) {
  std::vector<uint8_t> good;
  Image img(2, 2, 0x11223344u);
  ASSERT_TRUE(encodePng(2, 2, img.rgba.data(), good));
  auto be32 = [](std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(v >> (24 - 8 * i));
  };
  const size_t ihdr = 8, idat = 8 + 25;  // the header chunk is 25 bytes; stb writes IDAT next
  ASSERT_EQ(std::string(good.begin() + idat + 4, good.begin() + idat + 8), "IDAT");
  struct Case {
    const char* what;
    size_t at;
    uint32_t value;
    const char* mention;
  } cases[] = {
      {"pixel chunk longer than the file", idat, 0x7fff0000u, "past the end"},
      {"4096 x 4096 from a few bytes", ihdr + 8, 4096, "too few"},
      {"wider than the limit", ihdr + 8, 100000, "larger than a picture may be"},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bad = good;
    be32(bad, c.at, c.value);
    if (c.at == ihdr + 8) {
      be32(bad, c.at + 4, c.value);  // height as well
      restampCrc(bad, ihdr);
    }
    Image out;
    std::string err;
    EXPECT_FALSE(decodePng(bad.data(), bad.size(), out, &err)) << c.what;
    EXPECT_NE(err.find(c.mention), std::string::npos) << c.what << ": " << err;
    EXPECT_TRUE(out.empty()) << c.what;
  }
  Image back;
  std::string err;
  ASSERT_TRUE(decodePng(good.data(), good.size(), back, &err)) << err;
  EXPECT_EQ(back.rgba, img.rgba);
  // An empty pixel chunk before the real one adds nothing (the decoder copied from a null
  // buffer for it).
  std::vector<uint8_t> withEmpty(good.begin(), good.begin() + long(idat));
  const uint8_t empty[12] = {0, 0, 0, 0, 'I', 'D', 'A', 'T', 0x35, 0xaf, 0x06, 0x1e};
  withEmpty.insert(withEmpty.end(), empty, empty + 12);
  withEmpty.insert(withEmpty.end(), good.begin() + long(idat), good.end());
  Image again;
  ASSERT_TRUE(decodePng(withEmpty.data(), withEmpty.size(), again, &err)) << err;
  EXPECT_EQ(again.rgba, img.rgba);
}

// A chunk whose checksum does not match its bytes is damage, whichever chunk it is, the
// header's included: the file is refused before decoding and nothing of it is kept.
TEST(PngDecode, AChunkWithAWrongChecksumIsRefusedBeforeDecoding) {
  Image img(3, 2, 0x80402010u);
  std::vector<uint8_t> good;
  ASSERT_TRUE(encodePng(3, 2, img.rgba.data(), good));
  // an ancillary text chunk after the header, with its right checksum
  const size_t text = 8 + 25;
  const uint8_t chunk[] = {0, 0, 0, 5, 't', 'E', 'X', 't', 'a', 0, 'b', 'c', 'd', 0, 0, 0, 0};
  good.insert(good.begin() + long(text), chunk, chunk + sizeof chunk);
  restampCrc(good, text);
  const size_t idat = text + sizeof chunk;
  ASSERT_EQ(std::string(good.begin() + long(idat) + 4, good.begin() + long(idat) + 8), "IDAT");
  const size_t iend = good.size() - 12;
  ASSERT_EQ(std::string(good.begin() + long(iend) + 4, good.begin() + long(iend) + 8), "IEND");
  Image back;
  std::string err;
  ASSERT_TRUE(decodePng(good.data(), good.size(), back, &err)) << err;
  ASSERT_EQ(back.rgba, img.rgba);

  const uint32_t idatLen = be32At(good, idat);
  struct Case {
    const char* what;
    size_t at;
    const char* chunk;
  } cases[] = {
      {"a header byte (the width)", 8 + 8 + 3, "IHDR"},
      {"the header's colour type", 8 + 8 + 9, "IHDR"},
      {"the header's checksum", 8 + 8 + 13, "IHDR"},
      {"a text byte", text + 8 + 2, "tEXt"},
      {"the first compressed pixel byte", idat + 8, "IDAT"},
      {"the last compressed pixel byte", idat + 8 + idatLen - 1, "IDAT"},
      {"the pixel chunk's checksum", idat + 8 + idatLen + 3, "IDAT"},
      {"the end chunk's checksum", iend + 8, "IEND"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> bad = good;
    bad[c.at] ^= 0x01;
    Image out;
    err.clear();
    EXPECT_FALSE(decodePng(bad.data(), bad.size(), out, &err));
    EXPECT_NE(err.find(std::string("the ") + c.chunk + " chunk's checksum is wrong"), std::string::npos) << err;
    EXPECT_TRUE(out.empty());
  }

}

// A damaged picture (here one pixel byte changed under its checksum) is never shown as if
// whole: the placeholder stands in for it.
TEST_F(PngFiles, MissingOrBrokenPictureGivesPlaceholderAndOneLogLine) {
  std::string broken = (dir / "broken.png").string();
  std::ofstream(broken) << "not a png at all";
  std::vector<uint8_t> png;
  Image img(4, 4, 0x20406080u);
  ASSERT_TRUE(encodePng(4, 4, img.rgba.data(), png));
  png[8 + 25 + 8] ^= 0x10;  // the first compressed byte
  std::string damaged = (dir / "damaged.png").string();
  std::ofstream(damaged, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
  for (std::string path : {(dir / "missing.png").string(), broken, damaged}) {
    Log::clear();
    auto t = Texture::load(path);
    ASSERT_TRUE(t);
    Image ph = placeholderImage();
    EXPECT_EQ(t->width(), ph.width);
    EXPECT_EQ(t->pixels().rgba, ph.rgba);
    EXPECT_EQ(Log::countPrefix("Texture \"" + path + "\""), 1) << path;
    EXPECT_EQ(Log::lines().size(), 1u);
  }
  EXPECT_NE(Log::lines()[0].find("the IDAT chunk's checksum is wrong"), std::string::npos) << Log::lines()[0];
}

TEST(NullRenderer, ReadsBackBlankPicturesOfTheRightSize) {
  GlFakePlatform plat;  // gl = false
  plat.width = 30;
  plat.height = 20;
  World w(&plat);
  Renderer& r = w.sys<Renderer>();
  EXPECT_FALSE(r.hasGl());
  auto* cam = w.createObject("Cam")->addComponent<Camera>();
  cam->rect = {0, 0, 0.5f, 1};
  r.renderFrame();
  Image img = r.readPixels();
  EXPECT_EQ(img.width, 30);
  EXPECT_EQ(img.height, 20);
  expectColor(img, 3, 3, Color(0, 0, 0, 1), 0);
  Image shot = r.renderCameraToImage(*cam);
  EXPECT_EQ(shot.width, 15);
  EXPECT_EQ(shot.height, 20);
}

// Fragment maths in mediump doubled the cost of a lit frame on the software GL driver
// while the picture stayed the same, so nothing shows the slip but the frame time.
TEST(Shaders, FragmentProgramsWorkInFullFloats) {
  struct Case { const char* name; const char* text; } cases[] = {
      {"toon", shaders::kToonFs}, {"unlit", shaders::kUnlitFs}, {"sky", shaders::kSkyFs}, {"interface", shaders::kUiFs}};
  for (const Case& c : cases) {
    std::string text = c.text;
    EXPECT_NE(text.find("precision highp float;"), std::string::npos) << c.name;
    EXPECT_EQ(text.find("mediump"), std::string::npos) << c.name;
    EXPECT_EQ(text.find("lowp"), std::string::npos) << c.name;
  }
}

// ------------------------------------------------------------------ with GL

class RenderGl : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    if (!test::makeGlContext(kW, kH, &why)) GTEST_SKIP() << "no GL ES 3.0 context: " << why;
    plat.gl = true;
    plat.width = test::glContextWidth();
    plat.height = test::glContextHeight();
    world = std::make_unique<World>(&plat);
    GameObject* co = world->createObject("Cam");
    co->setTag("MainCamera");
    co->transform().setPosition({0, 0, -5});
    cam = co->addComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color(1, 0, 0, 1);
    cam->orthographic = true;
    cam->orthographicSize = 1;
    Log::clear();
  }
  Renderer& r() { return world->sys<Renderer>(); }
  MeshRenderer* addQuad(const char* name, float s, MaterialPtr m, float z = 0) {
    GameObject* o = world->createObject(name);
    o->transform().setPosition({0, 0, z});
    return o->addComponent<MeshRenderer>(quad(s), std::move(m));
  }

  GlFakePlatform plat;
  std::unique_ptr<World> world;
  Camera* cam = nullptr;
};

TEST_F(RenderGl, ReadBackHasScreenSizeAndTheColoursDrawn) {
  ASSERT_TRUE(r().hasGl());
  r().renderFrame();
  Image clear = r().readPixels();
  EXPECT_EQ(clear.width, plat.width);
  EXPECT_EQ(clear.height, plat.height);
  expectColor(clear, plat.width / 2, plat.height / 2, Color(1, 0, 0, 1));

  // A quad half the view's height, centred: green in the middle, red at the corners.
  addQuad("Quad", 0.5f, Material::create(ShaderKind::Unlit, Color(0, 1, 0, 1)));
  r().renderFrame();
  Image img = r().readPixels();
  expectColor(img, plat.width / 2, plat.height / 2, Color(0, 1, 0, 1));
  expectColor(img, 1, 1, Color(1, 0, 0, 1));
  expectColor(img, plat.width / 2, plat.height * 7 / 8, Color(1, 0, 0, 1));
  EXPECT_EQ(r().drawCalls(), 1);
  EXPECT_TRUE(Log::lines().empty()) << Log::lines().front();
}

// The background is drawn after the scene and depth tested like it: a surface in front
// of the wall shows over it, a picture hung in front of the wall shows over the wall, and
// what lies behind the wall is hidden.
TEST_F(RenderGl, TheBackgroundShowsWhereNothingStandsInFrontOfIt) {
  auto bg = [](Color c) {
    auto m = Material::create(ShaderKind::Unlit, c);
    m->setRenderQueue(Material::kQueueBackground);
    return m;
  };
  addQuad("Wall", 2.0f, bg(Color(0, 0, 1, 1)), 1.0f);
  addQuad("Picture", 0.8f, bg(Color(1, 1, 0, 1)), 0.5f);
  addQuad("InFront", 0.3f, Material::create(ShaderKind::Unlit, Color(0, 1, 0, 1)), -1.0f);
  addQuad("BehindTheWall", 1.5f, Material::create(ShaderKind::Unlit, Color(1, 0, 1, 1)), 3.0f);
  r().renderFrame();
  Image img = r().readPixels();
  expectColor(img, plat.width / 2, plat.height / 2, Color(0, 1, 0, 1));
  expectColor(img, plat.width / 2, plat.height * 3 / 4, Color(1, 1, 0, 1));
  expectColor(img, 1, 1, Color(0, 0, 1, 1));
  EXPECT_EQ(r().drawCalls(), 4);
}

TEST_F(RenderGl, HiddenDisabledAndCulledRenderersAreNotDrawn) {
  struct Case { const char* what; bool enabled, active; int layer; uint32_t mask; bool drawn; } cases[] = {
      {"plain", true, true, 0, ~0u, true},
      {"disabled", false, true, 0, ~0u, false},
      {"inactive object", true, false, 0, ~0u, false},
      {"layer outside the mask", true, true, 5, ~layerBit(5), false},
      {"layer inside the mask", true, true, 5, layerBit(5), true},
  };
  auto* mr = addQuad("Quad", 0.5f, Material::create(ShaderKind::Unlit, Color(0, 0, 1, 1)));
  for (auto& c : cases) {
    mr->setEnabled(c.enabled);
    mr->gameObject()->setActive(c.active);
    mr->gameObject()->setLayer(c.layer);
    cam->cullingMask = c.mask;
    r().renderFrame();
    Color want = c.drawn ? Color(0, 0, 1, 1) : Color(1, 0, 0, 1);
    expectColor(r().readPixels(), plat.width / 2, plat.height / 2, want);
    SCOPED_TRACE(c.what);
  }
}

// Work the picture cannot show is skipped: meshes wholly outside the view (beside it,
// behind the camera, past the far plane) and blended surfaces with zero alpha. A mesh
// partly in view, or a faint one, is still drawn.
TEST_F(RenderGl, OffscreenAndInvisibleSurfacesCostNoDraw) {
  struct Case { const char* what; Vec3 pos; ShaderKind kind; float alpha; bool drawn; } cases[] = {
      {"in view", {0, 0, 0}, ShaderKind::Unlit, 1, true},
      {"half over the edge", {1.2f, 0, 0}, ShaderKind::Unlit, 1, true},
      {"beside the view", {3, 0, 0}, ShaderKind::Unlit, 1, false},
      {"above the view", {0, 3, 0}, ShaderKind::Unlit, 1, false},
      {"behind the camera", {0, 0, -20}, ShaderKind::Unlit, 1, false},
      {"past the far plane", {0, 0, 5000}, ShaderKind::Unlit, 1, false},
      {"blended, alpha 0", {0, 0, 0}, ShaderKind::UnlitTransparent, 0, false},
      {"blended, faint", {0, 0, 0}, ShaderKind::UnlitTransparent, 0.02f, true},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto* mr = addQuad("Quad", 0.5f, Material::create(c.kind, Color(0, 0, 1, c.alpha)));
    mr->transform().setPosition(c.pos);
    r().renderFrame();
    EXPECT_EQ(r().drawCalls(), c.drawn ? 1 : 0);
    world->destroy(mr->gameObject());
    world->flushDestroys();
  }
}

TEST_F(RenderGl, TransparentSurfacesBlendBackToFront) {
  // Near: half-transparent white; far: opaque-looking blue drawn transparent too. Back to
  // front gives white over blue over red; the other order would show more red.
  addQuad("Near", 0.5f, Material::create(ShaderKind::UnlitTransparent, Color(1, 1, 1, 0.5f)), -1);
  addQuad("Far", 0.5f, Material::create(ShaderKind::UnlitTransparent, Color(0, 0, 1, 1)), 1);
  r().renderFrame();
  expectColor(r().readPixels(), plat.width / 2, plat.height / 2, Color(0.5f, 0.5f, 1, 1));
}

TEST_F(RenderGl, ToonShadingIsLitAndTinted) {
  cam->orthographic = false;
  auto m = Material::create(ShaderKind::Toon, Color(1, 1, 1, 1));
  m->setColor("_TintColor", Color(0, 1, 0, 1));
  addQuad("Lit", 2, m);
  r().renderFrame();
  Color c = pixel(r().readPixels(), plat.width / 2, plat.height / 2);
  EXPECT_LT(c.r, 0.35f) << "the tint removes red";
  EXPECT_GT(c.g, 0.6f) << "a face turned to the camera is lit";
  EXPECT_TRUE(Log::lines().empty());
}

TEST_F(RenderGl, RenderToTextureAndCapture) {
  auto target = Renderer::createRenderTexture(32, 16);
  cam->targetTexture = target;
  cam->backgroundColor = Color(0, 0, 1, 1);
  addQuad("Quad", 0.5f, Material::create(ShaderKind::Unlit, Color(1, 1, 0, 1)));
  r().renderFrame();
  Image tex = r().readTexture(*target);
  ASSERT_EQ(tex.width, 32);
  ASSERT_EQ(tex.height, 16);
  expectColor(tex, 1, 1, Color(0, 0, 1, 1));
  expectColor(tex, 16, 8, Color(1, 1, 0, 1));
  EXPECT_EQ(target->pixels().rgba, tex.rgba) << "the CPU copy is refreshed";

  // A screen camera shows the target's picture on a quad.
  GameObject* so = world->createObject("ScreenCam");
  so->transform().setPosition({0, 0, -50});
  auto* screen = so->addComponent<Camera>();
  screen->clearFlags = CameraClearFlags::SolidColor;
  screen->backgroundColor = Color(0, 0, 0, 1);
  screen->orthographic = true;
  screen->orthographicSize = 1;
  screen->cullingMask = layerBit(3);
  cam->cullingMask = ~layerBit(3);
  auto show = Material::create(ShaderKind::Unlit);
  show->setMainTexture(target);
  auto* shown = addQuad("Shown", 1, show, -40);
  shown->gameObject()->setLayer(3);
  r().renderFrame();
  expectColor(r().readPixels(), plat.width / 2, plat.height / 2, Color(1, 1, 0, 1));

  // On-demand capture of a screen camera: its own size, without touching the screen.
  screen->rect = {0, 0, 0.5f, 0.5f};
  Image shot = r().renderCameraToImage(*screen);
  EXPECT_EQ(shot.width, screen->pixelWidth());
  EXPECT_EQ(shot.height, screen->pixelHeight());
  expectColor(shot, shot.width / 2, shot.height / 2, Color(1, 1, 0, 1));
}

TEST_F(RenderGl, TextureRegionUploadChangesOnlyThatRegion) {
  auto tex = Texture::create(4, 4, 0x000000ffu);
  tex->linear = false;
  auto m = Material::create(ShaderKind::Unlit);
  m->setMainTexture(tex);
  cam->orthographicSize = 0.5f;
  addQuad("Full", 2, m);  // covers the view
  r().renderFrame();
  expectColor(r().readPixels(), 2, 2, Color(0, 0, 0, 1));
  // Bottom-left 2 × 2 texels white, one sub-image upload.
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) std::fill_n(tex->pixels().at(x, y), 4, uint8_t(255));
  tex->markDirty(0, 0, 2, 2);
  r().renderFrame();
  Image img = r().readPixels();
  // The quad spans 4 × 4 texels across 2 world units; the view shows its middle 1 × 1 unit,
  // i.e. texels 1..2 in both directions: bottom-left quarter of the screen is texel (1, 1).
  expectColor(img, plat.width / 4, plat.height / 4, Color(1, 1, 1, 1));
  expectColor(img, plat.width * 3 / 4, plat.height * 3 / 4, Color(0, 0, 0, 1));
}

TEST_F(RenderGl, OverlaysRunOncePerCameraAfterItsMeshes) {
  std::vector<Camera*> seen;
  int id = r().addOverlay([&](Camera& c) { seen.push_back(&c); });
  r().renderFrame();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0], cam);
  r().removeOverlay(id);
  r().renderFrame();
  EXPECT_EQ(seen.size(), 1u);
}

TEST_F(RenderGl, BrokenShaderLogsOneLineAndFallsBack) {
  ASSERT_TRUE(r().hasGl());
  bool ok = true;
  unsigned p = gl::compileProgram("Broken", "#version 300 es\nvoid main(){ nonsense; }\n",
                                  "#version 300 es\nprecision mediump float; out vec4 o; void main(){ o = vec4(1); }\n",
                                  &ok);
  EXPECT_FALSE(ok);
  EXPECT_EQ(p, gl::fallbackProgram());
  EXPECT_NE(p, 0u);
  EXPECT_EQ(Log::countPrefix("Shader Broken failed: vertex shader: "), 1);
  EXPECT_EQ(Log::lines().size(), 1u);
}

TEST_F(RenderGl, BadMeshIsSkippedWithOneLogLine) {
  auto* mr = addQuad("Bad", 0.5f, Material::create(ShaderKind::Unlit, Color(0, 1, 0, 1)));
  mr->mesh->indices.push_back(99);
  mr->mesh->indices.push_back(0);
  mr->mesh->indices.push_back(1);
  r().renderFrame();
  r().renderFrame();
  expectColor(r().readPixels(), plat.width / 2, plat.height / 2, Color(1, 0, 0, 1));
  EXPECT_EQ(Log::countPrefix("Mesh \"quad\" not drawn"), 1);
}


// A drawn-only picture lets its CPU copy go once the GPU has it, and still draws; a
// picture that keeps its pixels (the default: painted surfaces) keeps them.
TEST_F(RenderGl, DrawnOnlyTexturesLetTheirPixelsGoAfterTheUpload) {
  for (bool keep : {true, false}) {
    SCOPED_TRACE(keep ? "kept" : "let go");
    auto tex = Texture::fromImage(Image(8, 4, 0x00ff00ffu));
    tex->keepPixels = keep;
    auto m = Material::create(ShaderKind::Unlit, Color(1, 1, 1, 1));
    m->setMainTexture(tex);
    auto* mr = addQuad("Textured", 0.5f, m);
    r().renderFrame();
    expectColor(r().readPixels(), plat.width / 2, plat.height / 2, Color(0, 1, 0, 1));
    EXPECT_EQ(tex->pixels().rgba.size(), keep ? size_t(8 * 4 * 4) : size_t(0));
    EXPECT_EQ(tex->width(), 8);
    EXPECT_EQ(tex->height(), 4);
    r().renderFrame();  // drawn again from the GPU's copy
    expectColor(r().readPixels(), plat.width / 2, plat.height / 2, Color(0, 1, 0, 1));
    world->destroyImmediate(mr->gameObject());
  }
}

// A picture that can be made again holds no copy while not shown: let go before it is
// first drawn, or released after, it is made by its source and drawn right on the next
// frame; one without a source lets nothing go.
TEST_F(RenderGl, APictureLetGoIsMadeAgainOnTheFrameItIsShown) {
  int made = 0;
  auto tex = Texture::fromImage(Image(8, 4, 0x00ff00ffu));
  tex->keepPixels = false;
  tex->source = [&made] {
    ++made;
    return Image(8, 4, 0x0000ffffu);
  };
  auto m = Material::create(ShaderKind::Unlit, Color(1, 1, 1, 1));
  m->setMainTexture(tex);
  auto* mr = addQuad("Textured", 0.5f, m);
  mr->gameObject()->setActive(false);
  r().renderFrame();
  EXPECT_FALSE(tex->uploaded());
  ASSERT_TRUE(tex->dropPixels());
  EXPECT_TRUE(tex->pixels().rgba.empty());
  EXPECT_EQ(tex->width(), 8);
  mr->gameObject()->setActive(true);
  r().renderFrame();  // first shown: made by the source
  expectColor(r().readPixels(), plat.width / 2, plat.height / 2, Color(0, 0, 1, 1));
  EXPECT_EQ(made, 1);
  EXPECT_TRUE(tex->uploaded());
  EXPECT_TRUE(tex->pixels().rgba.empty());  // drawn only: let go after the upload

  ASSERT_TRUE(tex->release());
  EXPECT_FALSE(tex->uploaded());
  tex->source = [&made] {
    ++made;
    return Image(8, 4, 0xffff00ffu);
  };
  r().renderFrame();
  expectColor(r().readPixels(), plat.width / 2, plat.height / 2, Color(1, 1, 0, 1));
  EXPECT_EQ(made, 2);
  r().renderFrame();  // from the GPU's copy again: not made a third time
  EXPECT_EQ(made, 2);

  auto plain = Texture::fromImage(Image(8, 4, 0x00ff00ffu));
  EXPECT_FALSE(plain->dropPixels());
  EXPECT_FALSE(plain->release());
  EXPECT_EQ(plain->pixels().rgba.size(), size_t(8 * 4 * 4));
}

}  // namespace
}  // namespace mw
