#include "content/character/builders.h"
#include "content/character/ui/panels.h"
#include "content/options_panel.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace mw {

// The interface camera, the "UI" canvas and its panels.
void addInterface(CharacterBuild& b) {
  World& w = b.w;
  UiKit u{w};

  GameObject* uiCamObj = w.createObject("UICamera");
  uiCamObj->setLayer(kLayerUI);
  uiCamObj->transform().setLocalPosition(Vec3(0, 0, -1000));
  auto* uiCam = uiCamObj->addComponent<Camera>();
  uiCam->orthographic = true;
  uiCam->orthographicSize = 10;
  uiCam->depth = 1;
  uiCam->clearFlags = CameraClearFlags::Depth;
  uiCam->cullingMask = 1u << kLayerUI;
  uiCam->nearClipPlane = 0.3f;
  uiCam->farClipPlane = 200;

  GameObject* root = w.createObject("UI");
  root->setLayer(kLayerUI);
  root->addComponent<ui::RectTransform>();
  auto* canvas = root->addComponent<ui::Canvas>();
  canvas->renderMode = ui::RenderMode::ScreenSpaceCamera;
  canvas->setWorldCamera(uiCam);
  canvas->planeDistance = 100;
  canvas->referenceResolution = Vec2(1080, 1920);
  canvas->scaleMode = ui::ScaleMode::Expand;  // tall phones and tablets keep every tool in view

  // The soft fade over a camera cut under reduced motion: over the scene, under every panel.
  GameObject* veil = u.stretch("CalmVeil", root);
  u.image(veil, nullptr, rgb(255, 248, 236, 0))->raycastTarget = false;
  veil->setActive(false);
  addNavigationPanel(u, root);
  addMakeupTools(u, root);
  addGrimaceTools(u, root);
  addHairTools(u, root, *b.rig);
  addPoseTools(u, root);
  GameObject* mainCam = w.findIncludingInactive("Main Camera");
  addCameraFeed(u, mainCam ? mainCam->getComponent<Camera>() : nullptr);
  addToolAnimations(u, root);
  addPhotoPanels(u, root, *b.rig);
  addPrompts(u, root);
  // Under the options, whose hidden switch shows it.
  addDebugPanel(u, root);
  // The gear sits in the top right corner, across from the change-character button.
  addOptionsPanels(u, root, w.findIncludingInactive("MainMenuPanel"), Vec2(1, 1), Vec2(-115, -115), 150);
}

}  // namespace mw
