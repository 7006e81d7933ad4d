/*
 * Builds the two start-up scenes in code. Both make the persistent objects first, then a camera
 * and a canvas, hang their pictures on the canvas and end with a manager component that is handed
 * the pieces it works on. The clip switch and clip path are globals that the logo scene reads
 * once, while it is being built, so a later change has no effect on a scene that already stands.
 */
#include "content/boot_scenes.h"

#include <string>

#include "content/character/ui/kit.h"
#include "content/logo_art.h"
#include "content/persistent_objects.h"
#include "content/selection_scene.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/sprite.h"
#include "engine/video/video_player.h"
#include "game/settings/GetRightLanguageText.h"
#include "game/startup/AnimatedLogoManager.h"
#include "game/startup/LoadingScreenManager.h"
#include "platform/files.h"

namespace mw {

namespace {

bool gLogoClip = true;
std::string gLogoClipFile;

// The clip's own background colour, so the edges of the square clip meet the screen
// without a seam.
const Color kLogoBackground = rgb(int(kLogoBackgroundRgb >> 16), int((kLogoBackgroundRgb >> 8) & 255),
                                  int(kLogoBackgroundRgb & 255));

GameObject* bootCamera(World& w, const Color& background) {
  GameObject* camObj = w.createObject("Main Camera");
  camObj->setTag("MainCamera");
  auto* cam = camObj->addComponent<Camera>();
  cam->clearFlags = CameraClearFlags::SolidColor;
  cam->backgroundColor = background;
  return camObj;
}

// Places and sizes in both scenes are given in this 1080 by 1920 frame, so the 1080 wide clip
// spans its full width.
GameObject* bootCanvas(World& w) {
  GameObject* root = w.createObject("UI");
  root->addComponent<ui::RectTransform>();
  auto* canvas = root->addComponent<ui::Canvas>();
  canvas->referenceResolution = Vec2(1080, 1920);
  canvas->scaleMode = ui::ScaleMode::Expand;
  return root;
}

// The last frame of the logo animation on a clear background, drawn (or read from the
// disk cache).
std::shared_ptr<Texture> stillLogo(UiKit& u, int size) {
  // The size is part of the key, so pictures of different sizes stay apart; both scenes ask for
  // 720 and share "logo720".
  return u.tex("logo" + std::to_string(size), [size] { return drawStudioLogo(size, kLogoSeconds, true); });
}

}  // namespace

void setLogoClipEnabled(bool on) { gLogoClip = on; }
void setLogoClipFile(const std::string& path) { gLogoClipFile = path; }

void buildLogoScene(World& w) {
  // The objects that live for the whole run start here.
  buildPersistentObjects(w);
  UiKit u{w};
  bootCamera(w, kLogoBackground);
  GameObject* root = bootCanvas(w);
  u.image(u.stretch("LogoBackground", root), nullptr, kLogoBackground)->raycastTarget = false;

  GameObject* video = u.elem("LogoVideo", root, Vec2(0.5f), Vec2(0, 80), Vec2(1080, 1080));
  auto* raw = video->addComponent<ui::RawImage>();
  raw->raycastTarget = false;
  auto* player = video->addComponent<VideoPlayer>();
  // A path from setLogoClipFile is used as it stands; only the packaged clip is looked up under
  // the resource folder. With the clip off, url is left untouched.
  if (gLogoClip) player->url = gLogoClipFile.empty() ? files::join(w.resourceFolder(), kLogoClipPath) : gLogoClipFile;
  // Opened now, so that the first frame of the scene shows the clip's first picture.
  player->Prepare();
  // Read after Prepare, because a texture still missing here means there is no picture to show,
  // and the object is then hidden.
  raw->texture = player->texture;
  if (!player->texture) video->setActive(false);

  GameObject* logo = u.elem("Logo", root, Vec2(0.5f), Vec2(0, 80), Vec2(1080, 1080));
  u.image(logo, stillLogo(u, 720))->raycastTarget = false;
  // Has the video's place and size, so swapping the two makes no jump; it starts hidden and the
  // manager keeps a reference to it.
  logo->setActive(false);

  auto* manager = w.createObject("LogoManager")->addComponent<AnimatedLogoManager>();
  manager->Vp_LogoAnimated = player;
  manager->logo = Ref<GameObject>(logo);
}

void buildLoadingScreenScene(World& w) {
  buildPersistentObjects(w);
  UiKit u{w};
  bootCamera(w, rgb(255, 226, 238));
  GameObject* root = bootCanvas(w);
  GameObject* logo = u.elem("LoadingLogo", root, Vec2(0.5f), Vec2(0, 260), Vec2(720, 720));
  u.image(logo, stillLogo(u, 720))->raycastTarget = false;
  GameObject* textObj = u.elem("LoadingText", root, Vec2(0.5f), Vec2(0, -300), Vec2(1000, 160));
  ui::Text* text = u.text(textObj, "", 88, rgb(110, 70, 200));
  text->raycastTarget = false;
  auto* localised = textObj->addComponent<GetRightLanguageText>();
  // The localiser and the manager below get the same Text, which starts out empty.
  localised->ThisText = text;
  localised->TextID = "GS004";

  auto* manager = w.createObject("LoadingScreenManager")->addComponent<LoadingScreenManager>();
  manager->SceneIndex = kCharacterSelectionBuildIndex;
  manager->WaitTime = kLoadingScreenWait;
  manager->LoadingText = text;
}

}  // namespace mw
