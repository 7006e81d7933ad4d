/*
 * Builds the pose workshop's controls and the backdrop that carries the front camera's picture.
 * addPoseTools lays out the panel, with its cord, table and close button switched off, while the
 * stick stays active and is hidden by its own animation instead. That animation is a state machine
 * driven by two triggers. addCameraFeed makes a separate camera and canvas pair, both idle at
 * first, and hands the new camera and the main one to the component on the backdrop.
 */
#include "content/character/camera_feed.h"
#include "content/character/ui/panels.h"
#include "content/character_scene.h"
#include "content/painter2d.h"
#include "engine/anim/animation_clip.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/render/camera.h"
#include "engine/ui/aspect_ratio_fitter.h"
#include "engine/ui/canvas.h"
#include "engine/ui/raw_image.h"

namespace mw {

namespace {

// The selfie stick with a phone at its top, held up from the bottom corner.
Image drawSelfieStick(int w, int h) {
  Image img(w, h, 0x00000000u);
  Painter2D p(img);
  float fw = float(w), fh = float(h);
  // Heights are fractions from the bottom: the pole ends at 0.62 and the phone body starts at 0.6,
  // so the later shape covers the joint.
  p.line(Vec2(fw * 0.5f, fh * 0.04f), Vec2(fw * 0.5f, fh * 0.62f), fw * 0.12f, rgb(90, 90, 110));
  p.roundRect(Vec2(fw * 0.38f, fh * 0.02f), Vec2(fw * 0.62f, fh * 0.2f), fw * 0.08f, rgb(240, 120, 60));
  p.roundRect(Vec2(fw * 0.12f, fh * 0.6f), Vec2(fw * 0.88f, fh * 0.98f), fw * 0.1f, rgb(40, 40, 60));
  p.roundRect(Vec2(fw * 0.18f, fh * 0.64f), Vec2(fw * 0.82f, fh * 0.94f), fw * 0.06f, rgb(120, 200, 250));
  p.circle(Vec2(fw * 0.5f, fh * 0.79f), fw * 0.12f, rgb(255, 255, 255, 0.8f));
  return img;
}

// "Use" raises the stick with a bounce and holds it up; "Stop" folds it away.
ControllerPtr selfieStickController() {
  // Built on the first call and shared by later callers, so a change to this controller reaches
  // every animator that uses it.
  static ControllerPtr ctl = [] {
    auto c = std::make_shared<AnimatorController>();
    c->name = "SelfieStick";
    c->addTrigger("Use");
    c->addTrigger("Stop");
    auto pose = [](const char* name, bool loop, AnimationCurve scale, AnimationCurve turn) {
      auto clip = std::make_shared<AnimationClip>(name, loop);
      // The empty path targets the animated object itself; one curve drives all three scale axes,
      // and the turn is about z.
      for (int a = 0; a < 3; ++a) clip->scale("", a, scale);
      clip->euler("", 2, turn);
      return clip;
    };
    AnimatorLayer& l = c->addLayer("Base");
    l.entryState = "Away";
    // Scale 0 makes the stick invisible while its object stays active, so the animator can still
    // answer "Use".
    l.addState("Away", Motion(pose("stick_away", true, AnimationCurve::linear(0, 0, 1, 0), AnimationCurve::linear(0, 0, 1, 0))));
    // The scale overshoots to 1.12 at 0.25 s and settles at 1 by 0.4 s, while the tilt goes from
    // 40 through -6 to 0.
    AnimatorState& use = l.addState("Use", Motion(pose("stick_use", false, AnimationCurve({{0, 0}, {0.25f, 1.12f}, {0.4f, 1}}),
                                                       AnimationCurve({{0, 40}, {0.3f, -6}, {0.4f, 0}}))));
    // No trigger is needed here: the clip runs out and hands over at scale 1 and tilt 0, the pose
    // "Held" starts from.
    use.addTransition("Held").hasExitTime = true;
    // The sway returns to 0 after two seconds, so the loop has no jump.
    l.addState("Held", Motion(pose("stick_held", true, AnimationCurve::linear(0, 1, 1, 1), AnimationCurve({{0, 0}, {1, -4}, {2, 0}}))));
    // Ends at scale 0, matching "Away"; a different end value would make the stick flash as the
    // states change.
    AnimatorState& stop = l.addState("Stop", Motion(pose("stick_stop", false, AnimationCurve({{0, 1}, {0.25f, 0}}),
                                                         AnimationCurve({{0, 0}, {0.25f, 40}}))));
    stop.addTransition("Away").hasExitTime = true;
    l.addAnyStateTransition("Use").when("Use");
    l.addAnyStateTransition("Stop").when("Stop");
    return c;
  }();
  return ctl;
}

}  // namespace

// Hidden at start: the navigation slides them in when the pose workshop opens.
void addPoseTools(UiKit& u, GameObject* root) {
  GameObject* pose = u.stretch("NewPosePanel", root);
  GameObject* bgCord =
      u.pullCord("Pose_Background", "PullReferenceBackground", pose, Vec2(330, -50), u.accent.blue, "cordBlue");
  GameObject* poseTable = u.table("Pose_Table", pose, Vec2(0, 140), Vec2(1040, 250), rgb(210, 225, 255));
  // What only makes sense outside the selfie mode: the body pose and the zoom.
  GameObject* noSelfie = u.stretch("NoSelfieButtons", poseTable);
  // Centres are 200 apart across the table: the last button, 200 wide at 400, ends at 500, inside
  // the half width of 520.
  u.iconButton("PoseBtn", noSelfie, Icon::Pose, u.accent.blue, Vec2(0.5f, 0.5f), Vec2(-400, 0), 180);
  u.iconButton("ZoomInBtn", noSelfie, Icon::ZoomIn, u.accent.blue, Vec2(0.5f, 0.5f), Vec2(-200, 0), 180);
  u.iconButton("ZoomOutBtn", noSelfie, Icon::ZoomOut, u.accent.blue, Vec2(0.5f, 0.5f), Vec2(0, 0), 180);
  u.iconButton("SelfieInBtn", poseTable, Icon::Selfie, u.accent.blue, Vec2(0.5f, 0.5f), Vec2(200, 0), 180);
  u.iconButton("CameraBtn", poseTable, Icon::Camera, u.accent.green, Vec2(0.5f, 0.5f), Vec2(400, 0), 200);
  // A child of the panel rather than of the table, so it can show while the table is hidden.
  GameObject* selfieOut = u.iconButton("SelfieOutBtn", pose, Icon::Close, u.accent.blue, Vec2(1, 1), Vec2(-115, -310), 170);
  selfieOut->setActive(false);
  GameObject* stick = u.elem("SelfieStick", pose, Vec2(0, 0), Vec2(190, 640), Vec2(240, 560));
  // The texture is drawn at the element's own size, 240 by 560, so the picture keeps its
  // proportions.
  u.image(stick, u.tex("selfieStick", [] { return drawSelfieStick(240, 560); }))->raycastTarget = false;
  stick->addComponent<Animator>()->controller = selfieStickController();
  for (GameObject* g : {bgCord, poseTable}) g->setActive(false);
}

// The front camera's picture: a canvas of its own drawn by a camera below the main one,
// so the picture stands behind the character. Off until the selfie mode shows it.
void addCameraFeed(UiKit& u, Camera* mainCamera) {
  World& w = u.w;
  GameObject* camObj = w.createObject("CamFeedCamera");
  camObj->setLayer(kLayerUI);
  camObj->transform().setLocalPosition(Vec3(0, 0, -2000));
  auto* cam = camObj->addComponent<Camera>();
  cam->orthographic = true;
  cam->orthographicSize = 10;
  cam->depth = -1;
  cam->clearFlags = CameraClearFlags::SolidColor;
  cam->backgroundColor = Color(0, 0, 0, 1);
  cam->cullingMask = 0;  // the canvas only
  cam->nearClipPlane = 0.3f;
  cam->farClipPlane = 200;
  cam->setEnabled(false);

  GameObject* root = w.createObject("CamCanvas");
  root->setLayer(kLayerUI);
  root->addComponent<ui::RectTransform>();
  auto* canvas = root->addComponent<ui::Canvas>();
  canvas->renderMode = ui::RenderMode::ScreenSpaceCamera;
  canvas->setWorldCamera(cam);
  // Must stay between the camera's clip planes, 0.3 and 200, or the canvas is cut away.
  canvas->planeDistance = 100;
  canvas->referenceResolution = Vec2(1080, 1920);
  canvas->scaleMode = ui::ScaleMode::Expand;
  canvas->sortingOrder = -1;  // under the interface, and it takes no touch

  GameObject* back = u.stretch("CamBackground", root);
  u.image(back, nullptr, Color(0, 0, 0, 1))->raycastTarget = false;
  GameObject* feed = u.elem("CamRawImage", back, Vec2(0.5f, 0.5f), Vec2(0), Vec2(1080, 1920));
  feed->addComponent<ui::RawImage>()->raycastTarget = false;
  auto* fit = feed->addComponent<ui::AspectRatioFitter>();
  // Covers the parent and crops the excess: in a 1440 by 1920 parent, 9:16 gives 1440 by 2560.
  fit->aspectMode = ui::AspectMode::EnvelopeParent;
  fit->aspectRatio = 9.f / 16.f;
  auto* swap = back->addComponent<CameraFeedBackdrop>();
  swap->FeedCamera = cam;
  swap->MainCamera = mainCamera;
  back->setActive(false);
}

}  // namespace mw
