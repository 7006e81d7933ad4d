// The hub's capture group: the photo taken from the pose workshop, the share of the
// decorated photo, and the clearing of its stickers.
#include <memory>

#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/core/random.h"
#include "engine/core/routine.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "game/core/GameManagerScript.h"
#include "game/face/NewGrimaceSystem.h"
#include "game/navigation/MenusAnimationsManager.h"
#include "game/photo/BackgroundCamera.h"
#include "game/photo/BackgroundScript.h"
#include "game/photo/CameraUIManager.h"
#include "game/photo/TextOnScreenshot.h"
#include "game/photo/WaitOverlay.h"
#include "game/settings/Lang.h"
#include "game/settings/SaveLoad.h"
#include "platform/platform.h"

namespace mw {

namespace {

template <class T>
T* componentOf(const ObjRef& o) {
  return o ? o->getComponent<T>() : nullptr;
}

void setActive(const ObjRef& o, bool on) {
  if (o) o->setActive(on);
}

// The one wait overlay, on the settings component's persistent object.
WaitOverlay* waitOverlay() {
  SaveLoad* s = SaveLoad::instance.get();
  return s ? s->getComponent<WaitOverlay>() : nullptr;
}

constexpr int kQuietFramesBeforeReading = 3;
constexpr float kHintSeconds = 2.5f;
constexpr int kSaveNumberEnd = 99999999;

}  // namespace

void GameManagerScript::Capture() {
  if (capturing_) return;
  if (Sc_MouthSystem) Sc_MouthSystem->IsARKitTest = false;
  startRoutine(this, TakeScreenshot());
}

Routine GameManagerScript::TakeScreenshot() {
  capturing_ = true;
  World& w = world();
  MenusAnimationsManager* nav = Sc_AnimationManager.get();
  for (ObjRef* p : {&BackgroundPanel, &MainMenuPanel, &HairPanel, &NewPosePanel}) setActive(*p, false);
  if (nav) setActive(nav->T_Background3D, false);
  CameraUIManager* m = componentOf<CameraUIManager>(camUIManager);
  Ref<CameraUIManager> mgr = m;
  // Outside the selfie mode the flat background picture stands behind the character
  // instead of the 3D backdrop: its camera draws first and the scene camera keeps it.
  bool flatBackground = !(nav && nav->B_SelfieOn);
  CameraClearFlags sceneClear = CameraClearFlags::SolidColor;
  if (flatBackground) {
    if (BackgroundScript* bg = componentOf<BackgroundScript>(Sc_BackgroundScript); bg && bg->I_background) {
      bg->I_background->gameObject()->setActive(true);
      bg->I_background->setEnabled(true);
    }
    if (m && m->camBackground) m->camBackground->setEnabled(true);
    if (m && m->cam) {
      sceneClear = m->cam->clearFlags;
      m->cam->clearFlags = CameraClearFlags::Depth;
    }
  }
  // The camera feed pauses: in the selfie mode its last picture stays behind the
  // character, frozen.
  if (BackgroundCamera* f = componentOf<BackgroundCamera>(Sc_BackgroundCamera)) f->StopCameraTexture();
  setActive(UI, false);
  co_await WaitEndOfFrame{};

  if (!mgr) {
    Log::write("GameManagerScript: no CameraUIManager; no photo is taken");
    setActive(UI, true);
    capturing_ = false;
    co_return;
  }
  // The engine reads the frame it draws after the last camera, so nothing is drawn
  // again before the read; the countdown starts now.
  mgr->frame = 2;
  mgr->getCapture = true;
  int quiet = 0;
  long seen = mgr->lastCallbackFrame();
  while (mgr && mgr->getCapture) {
    co_await WaitNextFrame{};
    if (!mgr) break;
    if (mgr->lastCallbackFrame() != seen) {
      seen = mgr->lastCallbackFrame();
      quiet = 0;
    } else if (++quiet >= kQuietFramesBeforeReading) {
      mgr->readFromRoutine();
    }
  }
  co_await WaitEndOfFrame{};

  if (mgr && mgr->tex) {
    if (ui::Image* img = componentOf<ui::Image>(ScreenshotImg)) {
      // The picture's own size, so a photo taken after a resize is shown whole.
      auto sprite = ui::Sprite::create(mgr->tex, ui::Rect{0, 0, float(mgr->tex->width()), float(mgr->tex->height())});
      sprite->pivot = Vec2(0.5f, 0.5f);
      img->setSprite(sprite);
      img->preserveAspect = true;
    }
    startRoutine(this, TellWhenDone(mgr->saved, false));
  }
  co_await WaitEndOfFrame{};

  if (mgr && flatBackground) {
    if (mgr->camBackground) mgr->camBackground->setEnabled(false);
    if (mgr->cam) mgr->cam->clearFlags = sceneClear;
  }
  setActive(UI, true);
  setActive(EditScreenshotPanel, true);
  if (BackgroundCamera* f = componentOf<BackgroundCamera>(Sc_BackgroundCamera)) f->StopCameraTexture();
  setActive(NewPosePanel, false);
  canModify = false;
  setActive(SavePanel, false);
  capturing_ = false;
  (void)w;
}

void GameManagerScript::Share() {
  if (sharing_) return;
  if (WaitOverlay* o = waitOverlay()) {
    if (o->StopInputCanvasGroup) o->StopInputCanvasGroup->alpha = 1;
    if (o->StopInput) o->StopInput->gameObject()->setActive(true);
  }
  startRoutine(this, ShareCapture());
}

Routine GameManagerScript::ShareCapture() {
  sharing_ = true;
  setActive(G_ShareDisapearParent, false);
  ShareOn = true;
  Ref<WaitOverlay> overlay = waitOverlay();
  // It keeps catching touches but does not show in the picture.
  if (overlay && overlay->StopInputCanvasGroup) overlay->StopInputCanvasGroup->alpha = 0;

  // The editor screen as this frame draws it, read once drawn.
  auto shot = std::make_shared<std::optional<RgbPicture>>();
  world().sys<Renderer>().requestCapture([shot](RgbPicture&& p) { *shot = std::move(p); });
  const std::optional<RgbPicture>* got = shot.get();  // plain: see TellWhenDone
  co_await WaitUntil{[got] { return got->has_value(); }};
  RgbPicture pic = std::move(**shot);
  shot->reset();

  int r = Random::range(0, kSaveNumberEnd);
  GalleryService& gallery = world().platform()->gallery();
  PictureJobPtr saved = gallery.save(CameraUIManager::kAlbum,
                                     CameraUIManager::galleryFileName(pic.width, pic.height, gallery.localTime()),
                                     RgbPicture(pic));
  Prefs& store = Prefs::instance();
  int n = store.getInt("saves", 0);
  store.setInt("saves", n + 1);
  store.setString("Save_" + std::to_string(n), std::to_string(r));
  std::vector<GameObject*> rig = faceRig();
  for (size_t i = 0; i < rig.size(); ++i) {
    Vec3 at = rig[i] ? rig[i]->transform().localPosition() : Vec3(0);
    store.setFloat(snapshotKey(int(i), 0, n), at.x);
    store.setFloat(snapshotKey(int(i), 1, n), at.y);
  }
  PictureJobPtr sent = world().platform()->shareSheet().share(std::move(pic), kShareAttachment);

  setActive(UI, true);
  setActive(G_ShareDisapearParent, true);
  ShareOn = false;
  if (overlay && overlay->StopInput) overlay->StopInput->gameObject()->setActive(false);
  ClearStickers();
  DeleteText();
  sharing_ = false;
  startRoutine(this, TellWhenDone(saved, false));
  startRoutine(this, TellWhenDone(sent, true));
}

void GameManagerScript::LetPhotoGo() {
  if (capturing_) return;  // a photo on its way into the editor
  if (ui::Image* img = componentOf<ui::Image>(ScreenshotImg)) img->setSprite(ui::SpritePtr());
  if (CameraUIManager* m = componentOf<CameraUIManager>(camUIManager)) m->tex.reset();
}

void GameManagerScript::ClearStickers() {
  for (GameObject* g : world().findAllWithTag("sticker")) {
    if (g->name() == "StickerPrefab") continue;
    world().destroy(g);
    Log::write("Delete");
  }
}

void GameManagerScript::DeleteText() {
  if (auto* label = componentOf<::mw::TextOnScreenshot>(TextOnScreenshot)) label->DeleteText();
}

Routine GameManagerScript::TellWhenDone(PictureJobPtr job, bool isShare) {
  if (!job) co_return;
  // The condition holds a plain pointer: the routine's own `job` keeps the job alive, and
  // a condition with a non-trivial copy is destroyed twice by this compiler's coroutines.
  const PictureJob* j = job.get();
  co_await WaitUntil{[j] { return j->finished(); }};
  if (!job->ok()) {
    Log::write(std::string(isShare ? "Share: the photo could not be shared: " : "Gallery: the photo could not be saved: ") +
               job->error());
    startRoutine(this, ShowHint("PH002"));
  } else if (isShare) {
    startRoutine(this, ShowHint("PH001"));
  }
}

Routine GameManagerScript::ShowHint(std::string key) {
  ui::Text* t = PhotoHint ? PhotoHint->getComponentInChildren<ui::Text>(true) : nullptr;
  if (!t) co_return;
  int serial = ++hintSerial_;
  t->setText(Lang::Get(key));
  PhotoHint->setActive(true);
  co_await WaitSeconds{kHintSeconds};
  if (serial == hintSerial_ && PhotoHint) PhotoHint->setActive(false);
}

}  // namespace mw
