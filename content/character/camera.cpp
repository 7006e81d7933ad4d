/*
 * Places the main camera and, under one holder object, the named points it can move between.
 * attachCameraRig later finds both objects and the points by name, so the names must match there.
 */
#include "content/character/builders.h"
#include "engine/render/camera.h"

namespace mw {

void addCamera(CharacterBuild& b) {
  World& w = b.w;
  GameObject* camObj = w.createObject("Main Camera");
  camObj->setTag("MainCamera");
  const Vec3 endPoint(0, 0.1f, -4.75f);
  camObj->transform().setLocalPosition(endPoint);
  auto* cam = camObj->addComponent<Camera>();
  cam->fieldOfView = 60;
  cam->clearFlags = CameraClearFlags::SolidColor;
  cam->backgroundColor = Color(0.95f, 0.85f, 0.9f, 1);
  // Clears the interface layer's bit, so this camera draws the other layers only.
  cam->cullingMask = ~(1u << kLayerUI);
  cam->nearClipPlane = 0.3f;
  cam->farClipPlane = 60.f;
  GameObject* views = w.createObject("CameraViews");
  child(w, views, "end_point", endPoint);
  child(w, views, "start_point", Vec3(0, -0.9f, -8.6f));
  child(w, views, "Close_View", Vec3(0, 0.15f, -3.6f));
  child(w, views, "Mid_View", Vec3(0, -0.45f, -6.6f));
  child(w, views, "Selfie_View", Vec3(0.9f, -0.6f, -7.2f));
}

}  // namespace mw
