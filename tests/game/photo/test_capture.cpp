// The photo on the real character scene, in this process (no GL: the read-back is a
// black picture of the screen's size): the capture routine and its read-back, the share
// and its records, and the faults mended around them.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "game/photo/CameraUIManager.h"
#include "game/photo/TextOnScreenshot.h"
#include "game/photo/WaitOverlay.h"
#include "game/settings/SaveLoad.h"
#include "tests/support/character_session.h"
#include "tests/support/temp_dir.h"

namespace mw {
namespace {

namespace fs = std::filesystem;

struct PhotoSession : CharacterSession {
  TempDir dir{"mw-photo-test"};
  CameraUIManager* cam = nullptr;
  explicit PhotoSession() {
    platform.galleryDir = dir.path + "/gallery";
    std::tm t{};
    parseClock("2026-03-05T14:07:09", t);
    platform.folderGallery().fixClock(t);
    Prefs::instance().deleteAll();
    cam = w->findComponent<CameraUIManager>();
    goTo(3);
  }
  bool active(const char* name) {
    GameObject* g = w->findIncludingInactive(name);
    return g && g->activeInHierarchy();
  }
  std::string album() { return dir.path + "/gallery/Tobrik Mugwrinkle"; }
};

// Asked before frame F: the third post-draw callback (frame F+3) reads the photo, the
// editor shows it once the interface is back at the end of frame F+5.
TEST(Capture, TheThirdCallbackReadsThePhotoAndTheEditorOpensWithIt) {
  PhotoSession s;
  ASSERT_TRUE(s.cam);
  s.hub->Capture();
  EXPECT_FALSE(s.active("UI"));
  std::vector<std::pair<bool, int>> counting;
  for (int i = 0; i < 3; ++i) {
    s.frame();
    counting.emplace_back(s.cam->getCapture, s.cam->frame);
  }
  EXPECT_EQ(counting, (std::vector<std::pair<bool, int>>{{true, 2}, {true, 1}, {true, 0}}));
  s.frame();  // F+3
  EXPECT_FALSE(s.cam->getCapture);
  EXPECT_EQ(s.cam->frame, -1);
  ASSERT_TRUE(s.cam->tex);
  EXPECT_EQ(s.cam->tex->width(), 1080);
  EXPECT_EQ(s.cam->tex->height(), 1920);
  s.frames(2);  // F+4, F+5
  EXPECT_TRUE(s.active("UI"));
  EXPECT_TRUE(s.active("EditScreenshotPanel"));
  EXPECT_FALSE(s.active("NewPosePanel"));
  EXPECT_FALSE(s.hub->canModify);
  auto* img = s.w->findIncludingInactive("ScreenshotImg")->getComponent<ui::Image>();
  ASSERT_TRUE(img->sprite());
  EXPECT_EQ(img->sprite()->texture, s.cam->tex);
  EXPECT_TRUE(img->preserveAspect);
  s.platform.flushPictures();
  ASSERT_TRUE(s.cam->saved && s.cam->saved->ok()) << (s.cam->saved ? s.cam->saved->error() : "no save");
  EXPECT_EQ(s.cam->saved->path(), s.album() + "/Screenshot_1080x1920_2026-03-05_14-07-09.png");
}

// The editor's close button lets the photo go (a frame-sized picture held on the GPU
// since it was taken); the next photo is shown as the first was.
TEST(Capture, ClosingTheEditorLetsItsPhotoGo) {
  PhotoSession s;
  s.hub->Capture();
  s.frames(8);
  ASSERT_TRUE(s.active("EditScreenshotPanel"));
  std::weak_ptr<Texture> photo = s.cam->tex;
  ASSERT_FALSE(photo.expired());
  auto* img = s.w->findIncludingInactive("ScreenshotImg")->getComponent<ui::Image>();
  GameObject* cancel = s.w->findIncludingInactive("CancelBtn");
  ASSERT_TRUE(cancel);
  s.w->sys<ui::UiSystem>().click(cancel);
  s.frames(2);
  EXPECT_FALSE(s.active("EditScreenshotPanel"));
  EXPECT_TRUE(photo.expired()) << "the closed editor's photo is still held";
  EXPECT_FALSE(img->sprite());
  s.hub->Capture();
  s.frames(8);
  ASSERT_TRUE(s.cam->tex);
  ASSERT_TRUE(img->sprite());
  EXPECT_EQ(img->sprite()->texture, s.cam->tex);
}

// A camera that does not draw sends no callback: after three quiet frames the routine
// reads the frame itself, says so, and the editor opens as usual.
TEST(Capture, WithoutPostDrawCallbacksTheRoutineReadsTheFrameAfterThreeFrames) {
  PhotoSession s;
  s.hub->gameObject()->getComponent<Camera>()->setEnabled(false);
  s.hub->Capture();
  s.frames(12);
  EXPECT_FALSE(s.cam->getCapture);
  EXPECT_TRUE(s.cam->tex);
  EXPECT_TRUE(s.active("UI"));
  EXPECT_TRUE(s.active("EditScreenshotPanel"));
  EXPECT_TRUE(logHas("no post-draw callback for 3 frames"));
}

// A camera drawn twice in a frame calls back twice: the countdown and the read happen
// once a frame.
TEST(Capture, ASecondCallbackInOneFrameNeitherCountsDownNorReadsAgain) {
  PhotoSession s;
  s.hub->Capture();
  s.frame();  // the request is made at the end of this frame
  ASSERT_EQ(s.cam->frame, 2);
  s.frame();
  s.cam->onPostRender();
  EXPECT_EQ(s.cam->frame, 1);
  s.frame();
  s.cam->onPostRender();
  EXPECT_EQ(s.cam->frame, 0);
  EXPECT_EQ(s.w->sys<Renderer>().pendingCaptures(), 0);
  s.frame();  // the read: one request, served
  s.cam->onPostRender();
  EXPECT_EQ(s.w->sys<Renderer>().pendingCaptures(), 0);
  EXPECT_EQ(s.cam->frame, -1);
}

// The screen's size is taken when the photo is read, not when the scene woke.
TEST(Capture, AScreenResizedBeforeThePhotoGivesAWholePhotoAtTheNewSize) {
  PhotoSession s;
  PlatformEvent resize{PlatformEvent::Resize};
  resize.x = 720;
  resize.y = 1280;
  s.platform.pending.push_back(resize);
  s.frame();
  s.hub->Capture();
  s.frames(8);
  ASSERT_TRUE(s.cam->tex);
  EXPECT_EQ(s.cam->tex->width(), 720);
  EXPECT_EQ(s.cam->tex->height(), 1280);
  s.platform.flushPictures();
  ASSERT_TRUE(s.cam->saved->ok());
  EXPECT_EQ(fs::path(s.cam->saved->path()).filename(), "Screenshot_720x1280_2026-03-05_14-07-09.png");
}

// Two photos in the same second: two files, the second numbered; the first photo's
// picture is let go once the second replaces it in the editor.
TEST(Capture, TwoPhotosInOneSecondGiveTwoFilesAndTheFirstPictureIsLetGo) {
  PhotoSession s;
  s.hub->Capture();
  s.frames(8);
  std::weak_ptr<Texture> first = s.cam->tex;
  ASSERT_FALSE(first.expired());
  s.hub->Capture();
  s.frames(8);
  EXPECT_TRUE(first.expired()) << "the replaced photo is still held";
  s.platform.flushPictures();
  std::vector<std::string> names;
  for (auto& e : fs::directory_iterator(s.album())) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Screenshot_1080x1920_2026-03-05_14-07-09.png",
                                             "Screenshot_1080x1920_2026-03-05_14-07-09_1.png"}));
}

// A share: the overlay blocks touches until the share is handed on, the picture goes to
// the gallery and the share sheet, the face is recorded under the share's number (the
// first share is number 0, never the last grimace's -1), the stickers but their template
// and the label's text go, the photo stays.
TEST(Share, RecordsTheFaceUnderTheShareNumberAndClearsTheEditorButThePhoto) {
  PhotoSession s;
  s.hub->Capture();
  s.frames(8);
  s.platform.flushPictures();
  s.hub->NoseController->transform().setLocalPosition(Vec3(0.1f, -0.1f, 0));
  s.frame();  // the controller holds itself within its limits
  Vec3 nose = s.hub->NoseController->transform().localPosition();
  ASSERT_NE(nose.x, 0.f);
  Prefs::instance().setFloat(GameManagerScript::snapshotKey(5, 0, -1), 7.f);
  GameObject* editPanel = s.w->findIncludingInactive("EditScreenshotPanel");
  GameObject* templ = s.w->createObject("StickerPrefab", editPanel);
  templ->setTag("sticker");
  for (const char* n : {"StickerPrefab(Clone)", "Sticker 2"}) s.w->createObject(n, editPanel)->setTag("sticker");
  auto* label = s.w->findIncludingInactive("TextOnScreenshot")->getComponent<TextOnScreenshot>();
  ASSERT_TRUE(label && label->inputField);
  label->inputField->setText("Hello");
  label->CurrentSticker->setAnchoredPosition(Vec2(120, 300));
  auto* overlay = SaveLoad::instance->getComponent<WaitOverlay>();
  auto photo = s.w->findIncludingInactive("ScreenshotImg")->getComponent<ui::Image>()->sprite();

  s.hub->Share();
  EXPECT_TRUE(overlay->StopInput->gameObject()->activeSelf());
  EXPECT_TRUE(s.hub->ShareOn);
  EXPECT_FLOAT_EQ(overlay->StopInputCanvasGroup->alpha, 0) << "it must not show in the picture";
  EXPECT_FALSE(s.active("ShareDisapearParent"));
  s.frame();  // the editor screen is read in this frame
  EXPECT_TRUE(overlay->StopInput->gameObject()->activeSelf());
  s.frame();  // the routine goes on
  EXPECT_FALSE(overlay->StopInput->gameObject()->activeSelf());
  EXPECT_FALSE(s.hub->ShareOn);
  EXPECT_TRUE(s.active("ShareDisapearParent"));
  s.frame();  // destroys happen at the end of a frame

  Prefs& p = Prefs::instance();
  EXPECT_EQ(p.getInt("saves"), 1);
  ASSERT_TRUE(p.hasKey("Save_0"));
  long r = std::stol(p.getString("Save_0"));
  EXPECT_GE(r, 0);
  EXPECT_LT(r, 99999999);
  for (int c = 0; c < 14; ++c)
    for (int a = 0; a < 2; ++a) EXPECT_TRUE(p.hasKey(GameManagerScript::snapshotKey(c, a, 0))) << c << " " << a;
  // the nose springs slowly home meanwhile: recorded two frames later, near where it was
  EXPECT_NEAR(p.getFloat("NoseController_X0"), nose.x, 0.03f);
  EXPECT_NEAR(p.getFloat("NoseController_Y0"), nose.y, 0.03f);
  EXPECT_NE(p.getFloat("NoseController_X0"), 0.f);
  EXPECT_FLOAT_EQ(p.getFloat("NoseController_X-1"), 7.f);
  EXPECT_EQ(label->text(), "");
  EXPECT_EQ(label->CurrentSticker->anchoredPosition(), Vec2(0));
  EXPECT_TRUE(s.w->findIncludingInactive("StickerPrefab"));
  EXPECT_FALSE(s.w->findIncludingInactive("StickerPrefab(Clone)"));
  EXPECT_FALSE(s.w->findIncludingInactive("Sticker 2"));
  EXPECT_EQ(s.w->findIncludingInactive("ScreenshotImg")->getComponent<ui::Image>()->sprite(), photo);

  s.platform.flushPictures();
  ASSERT_EQ(s.platform.opened.size(), 1u);
  EXPECT_EQ(fs::path(s.platform.opened[0]).filename(), "Image.png");
  EXPECT_TRUE(fs::exists(s.album() + "/Screenshot_1080x1920_2026-03-05_14-07-09_1.png"));

  s.hub->Share();
  s.frames(3);
  EXPECT_EQ(p.getInt("saves"), 2);
  EXPECT_TRUE(p.hasKey("Save_1"));
  EXPECT_TRUE(p.hasKey("NoseController_X1"));
}

// A gallery that cannot take the photo: the failure is in the log and the child gets a
// gentle hint, and the editor works as after a success.
TEST(Share, AFailedSaveIsLoggedAndHintedAndTheEditorStillOpens) {
  PhotoSession s;
  ASSERT_TRUE(files::writeWhole(s.dir.path + "/gallery", std::string("not a folder")));
  s.hub->Capture();
  s.frames(8);
  s.platform.flushPictures();
  s.frames(2);
  EXPECT_TRUE(s.active("EditScreenshotPanel"));
  EXPECT_TRUE(logHas("Gallery: the photo could not be saved: "));
  EXPECT_TRUE(s.active("PhotoHint"));
  auto* hint = s.w->findIncludingInactive("PhotoHintText")->getComponent<ui::Text>();
  EXPECT_EQ(hint->text(), "The photo could not be saved");
  s.frames(200);
  EXPECT_FALSE(s.active("PhotoHint"));
}

}  // namespace
}  // namespace mw
