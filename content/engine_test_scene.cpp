/*
 * Builds one scene that exercises the engine's main parts together: toon-shaded shapes with
 * colliders, a skinned tube bent by an animator, and a canvas with text, a button, a slider and a
 * name field. The helpers make meshes, sprites and elements, and buildEngineTestScene joins them.
 * Two controls reach back into the 3D part: the button recolours the sphere and the slider sets
 * the speed of the tube's animator, both through Ref handles that are checked before use. Mesh and
 * collider get their dimensions separately, so these have to be changed as a pair.
 */
#include "content/engine_test_scene.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "content/mesh_builder.h"
#include "content/painter2d.h"
#include "content/ui_art.h"
#include "engine/anim/animation_clip.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/render/texture.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"

namespace mw {

namespace {

using S = EngineTestScene;

Color rgb(int r, int g, int b) { return Color(float(r) / 255.f, float(g) / 255.f, float(b) / 255.f, 1); }

// ------------------------------------------------------------------ meshes

MeshPtr sphereMesh(float r) {
  MeshBuilder b("EngineTest Sphere");
  b.ellipsoid(Vec3(0), Vec3(r), 40, 24);
  return std::make_shared<Mesh>(b.finish());
}

// A cube of edge `e` with flat faces: each face its own 2 × 2 vertex grid.
MeshPtr boxMesh(float e) {
  MeshBuilder b("EngineTest Box");
  float h = e * 0.5f;
  // Outward normal n, then two face axes whose cross product is n.
  const Vec3 faces[6][3] = {
      {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},  {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
      {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
      {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
  };
  for (const auto& f : faces) {
    Vec3 n = f[0], a = f[1], c = f[2];
    // Maps u and v from 0..1 to -1..1 across the face, then scales by half the edge. For e = 1.15
    // the first corner of the +x face is (0.575, -0.575, -0.575).
    b.grid(1, 1, [&](float u, float v) { return (n + a * (u * 2 - 1) + c * (v * 2 - 1)) * h; });
  }
  return std::make_shared<Mesh>(b.finish());
}

MeshPtr capsuleMesh(float radius, float height) {
  MeshBuilder b("EngineTest Capsule");
  // The height includes both round ends. Radius 0.5 and height 2 give half = 0.5, so the end
  // centres sit at y = -0.5 and 0.5 and the tips at -1 and 1. A height below twice the radius
  // would make this negative and swap the ends.
  float half = height * 0.5f - radius;
  b.capsule(Vec3(0, -half, 0), Vec3(0, half, 0), radius, radius, 32);
  return std::make_shared<Mesh>(b.finish());
}

constexpr float kTubeLength = 2.4f;
// Used for both the skin weights and the bone's position, which keeps the bend centred where the
// bone really is.
constexpr float kTubeBoneHeight = 0.9f;  // where the swinging bone sits on the tube

// An upright tapered tube from y = 0 to kTubeLength with round caps and many rings along
// its length, so that it bends smoothly. Vertices are shared between two bones: the root
// (the tube's foot, still) and the swinging bone, blended over most of its length
// so that it bends in a curve rather than at a joint.
MeshPtr tubeMesh() {
  MeshBuilder b("EngineTest Tube");
  const float r0 = 0.38f, r1 = 0.26f;
  // Here a = 0.38 and bTop = 2.4 - 0.26 = 2.14. Taking each cap's radius off its end makes the
  // tips land exactly on y = 0 and y = kTubeLength.
  const float a = r0, bTop = kTubeLength - r1;  // the straight part between the caps
  const int caps = 6, body = 24, rows = caps * 2 + body, sides = 28;
  b.grid(sides, rows, [&](float u, float v) {
    float az = u * 6.2831853f;
    // The same ring frame as MeshBuilder::capsule for an axis along +y (faces outward).
    Vec3 ring = Vec3(1, 0, 0) * std::cos(az) + Vec3(0, 0, -1) * std::sin(az);
    // Turns v back into a whole ring number from 0 to 36. Rounding matters, as a product such as
    // 5.9999 would be cut to 5 and put the ring in the wrong place.
    int j = int(std::lround(v * float(rows)));
    // Ring 0 shrinks to a point at y = 0, and ring 6 reaches the full radius 0.38 at y = 0.38,
    // just where the straight part begins.
    if (j <= caps) {
      float t = float(j) / float(caps) * 1.5707963f;
      return Vec3(0, a - r0 * std::cos(t), 0) + ring * (r0 * std::sin(t));
    }
    // Counts down from the top: ring 36 is the tip at y = 2.4 and ring 30 has radius 0.26 at y =
    // 2.14, where the straight part ends.
    if (j >= rows - caps) {
      float t = float(rows - j) / float(caps) * 1.5707963f;
      return Vec3(0, bTop + r1 * std::cos(t), 0) + ring * (r1 * std::sin(t));
    }
    // Halfway, at ring 18, s = 0.5 gives y = 1.26 and radius 0.32.
    float s = float(j - caps) / float(body);
    return Vec3(0, a + (bTop - a) * s, 0) + ring * (r0 + (r1 - r0) * s);
  });
  Mesh m = b.finish();
  // Every vertex names bones 0 and 1. These are positions in the renderer's bone list, so root
  // must come before bone both there and in the bind poses.
  m.boneIndices.assign(m.positions.size(), {0, 1, 0, 0});
  m.boneWeights.resize(m.positions.size());
  for (size_t i = 0; i < m.positions.size(); ++i) {
    // Smooth hand-over from the root to the bone around the bone's height.
    float t = clampf((m.positions[i].y - (kTubeBoneHeight - 0.6f)) / 1.5f, 0.f, 1.f);
    // Smoothstep has no slope at either end, so the bend starts and stops without a crease. At y =
    // 0.3 the weight is 0, at the bone's height 0.9 it is 0.352, and from y = 1.8 up it is 1.
    float w = t * t * (3 - 2 * t);
    // The two weights add up to 1, so skinning neither shrinks nor swells the tube at rest.
    m.boneWeights[i] = {1 - w, w, 0, 0};
  }
  return std::make_shared<Mesh>(std::move(m));
}

// Makes a new material on each call, so recolouring the sphere leaves the other shapes as they
// are.
MaterialPtr toon(const Color& c) { return Material::create(ShaderKind::Toon, c); }

GameObject* shape(World& w, const char* name, int layer, Vec3 pos, Vec3 euler, MeshPtr mesh,
                  const Color& colour) {
  GameObject* g = w.createObject(name);
  g->setLayer(layer);
  g->transform().setLocalPosition(pos);
  g->transform().setLocalEulerAngles(euler);
  g->addComponent<MeshRenderer>(std::move(mesh), toon(colour));
  return g;
}

// ------------------------------------------------------------------ animation

ControllerPtr swingController() {
  auto swing = std::make_shared<AnimationClip>("Swing", true);
  // The path starts below the object that carries the animator and must match the names TubeRoot
  // and TubeBone given in the scene. The first and last keys are equal, so the clip repeats
  // without a jump.
  swing->euler("TubeRoot/TubeBone", 2,
               AnimationCurve({{0, S::kSwingDegrees}, {1, -S::kSwingDegrees}, {2, S::kSwingDegrees}}));
  auto rest = std::make_shared<AnimationClip>("Rest", true);
  // Holds the same channel at 0, so the blend from Swing has a target and brings the tube upright.
  rest->euler("TubeRoot/TubeBone", 2, AnimationCurve::constant(0));

  auto c = std::make_shared<AnimatorController>();
  c->name = "TubeSwing";
  // Starts as true. With false, the entry state Swing would at once meet its condition for leaving
  // to Rest.
  c->addBool("Swinging", true);
  AnimatorLayer& l = c->addLayer("Base");
  l.entryState = "Swing";
  AnimatorState& s = l.addState("Swing", swing);
  s.addTransition("Rest").when("Swinging", AnimatorCondition::IfNot).duration = 0.3f;
  AnimatorState& r = l.addState("Rest", rest);
  r.addTransition("Swing").when("Swinging", AnimatorCondition::If).duration = 0.3f;
  return c;
}

// ------------------------------------------------------------------ interface

std::shared_ptr<ui::Sprite> slicedSprite(const Image& img, float border, const char* name) {
  auto tex = Texture::fromImage(img);
  tex->name = name;
  return ui::Sprite::create(tex, {}, Vec4(border));
}

std::shared_ptr<ui::Sprite> roundSprite(int size, const Color& fill, const Color& rim) {
  Image img(size, size, 0x00000000u);
  Painter2D p(img);
  float c = float(size) * 0.5f;
  // Painted from back to front. At size 128 the shadow has radius 62 and its centre 2 pixels off,
  // the rim has radius 60 and the fill 52, which leaves a rim 8 pixels wide.
  p.circle(Vec2(c, c - 2), c - 2, Color(0, 0, 0, 0.2f));
  p.circle(Vec2(c, c), c - 4, rim);
  p.circle(Vec2(c, c), c - 12, fill);
  auto tex = Texture::fromImage(std::move(img));
  tex->name = "EngineTest Knob";
  return ui::Sprite::create(tex);
}

GameObject* uiElement(World& w, const char* name, GameObject* parent, Vec2 anchorMin, Vec2 anchorMax,
                      Vec2 pivot, Vec2 pos, Vec2 size) {
  GameObject* g = w.createObject(name, parent);
  g->setLayer(S::kUiLayer);
  auto* rt = g->addComponent<ui::RectTransform>();
  rt->setAnchors(anchorMin, anchorMax);
  rt->setPivot(pivot);
  // On an axis where the anchors are apart, the size is added to the distance between them. The
  // title's -80 in a panel 980 wide gives a width of 900.
  rt->setSizeDelta(size);
  rt->setAnchoredPosition(pos);
  return g;
}

GameObject* centred(World& w, const char* name, GameObject* parent, Vec2 pos, Vec2 size) {
  return uiElement(w, name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, size);
}

GameObject* stretched(World& w, const char* name, GameObject* parent, Vec2 inset = Vec2(0)) {
  // The inset counts on both sides, hence the factor 2: an inset of (24, 8) in a 720 x 110 field
  // leaves 672 x 94.
  return uiElement(w, name, parent, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, -inset * 2.0f);
}

ui::Image* slicedImage(GameObject* g, std::shared_ptr<ui::Sprite> s) {
  auto* img = g->addComponent<ui::Image>();
  img->setSprite(std::move(s));
  img->type = ui::ImageType::Sliced;
  return img;
}

ui::Text* text(GameObject* g, const char* s, int size, const Color& c) {
  auto* t = g->addComponent<ui::Text>();
  t->setText(s);
  t->fontSize = size;
  t->alignment = ui::TextAnchor::MiddleCenter;
  t->color = c;
  // Lets a tap pass through the label to the button or field behind it.
  t->raycastTarget = false;
  return t;
}

}  // namespace

// Makes the shapes before the interface, because the button and slider handlers need handles to
// the sphere's renderer and the tube's animator.
void buildEngineTestScene(World& w) {
  // Camera: 10 units back, looking along +z at the shapes, over a soft sky.
  GameObject* camObj = w.createObject("Main Camera");
  camObj->setTag("MainCamera");
  camObj->transform().setLocalPosition(Vec3(0, 0.6f, -10));
  auto* cam = camObj->addComponent<Camera>();
  cam->fieldOfView = 50;
  cam->clearFlags = CameraClearFlags::SolidColor;
  cam->backgroundColor = rgb(172, 222, 250);

  // Shapes in the upper part of a portrait screen; the panel takes the bottom third.
  GameObject* sphere = shape(w, "Sphere", S::kSphereLayer, {-1.25f, 3.1f, 0}, {0, 0, 0}, sphereMesh(0.8f),
                             rgb(255, 112, 92));
  sphere->addComponent<SphereCollider>()->radius = 0.8f;

  GameObject* box = shape(w, "Box", S::kBoxLayer, {1.25f, 3.1f, 0}, {-32, 35, 0}, boxMesh(1.15f),
                          rgb(90, 150, 255));
  box->addComponent<BoxCollider>()->size = Vec3(1.15f);

  GameObject* capsule = shape(w, "Capsule", S::kCapsuleLayer, {-1.25f, 0.6f, 0}, {0, 0, -18},
                              capsuleMesh(0.5f, 2.0f), rgb(120, 215, 110));
  auto* cc = capsule->addComponent<CapsuleCollider>();
  cc->radius = 0.5f;
  cc->height = 2.0f;

  // The bendy tube: its foot bone stays, the bone above it swings from side to side.
  GameObject* tube = w.createObject("Tube");
  tube->setLayer(S::kTubeLayer);
  tube->transform().setLocalPosition(Vec3(1.25f, -0.5f, 0));
  GameObject* root = w.createObject("TubeRoot", tube);
  GameObject* bone = w.createObject("TubeBone", root);
  bone->transform().setLocalPosition(Vec3(0, kTubeBoneHeight, 0));
  // The bind poses below are taken while the bones are still at rest, before an animator can turn
  // them. The tube's own position cancels out: for the bone, a vertex at y = 0.9 maps to y = 0.
  MeshPtr tm = tubeMesh();
  for (GameObject* b : {root, bone})
    tm->bindPoses.push_back(b->transform().worldToLocal() * tube->transform().localToWorld());
  auto* smr = tube->addComponent<SkinnedMeshRenderer>();
  smr->sharedMesh = tm;
  smr->materials.push_back(toon(rgb(255, 200, 60)));
  smr->bones = {Ref<GameObject>(root), Ref<GameObject>(bone)};
  smr->rootBone = root;
  auto* tc = tube->addComponent<CapsuleCollider>();
  // The tube's origin is at its foot, so the centre lies half the length up, at 1.2. The collider
  // belongs to the tube and not to the bone, so it stays upright while the mesh bends.
  tc->center = Vec3(0, kTubeLength * 0.5f, 0);
  tc->radius = 0.4f;
  tc->height = kTubeLength;
  auto* anim = tube->addComponent<Animator>();
  anim->controller = swingController();

  // Interface: a rounded panel at the bottom with the text, the button and the slider.
  GameObject* canvasObj = w.createObject("Canvas");
  canvasObj->setLayer(S::kUiLayer);
  canvasObj->addComponent<ui::RectTransform>();
  auto* canvas = canvasObj->addComponent<ui::Canvas>();
  canvas->referenceResolution = Vec2(1080, 1920);
  canvas->matchWidthOrHeight = 0.5f;

  auto panelSprite = slicedSprite(drawPanel(160, 160, rgb(255, 252, 240), rgb(120, 90, 200)), 48, "EngineTest Panel");
  auto buttonSprite = slicedSprite(drawPanel(160, 160, rgb(255, 214, 64), rgb(230, 120, 40)), 48, "EngineTest Button");
  auto trackSprite = slicedSprite(drawPanel(96, 64, rgb(225, 225, 240), rgb(150, 150, 185)), 28, "EngineTest Track");
  auto fillSprite = slicedSprite(drawPanel(96, 64, rgb(110, 200, 255), rgb(60, 130, 220)), 28, "EngineTest Fill");

  GameObject* panel = uiElement(w, "Panel", canvasObj, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 50}, {980, 620});
  slicedImage(panel, panelSprite);

  GameObject* title = uiElement(w, "Title", panel, {0, 1}, {1, 1}, {0.5f, 1}, {0, -50}, {-80, 120});
  text(title, "Café, niño, Straße", 76, rgb(70, 50, 120));

  GameObject* button = centred(w, "Button", panel, {0, 20}, {520, 160});
  slicedImage(button, buttonSprite);
  auto* btn = button->addComponent<ui::Button>();
  text(stretched(w, "Label", button), "Tap me", 68, rgb(90, 40, 10));
  // Each tap gives the sphere the next colour of a small cheerful set.
  Ref<MeshRenderer> sphereRenderer(sphere->getComponent<MeshRenderer>());
  // Shared, because the handler goes on counting taps after this function has returned.
  auto tapCount = std::make_shared<int>(0);
  btn->onClick.add(
      [sphereRenderer, tapCount] {
        // Entry 0 is the sphere's starting colour. The count goes up before it is used, so the
        // first tap shows entry 1 and the fourth returns to entry 0.
        static const Color kColours[] = {rgb(255, 112, 92), rgb(190, 110, 255), rgb(255, 150, 210), rgb(80, 210, 200)};
        if (MeshRenderer* r = sphereRenderer.get()) r->material()->setColor(kColours[size_t(++*tapCount) % 4]);
      },
      "Sphere.nextColour");

  GameObject* sliderObj = centred(w, "Slider", panel, {0, -190}, {780, 64});
  slicedImage(sliderObj, trackSprite);
  GameObject* fillArea = stretched(w, "Fill Area", sliderObj, Vec2(8, 8));
  GameObject* fill = stretched(w, "Fill", fillArea);
  // Without this the coloured part would catch touches meant for the slider below it.
  slicedImage(fill, fillSprite)->raycastTarget = false;
  GameObject* handleArea = stretched(w, "Handle Slide Area", sliderObj, Vec2(0, 0));
  // Anchored over the full height of its area, so the 40 is added to the track's 64 and the knob
  // stands 104 high and 96 wide.
  GameObject* handle = uiElement(w, "Handle", handleArea, {0, 0}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {96, 40});
  handle->addComponent<ui::Image>()->setSprite(roundSprite(128, rgb(255, 255, 255), rgb(60, 130, 220)));
  auto* slider = sliderObj->addComponent<ui::Slider>();
  slider->fillRect = fill->getComponent<ui::RectTransform>();
  slider->handleRect = handle->getComponent<ui::RectTransform>();
  slider->targetGraphic = handle->getComponent<ui::Image>();
  slider->minValue = 0;
  slider->maxValue = 1;
  // The slider sets how fast the tube swings: the middle is normal speed.
  Ref<Animator> animRef(anim);
  slider->onValueChanged.add(
      [animRef](float v) {
        // The value runs from 0 to 1, so the speed goes from 0 (the tube stands still) through 1
        // at the middle to 2 at the right end.
        if (Animator* a = animRef.get()) a->speed = v * 2;
      },
      "Animator.speed");
  slider->setValue(0.5f);

  // A name field above the panel: tap it and type (in a window, the keyboard).
  GameObject* nameObj = uiElement(w, "Name", canvasObj, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 700}, {720, 110});
  slicedImage(nameObj, trackSprite);
  ui::Text* typed = text(stretched(w, "Text", nameObj, Vec2(24, 8)), "", 60, rgb(70, 50, 120));
  // Has the same inset and font size as the typed text, so the hint lies just where the name will
  // appear.
  ui::Text* hint = text(stretched(w, "Placeholder", nameObj, Vec2(24, 8)), "Type a name", 60, rgb(150, 150, 185));
  auto* field = nameObj->addComponent<ui::InputField>();
  field->textComponent = typed;
  field->placeholder = hint;
  field->characterLimit = 20;
}

}  // namespace mw
