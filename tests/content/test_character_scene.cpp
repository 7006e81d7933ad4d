// The character scene as built from each character file: every object the game logic
// finds by name is there and active, the rig table matches the file, the head's
// animation state machine carries the face parameters and states, and a bad file
// builds nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "content/character_def.h"
#include "content/character_rig.h"
#include "content/character_scene.h"
#include "content/meshes/eyes.h"
#include "content/meshes/face_parameters.h"
#include "content/scenes.h"
#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/camera.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "tests/support/fake_platform.h"

using namespace mw;

namespace {

// Objects the components find by their exact names.
const char* kFoundByName[] = {
    "EyebrowController", "MouthController", "SmileController", "GrinController", "ZigzagController",
    "NoseController", "EyeLid_L_top_Controller", "EyeLid_L_bot_Controller", "L_Eye_Controller",
    "EyeLid_R_top_Controller", "EyeLid_R_bot_Controller", "R_Eye_Controller", "L_EarController",
    "R_EarController", "MouthHandle", "SmileHandle", "GrinHandle", "ZigzagHandle", "MouthHandleParent",
    "SmileHandleParent", "GrinHandleParent", "ZigzagHandleParent", "EyeTarget", "Left_Eye_Collider",
    "Right_Eye_Collider", "WashSphere", "storeBg", "Main Camera", "UI", "UICamera", "Background3D",
    "MainMenuPanel", "NewPosePanel", "HairPanel", "BackgroundPanel", "ChangeCharacterButton",
    "PreviousWorkShopButton", "NextWorkShopButton", "Makeup_Lamp", "Makeup_Erase", "Makeup_EraseAll",
    "Makeup_Brush", "Makeup_Table", "LoadingOverlay", "HeadParent", "Hair", "MouthCollider"};

class CharacterScene : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    plat.width = 1080;
    plat.height = 1920;
    Log::clear();
    registerAllScenes(w);
  }
  FakePlatform plat;
  World w{&plat};
};

}  // namespace

TEST_P(CharacterScene, NamedObjectsRigAndAnimation) {
  std::string key = GetParam();
  ASSERT_TRUE(w.loadScene(key));
  EXPECT_EQ(lastCharacterSceneError(), "");
  for (const char* n : kFoundByName) {
    GameObject* g = w.find(n);
    ASSERT_NE(g, nullptr) << n;
    EXPECT_TRUE(g->activeInHierarchy()) << n;
  }
  // names the logic finds are unique in the scene
  for (const char* n : kFoundByName) {
    int count = 0;
    for (GameObject* g : w.allObjects()) count += g->name() == n;
    EXPECT_EQ(count, 1) << n;
  }
  EXPECT_EQ(w.find("Main Camera")->tag(), "MainCamera");
  EXPECT_NE(Camera::main(w), nullptr);

  std::string err;
  auto def = loadCharacter(characterPath(w.resourceFolder(), key), err);
  ASSERT_TRUE(def) << err;
  auto* rig = w.find("Head")->getComponent<CharacterRig>();
  ASSERT_NE(rig, nullptr);
  ASSERT_EQ(rig->controllers.size(), size_t(kControllerCount));
  for (int i = 0; i < kControllerCount; ++i) {
    const ControllerLimits& c = rig->controllers[size_t(i)];
    EXPECT_EQ(c.name, kControllerNames[size_t(i)]);
    ASSERT_TRUE(c.controller) << c.name;
    EXPECT_EQ(c.controller->name(), c.name);
    EXPECT_EQ(c.controller->layer(), kLayerHandles) << c.name;
    EXPECT_TRUE(approxEqual(c.controller->transform().localPosition(), Vec3(0))) << c.name;  // rest face
    EXPECT_NE(c.controller->getComponent<SphereCollider>(), nullptr) << c.name;
    EXPECT_EQ(c.limits.minX, def->limits[size_t(i)].minX) << c.name;
    EXPECT_EQ(c.limits.maxY, def->limits[size_t(i)].maxY) << c.name;
    if (c.kind == ControllerKind::Bone) { EXPECT_TRUE(c.bone) << c.name; }
  }
  EXPECT_TRUE(rig->find("NoseController")->isNose);
  EXPECT_TRUE(rig->find("EyeLid_R_bot_Controller")->EyeLid);
  EXPECT_TRUE(rig->find("L_EarController")->LeftEar);
  EXPECT_EQ(rig->find("GrinController")->MouthMode, 3);
  EXPECT_EQ(rig->find("GrinController")->handle->name(), "GrinHandle");
  EXPECT_EQ(rig->hairMaterials.size(), size_t(kHairColourCount));
  EXPECT_EQ(rig->hairMaterials[8]->name, "RainbowMat");
  EXPECT_EQ(rig->workshopDestinations.size(), 4u);
  EXPECT_EQ(w.find("Hair")->layer(), kLayerHair);
  EXPECT_EQ(w.find("HeadMesh")->layer(), kLayerPaint);
  EXPECT_EQ(w.find("L_Pupil")->tag(), "pupil");

  // the head's animation state machine: parameters and the states the logic names
  auto* anim = w.find("Character")->getComponent<Animator>();
  ASSERT_NE(anim, nullptr);
  for (const char* p : kFaceParameters) EXPECT_TRUE(anim->hasParameter(p)) << p;
  for (const char* t : {"Move", "React", "Reset", "selfie", "Pose", "PoseIdle", "Lamp", "Shower", "StopShower",
                        "ShampooOver", "Shampoo"})
    EXPECT_TRUE(anim->hasParameter(t)) << t;
  EXPECT_TRUE(anim->controller->validate().empty());
  EXPECT_EQ(anim->currentStateName(0), "tobrik_idle");
  auto* blind = w.find("storeBg")->getComponent<Animator>();
  ASSERT_NE(blind, nullptr);
  EXPECT_TRUE(blind->hasParameter("use"));
}

// A parameter at its limit puts its shape at full weight, half way at half weight; the
// other side's shape stays at 0.
TEST_P(CharacterScene, FaceParametersDriveBlendShapes) {
  ASSERT_TRUE(w.loadScene(GetParam()));
  auto* anim = w.find("Character")->getComponent<Animator>();
  auto* mouth = w.find("Mouth")->getComponent<SkinnedMeshRenderer>();
  auto* brows = w.find("Eyebrows")->getComponent<SkinnedMeshRenderer>();
  auto* rig = w.find("Head")->getComponent<CharacterRig>();
  const AxisLimits& smile = rig->find("SmileController")->limits;
  const AxisLimits& brow = rig->find("EyebrowController")->limits;
  anim->SetFloat("smile_y", smile.maxY);
  anim->SetFloat("mouth_x", smile.minX * 0 + rig->find("MouthController")->limits.minX * 0.5f);
  anim->SetFloat("eyebrow_y", brow.maxY);
  anim->evaluate(0.1f);
  EXPECT_NEAR(mouth->getBlendShapeWeight(mouth->blendShapeIndex("smile_y+")), 100, 0.5);
  EXPECT_NEAR(mouth->getBlendShapeWeight(mouth->blendShapeIndex("smile_y-")), 0, 0.5);
  EXPECT_NEAR(mouth->getBlendShapeWeight(mouth->blendShapeIndex("mouth_x-")), 50, 0.5);
  EXPECT_NEAR(brows->getBlendShapeWeight(brows->blendShapeIndex("eyebrow_y+")), 100, 0.5);
  EXPECT_NEAR(mouth->getBlendShapeWeight(mouth->blendShapeIndex("grin_x+")), 0, 0.5);
}

// The drag ray through a controller's screen point picks that controller on the
// handles layer.
TEST_P(CharacterScene, ControllersAreHitOnTheHandlesLayer) {
  ASSERT_TRUE(w.loadScene(GetParam()));
  Camera* cam = Camera::main(w);
  for (const char* n : {"NoseController", "EyebrowController", "L_EarController", "MouthHandle", "R_Eye_Controller"}) {
    Vec3 sp = cam->worldToScreenPoint(w.find(n)->transform().position());
    RaycastHit hit;
    ASSERT_TRUE(w.sys<PhysicsSystem>().raycast(cam->screenPointToRay(sp), hit, INFINITY, 1u << kLayerHandles)) << n;
    std::string got = hit.collider->gameObject()->name();
    // eyelid controllers sit in front of the eye's own handle; either belongs to that eye
    if (std::string(n) == "R_Eye_Controller") EXPECT_NE(got.find("R"), std::string::npos) << got;
    else EXPECT_EQ(got, n);
  }
}

INSTANTIATE_TEST_SUITE_P(AllSix, CharacterScene,
                         ::testing::Values("Tobrik", "Zefi", "Brambolt", "Wynsa", "Orlek", "Quimel"));

namespace {
class BadFolderPlatform : public FakePlatform {
 public:
  std::string folder;
  std::string resourceFolder() override { return folder; }
};
}  // namespace

// A broken character file builds no object at all and names the file and field.
TEST(CharacterSceneBadFile, BuildsNothingAndSaysWhy) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("mw-badchar-" + std::to_string(::getpid()));
  fs::create_directories(dir / "characters");
  std::ifstream in(std::string(MW_SOURCE_DIR) + "/assets/characters/zefi.json");
  auto j = nlohmann::json::parse(in);
  j["controllers"]["MouthController"]["minY"] = 0.9;  // above its maxY
  std::ofstream(dir / "characters" / "zefi.json") << j.dump();
  BadFolderPlatform plat;
  plat.folder = dir.string();
  World w(&plat);
  registerAllScenes(w);
  Log::clear();
  w.loadScene("Zefi");
  EXPECT_TRUE(w.allObjects().empty());
  const std::string& e = lastCharacterSceneError();
  EXPECT_NE(e.find("zefi.json"), std::string::npos) << e;
  EXPECT_NE(e.find("controllers.MouthController.minY"), std::string::npos) << e;
  EXPECT_NE(e.find("0.9"), std::string::npos) << e;
  EXPECT_TRUE(Log::contains(e));
  std::string err;
  EXPECT_FALSE(checkCharacterScene(w, "zefi", err));
  EXPECT_EQ(err, e);
  fs::remove(dir / "characters" / "zefi.json");  // missing file
  EXPECT_FALSE(checkCharacterScene(w, "Zefi", err));
  EXPECT_NE(err.find("cannot open"), std::string::npos) << err;
  fs::remove_all(dir);
}

// The start-up check and every later build of the scene share one read of the file: a
// file changed on disk after it was checked does not reach a later build.
TEST(CharacterSceneGoodFile, IsReadAndCheckedOncePerProcess) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("mw-goodchar-" + std::to_string(::getpid()));
  fs::create_directories(dir / "characters");
  fs::copy_file(std::string(MW_SOURCE_DIR) + "/assets/characters/wynsa.json", dir / "characters" / "wynsa.json");
  std::string err;
  ASSERT_TRUE(checkCharacterFile(dir.string(), "wynsa", err)) << err;
  std::ofstream(dir / "characters" / "wynsa.json") << "{ not a character";
  BadFolderPlatform plat;
  plat.folder = dir.string();
  for (int load = 0; load < 2; ++load) {
    SCOPED_TRACE(load);
    World w(&plat);
    registerAllScenes(w);
    ASSERT_TRUE(w.loadScene("Wynsa"));
    EXPECT_EQ(lastCharacterSceneError(), "");
    EXPECT_NE(w.find("Head"), nullptr);
  }
  fs::remove_all(dir);
}

TEST(CharacterSceneRegistry, KeysAndBuildIndices) {
  World w;
  registerAllScenes(w);
  for (int i = 0; i < 6; ++i) {
    const SceneInfo* s = w.sceneByIndex(kFirstCharacterBuildIndex + i);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->name, kCharacterKeys[size_t(i)]);
  }
  EXPECT_EQ(characterSceneName("wYnSa"), "Wynsa");
  EXPECT_EQ(characterSceneName("CharacterSelection"), "");
}

// The binary refuses an unknown character with exit status 2.
TEST(CharacterSceneBinary, UnknownCharacterExits2) {
  const char* bin = std::getenv("MW_BIN");
  if (!bin) GTEST_SKIP() << "MW_BIN not set";
  std::string cmd = std::string(bin) + " --headless --frames 1 --character Nobody 2>/dev/null";
  int rc = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(rc));
  EXPECT_EQ(WEXITSTATUS(rc), 2);
}

// The rig's conventions as the face components will drive it: an eyelid bone turned by
// (-100 x its controller's y, 0, 0) closes at the file's closed heights (the top lid's
// rim comes down over the bottom one's, so no slit of eye shows), and an ear bone turned as its controller rises
// lifts the ear's tip on both sides.
TEST(CharacterRigConventions, EyelidsCloseAndEarsLift) {
  FakePlatform plat;
  World w(&plat);
  registerAllScenes(w);
  ASSERT_TRUE(w.loadScene("Tobrik"));
  auto* rig = w.find("Head")->getComponent<CharacterRig>();
  for (const char* side : {"L", "R"}) {
    GameObject* top = rig->find(std::string("EyeLid_") + side + "_top_Controller")->bone.get();
    GameObject* bot = rig->find(std::string("EyeLid_") + side + "_bot_Controller")->bone.get();
    ASSERT_TRUE(top && bot);
    auto edge = [&](GameObject* bone, float deg, float y) {
      bone->transform().setLocalEulerAngles(Vec3(-100.f * y, 0, 0));
      float e = glm::radians(deg);
      Transform& mesh = *bone->transform().child(0);
      return mesh.transformPoint(Vec3(0, std::sin(e), -std::cos(e)) * 0.2f);
    };
    Vec3 eye = top->transform().parent()->position();
    Vec3 topOpen = edge(top, kTopLidEdgeDeg, 0), botOpen = edge(bot, kBotLidEdgeDeg, 0);
    EXPECT_GT(topOpen.y, eye.y);
    EXPECT_LT(botOpen.y, eye.y);
    Vec3 topShut = edge(top, kTopLidEdgeDeg, rig->top_Y), botShut = edge(bot, kBotLidEdgeDeg, rig->bot_Y);
    EXPECT_LT(topShut.y, topOpen.y) << side;
    EXPECT_GT(botShut.y, botOpen.y) << side;
    EXPECT_LE(topShut.y, botShut.y) << side << ": a slit of eye shows between the shut lids";
    EXPECT_GT(topShut.y, botShut.y - 0.06f) << side;  // and no further
    EXPECT_LT(topShut.z, eye.z) << side;  // still in front of the eye
  }
  for (const char* name : {"L_EarController", "R_EarController"}) {
    const ControllerLimits* c = rig->find(name);
    GameObject* bone = c->bone.get();
    Transform& ear = *bone->transform().child(0);
    float sx = c->LeftEar ? 1.f : -1.f;
    Vec3 tipLocal(sx * 0.3f, 0, 0);  // toward the ear's outer end
    Vec3 restTip = ear.transformPoint(tipLocal);
    c->controller->transform().setLocalPosition(Vec3(0, c->limits.maxY, 0));
    Quat r = lookRotation(c->offsetObj->transform().position() - bone->transform().position());
    float z = (c->LeftEar ? -50.f : 50.f) * r.z;
    bone->transform().setLocalEulerAngles(Vec3(0, 0, z));
    EXPECT_GT(ear.transformPoint(tipLocal).y, restTip.y + 0.01f) << name;
  }
}
