/*
 * Builds a test scene seen by two cameras that split the objects by layer. The main camera draws
 * the shapes and their backdrop; the interface camera draws the light reading and the canvas over
 * them. Both cameras, the backdrop and the label are made first, then handed to DebugSceneManager,
 * which needs all four.
 */
#include "content/debug_scene.h"

#include "content/mesh_builder.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/text_mesh.h"
#include "game/startup/DebugSceneManager.h"
#include "game/startup/LighSensor.h"

namespace mw {

namespace {

using S = DebugScene;

GameObject* shape(World& w, const char* name, GameObject* parent, MeshPtr mesh, const Color& c, Vec3 pos) {
  GameObject* g = w.createObject(name, parent);
  g->setLayer(S::kMainLayer);
  g->transform().setLocalPosition(pos);
  g->addComponent<MeshRenderer>(std::move(mesh), Material::create(ShaderKind::Toon, c));
  return g;
}

MeshPtr ball(float r) {
  MeshBuilder b("DebugScene Ball");
  b.ellipsoid(Vec3(0), Vec3(r), 32, 20);
  return std::make_shared<Mesh>(b.finish());
}

// A rectangle in the xy plane; `towardCamera` turns its face to -z, where the cameras look from.
MeshPtr wall(float w, float h, bool towardCamera) {
  MeshBuilder b("DebugScene Backdrop");
  // One cell makes a single rectangle centred on the origin: with w = 30, u from 0 to 1 gives x
  // from -15 to 15.
  b.grid(1, 1, [&](float u, float v) { return Vec3((u - 0.5f) * w, (v - 0.5f) * h, 0); }, Color(1), towardCamera);
  return std::make_shared<Mesh>(b.finish());
}

}  // namespace

void buildDebugScene(World& w) {
  GameObject* mainObj = w.createObject("Main Camera");
  mainObj->setTag("MainCamera");
  mainObj->transform().setLocalPosition(Vec3(0, 0, -10));
  auto* cam = mainObj->addComponent<Camera>();
  cam->fieldOfView = 50;
  cam->clearFlags = CameraClearFlags::SolidColor;
  cam->backgroundColor = Color(0.67f, 0.87f, 0.98f, 1);
  // One bit per layer: 1u << 0 is 1, so this camera skips everything on the interface layer.
  cam->cullingMask = 1u << S::kMainLayer;

  GameObject* shapes = w.createObject("Shapes");
  shape(w, "Ball", shapes, ball(1.3f), Color(1, 0.44f, 0.36f, 1), Vec3(-0.9f, 1.6f, 0));
  shape(w, "SmallBall", shapes, ball(0.8f), Color(0.36f, 0.75f, 0.45f, 1), Vec3(1.4f, -0.6f, 0.5f));
  // Behind the shapes, in front of the sky: shown while the main camera is alone.
  GameObject* fond = shape(w, "FondMainCamera", nullptr, wall(30, 40, true), Color(0.98f, 0.84f, 0.55f, 1), Vec3(0, 0, 6));
  // shape() gives a Toon material; replacing slot 0 with an Unlit one keeps the backdrop a flat
  // colour, without shading.
  fond->getComponent<MeshRenderer>()->materials[0] = Material::create(ShaderKind::Unlit, Color(0.98f, 0.84f, 0.55f, 1));
  fond->setActive(false);

  GameObject* uiObj = w.createObject("UICamera");
  uiObj->setLayer(S::kUiLayer);
  uiObj->transform().setLocalPosition(Vec3(0, 0, -1000));
  auto* uiCam = uiObj->addComponent<Camera>();
  uiCam->orthographic = true;
  uiCam->orthographicSize = 10;
  uiCam->depth = 1;
  // Clearing depth but not colour keeps the main camera's picture behind the interface, while its
  // depth values can't hide the interface.
  uiCam->clearFlags = CameraClearFlags::Depth;
  uiCam->cullingMask = 1u << S::kUiLayer;
  uiCam->nearClipPlane = 0.3f;
  // From z = -1000 this camera sees z = -999.7 to -800. Whatever it should show must lie in that
  // range: the texts at -950, the plate at -940 and the canvas plane at -900.
  uiCam->farClipPlane = 200;

  // The light reading as a 3D text in the interface camera's view, low on the screen,
  // under its caption, both on a light plate that keeps them readable when the main
  // camera is off and the screen behind is black.
  const Color ink(0.2f, 0.16f, 0.3f, 1);
  GameObject* plate = w.createObject("LightSensorPlate");
  plate->setLayer(S::kUiLayer);
  // Ten units behind the texts, so it never covers them. It spans y = -7.6 to -3.4, which takes in
  // the caption at -4.3 and the reading at -6.
  plate->transform().setLocalPosition(Vec3(0, -5.5f, -940));
  plate->addComponent<MeshRenderer>(wall(8.4f, 4.2f, true), Material::create(ShaderKind::Unlit, Color(1, 1, 1, 1)));
  GameObject* caption = w.createObject("LightSensorCaption");
  caption->setLayer(S::kUiLayer);
  caption->transform().setLocalPosition(Vec3(0, -4.3f, -950));
  auto* captionText = caption->addComponent<TextMesh>();
  captionText->text = "Light sensor (lux)";
  captionText->characterSize = 0.8f;
  captionText->color = ink;
  GameObject* light = w.createObject("LightSensor");
  light->setLayer(S::kUiLayer);
  light->transform().setLocalPosition(Vec3(0, -6, -950));
  auto* tm = light->addComponent<TextMesh>();
  tm->characterSize = 1.6f;
  tm->color = ink;
  // Sits on the same object as the TextMesh, whose text is not set here.
  light->addComponent<LighSensor>();

  GameObject* canvasObj = w.createObject("DebugCanvas");
  canvasObj->setLayer(S::kUiLayer);
  canvasObj->addComponent<ui::RectTransform>();
  auto* canvas = canvasObj->addComponent<ui::Canvas>();
  canvas->renderMode = ui::RenderMode::ScreenSpaceCamera;
  canvas->setWorldCamera(uiCam);
  canvas->planeDistance = 100;
  canvas->referenceResolution = Vec2(1080, 1920);
  // The step's name on a light plate of its own, readable over the black screen too.
  GameObject* textPlate = w.createObject("TextIndicationPlate", canvasObj);
  textPlate->setLayer(S::kUiLayer);
  auto* prt = textPlate->addComponent<ui::RectTransform>();
  // Anchors and pivot are all at the top centre, so the plate hangs 120 to 280 units below the top
  // edge and leaves 40 units free on each side of the 1080 reference width.
  prt->setAnchors(Vec2(0.5f, 1), Vec2(0.5f, 1));
  prt->setPivot(Vec2(0.5f, 1));
  prt->setSizeDelta(Vec2(1000, 160));
  prt->setAnchoredPosition(Vec2(0, -120));
  auto* plateImage = textPlate->addComponent<ui::Image>();
  plateImage->color = Color(1, 1, 1, 0.9f);
  // Neither the plate nor its text is a raycast target, so the label does not catch taps.
  plateImage->raycastTarget = false;
  GameObject* textObj = w.createObject("TextIndication", textPlate);
  textObj->setLayer(S::kUiLayer);
  auto* rt = textObj->addComponent<ui::RectTransform>();
  // Stretched anchors with a zero size delta make the text fill its plate, so resizing the plate
  // is enough.
  rt->setAnchors(Vec2(0, 0), Vec2(1, 1));
  rt->setSizeDelta(Vec2(0, 0));
  auto* text = textObj->addComponent<ui::Text>();
  text->fontSize = 64;
  text->alignment = ui::TextAnchor::MiddleCenter;
  text->color = Color(0.2f, 0.16f, 0.3f, 1);
  text->raycastTarget = false;

  GameObject* mgrObj = w.createObject("DebugSceneManager");
  auto* mgr = mgrObj->addComponent<DebugSceneManager>();
  mgr->G_MainCamera = mainObj;
  mgr->G_UiCamera = uiObj;
  mgr->T_TextIndication = text;
  mgr->G_FondMainCamera = fond;
}

}  // namespace mw
