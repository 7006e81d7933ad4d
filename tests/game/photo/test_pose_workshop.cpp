// The pose workshop on the real character scene, in this process: the body pose and the
// zoom, the background pictures, the front camera's feed and the faults mended in them.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "game/core/CameraSystem.h"
#include "game/makeup_hair/HairSystemScript.h"
#include "game/photo/BackgroundCamera.h"
#include "game/photo/BackgroundScript.h"
#include "game/photo/PoseBackgroundManager.h"
#include "platform/headless/fake_camera.h"
#include "platform/services_recorder.h"
#include "tests/support/character_session.h"

namespace mw {
namespace {

struct Pose : ::testing::Test {
  std::unique_ptr<CharacterSession> s;
  ServicesRecorder rec;
  FakeCamera cams{rec};
  PoseBackgroundManager* pose = nullptr;
  BackgroundCamera* feed = nullptr;
  BackgroundScript* bg = nullptr;

  void SetUp() override {
    for (const char* k : {"CamPerm", "WritePerm"}) Prefs::instance().deleteKey(k);
    s = std::make_unique<CharacterSession>("Tobrik");
    s->platform.cameraService = &cams;
    pose = obj("NewPosePanel")->getComponent<PoseBackgroundManager>();
    feed = obj("CamBackground")->getComponent<BackgroundCamera>();
    bg = obj("BackgroundPanel")->getComponent<BackgroundScript>();
    ASSERT_TRUE(pose && feed && bg);
    s->frames(60);
    s->goTo(3);
  }
  void TearDown() override {
    s.reset();
    for (const char* k : {"CamPerm", "WritePerm"}) Prefs::instance().deleteKey(k);
  }
  GameObject* obj(const char* n) { return s->w->findIncludingInactive(n); }
  void press(const char* n) { obj(n)->getComponent<ui::Button>()->press(); }
  void cameras(const char* list) {
    std::vector<FakeCameraDevice> d;
    ASSERT_TRUE(parseFakeCameras(list, d, nullptr));
    cams.setDevices(d);
  }
};

TEST_F(Pose, ChangePoseSetsTheHeadsPoseTriggerAndRecordsTheHeadATenthOfASecondLater) {
  CameraSystem* rig = s->hub->CameraSystemManager.get();
  GameObject* head = s->hub->Sc_HairSystem->HeadParent.get();
  ASSERT_TRUE(rig && head);
  Vec3 before = rig->headDifference();
  s->hub->Tobrik_anim->dumpState();  // forget the triggers so far
  press("PoseBtn");
  EXPECT_EQ(s->hub->Tobrik_anim->dumpState()["triggersSinceDump"], Json::array({"Pose"}));
  // The record is the head's offset from its origin at that moment: the pose moves the
  // head, and the smooth camera moves follow it.
  auto offset = [&] { return head->transform().position() - rig->V3_HeadOrigin; };
  int recordedAt = -1;
  Vec3 prev = offset();
  for (int f = 1; f <= 12 && recordedAt < 0; ++f) {
    s->frame();
    if (glm::length(rig->headDifference() - before) > 1e-6f) {
      recordedAt = f;
      EXPECT_NEAR(rig->headDifference().x, prev.x, 1e-5f);
      EXPECT_NEAR(rig->headDifference().y, prev.y, 1e-5f);
    }
    prev = offset();
  }
  // Frames of 1/60 s: 0.1 s is the sixth, the routine resumes in the frame after it ends.
  EXPECT_GE(recordedAt, 6);
  EXPECT_LE(recordedAt, 7);
}

TEST_F(Pose, TheBackgroundsCycleOnBothPicturesTheLastFollowedByTheFirst) {
  ASSERT_GE(bg->Backgrounds.size(), 5u);
  auto shown = [&] {
    auto t = bg->M_3dSprite->mainTexture();
    EXPECT_EQ(bg->I_background->sprite()->texture, t) << "flat picture and backdrop agree";
    return t;
  };
  EXPECT_EQ(shown(), bg->Backgrounds[0]->texture);
  for (size_t i = 1; i <= bg->Backgrounds.size(); ++i) {
    bg->NextBackground();
    EXPECT_EQ(shown(), bg->Backgrounds[i % bg->Backgrounds.size()]->texture) << i;
  }
  EXPECT_EQ(bg->index(), 0);
  // One picture only: it stays.
  bg->Backgrounds.resize(1);
  bg->NextBackground();
  bg->NextBackground();
  EXPECT_EQ(bg->index(), 0);
  EXPECT_EQ(shown(), bg->Backgrounds[0]->texture);
  // None: said in the log, nothing shown and nothing read out of the list.
  bg->Backgrounds.clear();
  size_t lines = Log::lines().size();
  bg->NextBackground();
  ASSERT_GT(Log::lines().size(), lines);
  EXPECT_EQ(Log::lines().back(), "BackgroundScript: no background picture to show");
}

// Leaving the selfie mode lets the camera go (its light off) and keeps the last picture;
// coming back plays the same texture again.
TEST_F(Pose, TheFeedReleasesTheDeviceWhenPausedAndReusesItsTexture) {
  cameras("front:320x240");
  press("SelfieInBtn");
  ASSERT_TRUE(s->nav->B_SelfieOn);
  ASSERT_TRUE(feed->FrontCam);
  s->frames(3);
  EXPECT_EQ(cams.openDevices(), std::vector<std::string>{"Fake front camera 1"});
  std::shared_ptr<CameraTexture> first = feed->FrontCam;
  std::shared_ptr<Texture> tex = first->texture();
  EXPECT_EQ(feed->rawimage->texture, tex);
  EXPECT_EQ(tex->width(), 320);
  std::vector<uint8_t> last = tex->pixels().rgba;

  press("SelfieOutBtn");
  EXPECT_TRUE(cams.openDevices().empty()) << "paused means the device is let go";
  EXPECT_FALSE(first->isPlaying());
  s->frames(3);
  EXPECT_EQ(tex->pixels().rgba, last) << "the last picture stays";

  press("SelfieInBtn");
  EXPECT_EQ(feed->FrontCam, first) << "the same device keeps its texture";
  EXPECT_EQ(cams.openDevices().size(), 1u);
  s->frames(2);
  EXPECT_NE(tex->pixels().rgba, last) << "live again";

  // Another front camera: the old one goes before the new one opens.
  press("SelfieOutBtn");
  cameras("front,front");
  press("SelfieInBtn");
  ASSERT_TRUE(feed->FrontCam);
  EXPECT_EQ(feed->FrontCam->deviceName(), "Fake front camera 2");
  EXPECT_EQ(cams.openDevices(), std::vector<std::string>{"Fake front camera 2"});
  EXPECT_EQ(first.use_count(), 1) << "the scene holds the old texture no more";
}

// Whatever way the camera hands its picture over, the feed stands upright and fills the
// screen behind the character with nothing left bare and nothing squashed: the upright
// picture keeps its own shape and meets the screen exactly on one side.
TEST_F(Pose, TheFeedFillsTheScreenUprightForEveryRotation) {
  struct Case {
    const char* camera;
    float uprightAspect;  // width / height of the picture stood up
  } cases[] = {
      {"front:640x480", 640.f / 480.f},     {"front:640x480:90", 480.f / 640.f},
      {"front:480x640:270", 640.f / 480.f}, {"front:1280x720:90", 720.f / 1280.f},
      {"front:640x480:180", 640.f / 480.f},
  };
  const Vec2 screen(1080, 1920);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.camera);
    cameras(c.camera);
    press("SelfieInBtn");
    s->frames(3);
    auto* rt = feed->rawimage->getComponent<ui::RectTransform>();
    Vec2 size = rt->rect().size();
    float turn = std::fmod(std::fabs(rt->transform().localEulerAngles().z), 180.f);
    // What the screen shows: the rectangle's sides, swapped when it stands turned.
    Vec2 shown = std::fabs(turn - 90.f) < 1.f ? Vec2(size.y, size.x) : size;
    EXPECT_NEAR(shown.x / shown.y, c.uprightAspect, 1e-3f) << "not squashed";
    EXPECT_GE(shown.x, screen.x - 0.5f);
    EXPECT_GE(shown.y, screen.y - 0.5f);
    EXPECT_TRUE(std::fabs(shown.x - screen.x) < 0.5f || std::fabs(shown.y - screen.y) < 0.5f)
        << "enlarged no more than filling asks: " << shown.x << " x " << shown.y;
    press("SelfieOutBtn");
  }
}

// A final refusal stored from an earlier run no longer holds once the system's settings
// allow the camera: the press that finds it granted stores "Granted".
TEST_F(Pose, AGrantFoundAtAPressReplacesAStoredFinalRefusal) {
  s.reset();
  Prefs::instance().setString("CamPerm", "DeniedAndDontAskAgain");
  Prefs::instance().setString("WritePerm", "DeniedAndDontAskAgain");
  s = std::make_unique<CharacterSession>("Tobrik");
  s->platform.cameraService = &cams;
  pose = obj("NewPosePanel")->getComponent<PoseBackgroundManager>();
  s->frames(2);
  ASSERT_EQ(pose->camPermState(), PermState::DeniedAndDontAskAgain);
  s->goTo(3);
  press("SelfieInBtn");  // the fake platform grants everything
  EXPECT_TRUE(s->nav->B_SelfieOn);
  EXPECT_EQ(pose->camPermState(), PermState::Granted);
  EXPECT_EQ(Prefs::instance().getString("CamPerm"), "Granted");
  EXPECT_EQ(Prefs::instance().getString("WritePerm"), "DeniedAndDontAskAgain") << "not asked at this press";
  press("SelfieOutBtn");
  press("CameraBtn");
  EXPECT_EQ(Prefs::instance().getString("WritePerm"), "Granted");
}

// The change-character button goes while a photo is taken and comes back when the
// photo editor closes.
TEST_F(Pose, TheChangeCharacterButtonComesBackWhenThePhotoEditorCloses) {
  GameObject* change = obj("ChangeCharacterButton");
  ASSERT_TRUE(change->activeSelf());
  press("CameraBtn");
  EXPECT_FALSE(change->activeSelf());
  EXPECT_TRUE(obj("EditScreenshotPanel")->activeSelf());
  s->frames(10);  // the photo is taken and the interface is back
  EXPECT_TRUE(obj("EditScreenshotPanel")->activeSelf());
  press("CancelBtn");
  EXPECT_TRUE(change->activeSelf());
  EXPECT_FALSE(obj("EditScreenshotPanel")->activeSelf());
  EXPECT_TRUE(s->nav->B_CanSwipe);
}

// Refused: nothing on screen changes, the next press asks again.
TEST_F(Pose, ARefusalChangesNothingAndTheNextPressAsksAgain) {
  s->platform.permissionsService.grantAll = false;
  press("SelfieInBtn");
  s->frames(2);
  EXPECT_FALSE(s->nav->B_SelfieOn);
  EXPECT_FALSE(obj("AutorizationPanel")->activeSelf());
  EXPECT_EQ(pose->camPermState(), PermState::Denied);
  EXPECT_EQ(Prefs::instance().getString("CamPerm"), "Denied");
  press("SelfieInBtn");
  EXPECT_FALSE(obj("AutorizationPanel")->activeSelf()) << "a refusal this once is asked again, not explained";
}

}  // namespace
}  // namespace mw
