#include "content/character/ui/panels.h"
#include "content/character/builders.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace mw {

// The pose workshop's picture behind the capture, and the editor of a taken photo.
void addPhotoPanels(UiKit& u, GameObject* root, const CharacterRig& rig) {
  u.stretch("BackgroundPanel", root);
  // The flat background picture stands behind the character in a photo: its own canvas
  // on a camera that draws before the scene camera, both off but while a photo is taken.
  World& w = u.w;
  GameObject* bgCamObj = w.createObject("PhotoBackgroundCamera");
  bgCamObj->setLayer(kLayerUI);
  bgCamObj->transform().setLocalPosition(Vec3(0, 0, -2000));
  auto* bgCam = bgCamObj->addComponent<Camera>();
  bgCam->orthographic = true;
  bgCam->depth = -1;
  bgCam->clearFlags = CameraClearFlags::SolidColor;
  bgCam->backgroundColor = Color(1, 1, 1, 1);
  bgCam->cullingMask = 0;
  bgCam->setEnabled(false);
  GameObject* bgCanvasObj = w.createObject("PhotoBackgroundCanvas");
  bgCanvasObj->setLayer(kLayerUI);
  bgCanvasObj->addComponent<ui::RectTransform>();
  auto* bgCanvas = bgCanvasObj->addComponent<ui::Canvas>();
  bgCanvas->renderMode = ui::RenderMode::ScreenSpaceCamera;
  bgCanvas->setWorldCamera(bgCam);
  bgCanvas->planeDistance = 100;
  bgCanvas->referenceResolution = Vec2(1080, 1920);
  bgCanvas->scaleMode = ui::ScaleMode::Expand;
  GameObject* bgImage = u.stretch("I_background", bgCanvasObj);
  u.image(bgImage, rig.backgrounds.empty() ? nullptr : rig.backgrounds[0])->raycastTarget = false;
  bgImage->setActive(false);
  GameObject* savePanel = u.stretch("SavePanel", root);
  savePanel->setActive(false);
  GameObject* editor = u.stretch("PhotoEditor", root);
  // Active when the scene starts, so that the sticker editor on it starts and hides it.
  GameObject* editPanel = u.stretch("EditScreenshotPanel", editor);
  // The photo, whole and at its own aspect ratio, on the editor's dark back.
  u.image(editPanel, nullptr, Color(0.12f, 0.1f, 0.16f, 1));
  u.image(u.stretch("ScreenshotImg", editPanel), nullptr, Color(1))->preserveAspect = true;
  u.stretch("StickerLayer", editPanel);
  addTextLabel(u, editPanel);
  // The editor's controls, left out of the shared picture; the buttons among them hide
  // while a sticker moves.
  GameObject* controls = u.stretch("ShareDisapearParent", editPanel);
  GameObject* buttons = u.stretch("NotStickersMenus", controls);
  u.iconButton("ShareBtn", buttons, Icon::Share, u.accent.green, Vec2(1, 0), Vec2(-130, 130), 190);
  u.iconButton("CancelBtn", buttons, Icon::Close, u.accent.grey, Vec2(0, 1), Vec2(115, -115), 170);
  u.iconButton("EditTextBtn", buttons, Icon::Text, u.accent.orange, Vec2(0, 0), Vec2(130, 130), 190);
  u.iconButton("StickersBtn", buttons, Icon::Sticker, u.accent.orange, Vec2(0.5f, 0), Vec2(0, 130), 190);
  addTextColours(u, controls);
  GameObject* hint = u.elem("PhotoHint", editor, Vec2(0.5f, 1), Vec2(0, -330), Vec2(900, 140));
  // a hint to read, not to tap
  u.image(hint, nullptr, Color(0.2f, 0.16f, 0.3f, 0.85f))->raycastTarget = false;
  u.text(u.stretch("PhotoHintText", hint), "", 64, Color(1))->raycastTarget = false;
  hint->setActive(false);
  addStickerMenu(u, editPanel, controls);
}

}  // namespace mw
