#include "content/character_scene.h"

#include <cmath>

#include "content/art_cache.h"
#include "content/character_rig.h"
#include "content/character_ui.h"
#include "content/ear_flap.h"
#include "content/eye_look_at.h"
#include "content/face_meshes.h"
#include "content/head_shape.h"
#include "content/ui_art.h"
#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/render/texture.h"
#include "platform/platform.h"

namespace mw {

namespace {

std::vector<CharacterSceneStep>& steps() {
  static std::vector<CharacterSceneStep> s;
  return s;
}
std::string& lastError() {
  static std::string e;
  return e;
}

MeshPtr share(Mesh m) { return std::make_shared<Mesh>(std::move(m)); }

MaterialPtr mat(ShaderKind k, const Color& c, const std::string& name) {
  auto m = Material::create(k, c);
  m->name = name;
  return m;
}

GameObject* child(World& w, GameObject* parent, const std::string& name, const Vec3& pos = Vec3(0),
                  const Vec3& euler = Vec3(0)) {
  GameObject* g = w.createObject(name, parent);
  g->setLayer(parent ? parent->layer() : 0);
  g->transform().setLocalPosition(pos);
  g->transform().setLocalEulerAngles(euler);
  return g;
}

MeshRenderer* meshOn(GameObject* g, MeshPtr m, MaterialPtr material) {
  return g->addComponent<MeshRenderer>(std::move(m), std::move(material));
}

// ---------------------------------------------------------------- the animation state machine

// A clip holding the body pose and the head parent's place and tilt; `bob` adds a small
// nod over the clip's length.
ClipPtr poseClip(const std::string& name, const BodyPose& p, float length, bool loop, float bob, float tiltExtra = 0) {
  auto c = std::make_shared<AnimationClip>(name, loop);
  auto hold = [&](float v) { return AnimationCurve::linear(0, v, length, v); };
  const std::pair<const char*, Vec3> joints[] = {{"Body/L_Shoulder", p.lShoulder},
                                                 {"Body/L_Shoulder/L_Elbow", p.lElbow},
                                                 {"Body/R_Shoulder", p.rShoulder},
                                                 {"Body/R_Shoulder/R_Elbow", p.rElbow}};
  for (auto& [path, e] : joints)
    for (int a = 0; a < 3; ++a) c->euler(path, a, hold(e[a]));
  for (int a = 0; a < 3; ++a) {
    if (a == 1 && bob != 0) {
      c->position("HeadParent", 1,
                  AnimationCurve({{0, p.headOffset.y}, {length * 0.5f, p.headOffset.y + bob}, {length, p.headOffset.y}}));
    } else {
      c->position("HeadParent", a, hold(p.headOffset[a]));
    }
    float tilt = p.headTilt[a] + (a == 2 ? tiltExtra : 0);
    if (a == 2 && tiltExtra != 0)
      c->euler("HeadParent", a, AnimationCurve({{0, p.headTilt[a]}, {length * 0.3f, tilt}, {length * 0.7f, -tilt * 0.6f}, {length, p.headTilt[a]}}));
    else
      c->euler("HeadParent", a, hold(p.headTilt[a]));
  }
  return c;
}

ControllerPtr buildCharacterController(const CharacterDef& d) {
  auto ctl = std::make_shared<AnimatorController>();
  ctl->name = d.key + "_anim";
  for (const char* p : kFaceParameters) ctl->addFloat(p);
  ctl->addFloat("Move");
  for (const char* t : {"React", "Reset", "selfie", "Pose", "PoseIdle", "Lamp", "Shower", "StopShower",
                        "ShampooOver", "Shampoo"})
    ctl->addTrigger(t);

  const auto& poses = bodyPoses();
  AnimatorLayer& base = ctl->addLayer("Base");
  base.entryState = "tobrik_idle";
  auto idleTree = std::make_shared<BlendTree>();
  idleTree->type = BlendTree::Simple1D;
  idleTree->parameter = "Move";
  idleTree->add(Motion(poseClip("idle", poses[0], 3.0f, true, 0.025f)), 0.f);
  idleTree->add(Motion(poseClip("idle_sway", poses[0], 2.0f, true, 0.05f, 4.f)), 1.f);
  base.addState("tobrik_idle", Motion(idleTree));
  struct Reaction { const char* state; const char* trigger; float len; float bob; float tilt; bool loop; };
  const Reaction reactions[] = {
      {"React", "React", 0.6f, 0.08f, 0, false},        {"Reset", "Reset", 0.8f, 0.0f, 9.f, false},
      {"Lamp", "Lamp", 0.8f, -0.05f, 0, false},         {"Shower", "Shower", 1.2f, -0.04f, 0, true},
      {"StopShower", "StopShower", 0.5f, 0.04f, 0, false}, {"ShampooOver", "ShampooOver", 1.0f, 0.14f, 6.f, false},
      {"Shampoo", "Shampoo", 0.7f, -0.06f, 3.f, false},  {"Selfie", "selfie", 1.0f, 0.03f, 0, true},
  };
  for (auto& r : reactions) {
    BodyPose p = poses[0];
    if (std::string(r.state) == "Selfie") p = poses[1];
    AnimatorState& s = base.addState(r.state, Motion(poseClip(r.state, p, r.len, r.loop, r.bob, r.tilt)));
    if (!r.loop) {
      AnimatorTransition& back = s.addTransition("tobrik_idle");
      back.hasExitTime = true;
      back.exitTime = 1;
      back.duration = 0.15f;
    }
    AnimatorTransition& in = base.addAnyStateTransition(r.state).when(r.trigger);
    in.duration = 0.1f;
    in.canTransitionToSelf = true;
  }
  // "Pose" walks through the body poses and back to the idle one
  std::vector<std::string> names = {"tobrik_idle"};
  for (size_t i = 1; i < poses.size(); ++i) {
    std::string n = "Pose_" + poses[i].name;
    base.addState(n, Motion(poseClip(n, poses[i], 2.5f, true, 0.02f)));
    names.push_back(n);
  }
  for (size_t i = 0; i < names.size(); ++i) {
    AnimatorState& s = base.states[size_t(base.stateIndex(names[i]))];
    s.addTransition(names[(i + 1) % names.size()]).when("Pose").duration = 0.25f;
  }
  base.addAnyStateTransition("tobrik_idle").when("PoseIdle").duration = 0.2f;

  // one layer per face parameter: a 1D blend between the shape at the lower limit,
  // the rest face at 0 and the shape at the upper limit
  static const int ctlOf[10] = {1, 1, 2, 2, 3, 3, 4, 4, 0, 0};  // index into kControllerNames
  for (int i = 0; i < 10; ++i) {
    std::string p = kFaceParameters[size_t(i)];
    const AxisLimits& L = d.limits[size_t(ctlOf[i])];
    float lo = (i % 2 == 0) ? L.minX : L.minY, hi = (i % 2 == 0) ? L.maxX : L.maxY;
    std::string path = i >= 8 ? "HeadParent/Head/Eyebrows" : "HeadParent/Head/Mouth";
    auto shapeClip = [&](float pos, float neg, const std::string& n) {
      auto c = std::make_shared<AnimationClip>(n, true);
      c->blendShape(path, blendShapePos(p), AnimationCurve::linear(0, pos, 1, pos));
      c->blendShape(path, blendShapeNeg(p), AnimationCurve::linear(0, neg, 1, neg));
      return c;
    };
    auto tree = std::make_shared<BlendTree>();
    tree->type = BlendTree::Simple1D;
    tree->parameter = p;
    if (lo < 0) tree->add(Motion(shapeClip(0, 100, p + "_min")), lo);
    tree->add(Motion(shapeClip(0, 0, p + "_rest")), 0.f);
    if (hi > 0) tree->add(Motion(shapeClip(100, 0, p + "_max")), hi);
    AnimatorLayer& layer = ctl->addLayer(p);
    layer.addState(p, Motion(tree));
  }
  return ctl;
}

// The roller blind: rolled up at rest; "use" drops it and rolls it up again.
ControllerPtr buildBlindController() {
  auto ctl = std::make_shared<AnimatorController>();
  ctl->name = "storeBg";
  ctl->addTrigger("use");
  AnimatorLayer& l = ctl->addLayer("Base");
  auto up = std::make_shared<AnimationClip>("Up", true);
  up->scale("", 1, AnimationCurve::linear(0, 0.04f, 1, 0.04f));
  auto drop = std::make_shared<AnimationClip>("Drop", false);
  drop->scale("", 1, AnimationCurve({{0, 0.04f}, {0.45f, 1.f}, {0.75f, 1.f}, {1.2f, 0.04f}}));
  l.addState("Up", Motion(up));
  AnimatorState& d = l.addState("Drop", Motion(drop));
  AnimatorTransition& back = d.addTransition("Up");
  back.hasExitTime = true;
  l.addAnyStateTransition("Drop").when("use");
  return ctl;
}

// ---------------------------------------------------------------- pieces of the head

struct Builder {
  World& w;
  const CharacterDef& d;
  HeadShape head;
  CharacterRig* rig = nullptr;
  MaterialPtr handleMat;
  MeshPtr handleMesh;

  Builder(World& world, const CharacterDef& def) : w(world), d(def), head(def) {}

  GameObject* controllerObj(GameObject* rigRoot, int index, const Vec3& restPos, float radius,
                            ControllerKind kind) {
    const std::string name = kControllerNames[size_t(index)];
    GameObject* root = child(w, rigRoot, name + "_Rest", restPos);
    GameObject* c = child(w, root, name);
    c->setLayer(kLayerHandles);
    auto* mr = meshOn(c, handleMesh, handleMat);
    mr->setEnabled(false);  // drawn only while the handles are shown
    c->transform().setLocalScale(Vec3(radius / 0.5f));
    auto* sc = c->addComponent<SphereCollider>();
    sc->radius = 0.5f;
    ControllerLimits cl;
    cl.name = name;
    cl.kind = kind;
    cl.limits = d.limits[size_t(index)];
    cl.controller = c;
    rig->controllers.push_back(cl);
    return c;
  }
  ControllerLimits& last() { return rig->controllers.back(); }
};

Vec3 pupilFront(float r) { return Vec3(0, 0, -r); }

}  // namespace

std::string resourceFolderOf(World& w) {
  if (w.platform()) {
    std::string f = w.platform()->resourceFolder();
    if (!f.empty()) return f;
  }
  return std::string(MW_SOURCE_DIR) + "/assets";
}

void addCharacterSceneStep(CharacterSceneStep step) { steps().push_back(std::move(step)); }
const std::string& lastCharacterSceneError() { return lastError(); }

bool buildCharacterSceneFromFile(World& w, const std::string& key, std::string& error) {
  auto def = loadCharacter(characterPath(resourceFolderOf(w), key), error);
  if (def && characterIndex(key) >= 0 && def->key != kCharacterKeys[size_t(characterIndex(key))]) {
    error = def->file + ": field \"key\": value \"" + def->key + "\" does not match the scene " + key;
    def.reset();
  }
  if (!def) {
    lastError() = error;
    Log::write(error);
    return false;
  }
  lastError().clear();
  buildCharacterScene(w, *def);
  return true;
}

void buildCharacterScene(World& w, const CharacterDef& d) {
  Builder b(w, d);
  const float eyeR = d.eyeSize;

  // ---- camera and its view points
  GameObject* camObj = w.createObject("Main Camera");
  camObj->setTag("MainCamera");
  const Vec3 endPoint(0, 0.1f, -4.75f);
  camObj->transform().setLocalPosition(endPoint);
  auto* cam = camObj->addComponent<Camera>();
  cam->fieldOfView = 60;
  cam->clearFlags = CameraClearFlags::SolidColor;
  cam->backgroundColor = Color(0.95f, 0.85f, 0.9f, 1);
  cam->cullingMask = ~(1u << kLayerUI);
  cam->nearClipPlane = 0.3f;
  cam->farClipPlane = 60.f;
  GameObject* views = w.createObject("CameraViews");
  child(w, views, "end_point", endPoint);
  child(w, views, "start_point", Vec3(0, -0.9f, -8.6f));
  child(w, views, "Close_View", Vec3(0, 0.15f, -3.6f));
  child(w, views, "Mid_View", Vec3(0, -0.45f, -6.6f));
  child(w, views, "Selfie_View", Vec3(0.9f, -0.6f, -7.2f));

  // ---- the rig table lives on the head; make the character first
  GameObject* character = w.createObject("Character");
  auto* anim = character->addComponent<Animator>();
  anim->controller = buildCharacterController(d);

  GameObject* body = child(w, character, "Body", Vec3(0, -d.headHeight * 0.86f, 0.25f));
  meshOn(body, share(buildTorso(d)), mat(ShaderKind::Toon, Color(1), "Body"));
  MeshPtr upper = share(buildUpperArm(d)), fore = share(buildForearm(d));
  MaterialPtr bodyMat = mat(ShaderKind::Toon, Color(1), "Arms");
  for (int side = 0; side < 2; ++side) {
    const char* s = side == 0 ? "L" : "R";
    float sx = side == 0 ? 1.f : -1.f;
    GameObject* sh = child(w, body, std::string(s) + "_Shoulder", Vec3(sx * d.bodyWidth * 0.98f, -0.55f, 0.05f));
    meshOn(child(w, sh, std::string(s) + "_UpperArm"), upper, bodyMat);
    GameObject* el = child(w, sh, std::string(s) + "_Elbow", Vec3(0, -0.68f, 0));
    meshOn(child(w, el, std::string(s) + "_Forearm"), fore, bodyMat);
  }

  GameObject* headParent = child(w, character, "HeadParent");
  GameObject* headRoot = child(w, headParent, "Head");
  b.rig = headRoot->addComponent<CharacterRig>();
  CharacterRig& rig = *b.rig;
  rig.characterKey = d.key;
  rig.CharacterID = d.id;
  rig.eyeTargetLimits = d.eyeTarget;
  rig.top_Y = d.topY;
  rig.bot_Y = d.botY;
  rig.character = character;
  rig.headParent = headParent;

  // ---- skull: the paintable surface
  rig.highPoly = share(buildHeadMesh(b.head, kHighPolyCols, kHighPolyRows, d.key + "_HighPoly"));
  rig.lowPoly = share(buildHeadMesh(b.head, kLowPolyCols, kLowPolyRows, d.key + "_LowPoly"));
  GameObject* headMesh = child(w, headRoot, "HeadMesh");
  headMesh->setLayer(kLayerPaint);
  auto* skin = headMesh->addComponent<SkinnedMeshRenderer>();
  skin->sharedMesh = rig.highPoly;
  auto skinTex = Texture::fromImage(buildSkinImage(d, b.head, 512));
  skinTex->name = d.key + "_Skin";
  rig.paintMaterial = mat(ShaderKind::Toon, Color(1), "Paint");
  rig.paintMaterial->setMainTexture(skinTex);
  rig.paintMaterial->setInt("_isEraser", 0);
  skin->materials.push_back(rig.paintMaterial);
  headMesh->addComponent<MeshCollider>()->sharedMesh = rig.highPoly;
  rig.headMesh = headMesh;

  // ---- hair and its eleven materials
  for (int i = 0; i < kHairColourCount; ++i) {
    std::string n = kHairColourNames[size_t(i)];
    static const char* matNames[] = {"BlondMat", "BrownMat", "BlueMat", "BlackMat", "BleachedMat", "GingerMat",
                                     "PinkMat", "PurpleMat", "RainbowMat", "SilverMat", "RedBlackMat"};
    auto m = mat(ShaderKind::Toon, hairColour(n), matNames[i]);
    if (n == "rainbow" || n == "redBlack") {
      m->setMainTexture(artTexture("hair/" + n, [&] { return buildHairImage(n, 128); }));
    }
    rig.hairMaterials.push_back(m);
    Color bottle = n == "rainbow" ? Color(0.95f, 0.4f, 0.7f, 1) : n == "redBlack" ? Color(0.8f, 0.1f, 0.15f, 1) : hairColour(n);
    rig.bottleColours.push_back(bottle);
  }
  GameObject* hair = child(w, headRoot, "Hair");
  hair->setLayer(kLayerHair);
  meshOn(hair, share(buildHair(d, b.head)), rig.hairMaterials[size_t(hairColourIndex(d.hairColour))]);
  rig.hair = hair;
  GameObject* zones = child(w, headRoot, "HairZones");
  struct Zone { const char* name; float az, el; Vec2 size; };
  const Zone zoneList[] = {{"HairZone_Top", 0, 80, {1.3f, 1.1f}},   {"HairZone_Front", 0, 48, {1.2f, 0.5f}},
                           {"HairZone_Left", 70, 35, {0.9f, 0.7f}}, {"HairZone_Right", -70, 35, {0.9f, 0.7f}},
                           {"HairZone_Back", 180, 35, {1.3f, 0.8f}}};
  for (auto& z : zoneList) {
    float az = glm::radians(z.az), el = glm::radians(z.el);
    Vec3 dir(std::sin(az) * std::cos(el), std::sin(el), -std::cos(az) * std::cos(el));
    Vec3 p = b.head.point(dir) * 1.08f;
    GameObject* zo = child(w, zones, z.name, p);
    zo->transform().setLocalRotation(lookRotation(-dir, std::fabs(dir.y) > 0.9f ? Vec3(0, 0, 1) : Vec3(0, 1, 0)));
    zo->transform().setLocalScale(Vec3(z.size, 1));
    rig.hairZones.push_back(zo);
  }

  // ---- mouth and eyebrows: blend shapes driven by the ten parameters
  GameObject* mouth = child(w, headRoot, "Mouth");
  auto* mouthR = mouth->addComponent<SkinnedMeshRenderer>();
  mouthR->sharedMesh = share(buildMouth(d, b.head));
  mouthR->materials.push_back(mat(ShaderKind::Toon, Color(1), "Mouth"));
  GameObject* brows = child(w, headRoot, "Eyebrows");
  auto* browR = brows->addComponent<SkinnedMeshRenderer>();
  browR->sharedMesh = share(buildEyebrows(d, b.head));
  browR->materials.push_back(mat(ShaderKind::Toon, Color(1), "Eyebrows"));
  Vec3 mouthN;
  Vec3 mouthP = b.head.front(0, d.mouthHeight, &mouthN);
  GameObject* mouthCol = child(w, headRoot, "MouthCollider", mouthP + mouthN * 0.03f);
  mouthCol->setLayer(kLayerMouth);
  mouthCol->transform().setLocalRotation(lookRotation(-mouthN));
  mouthCol->addComponent<BoxCollider>()->size = Vec3(d.mouthWidth * 1.35f, 0.34f, 0.12f);
  rig.mouthCollider = mouthCol;

  // ---- face rig: controllers at their rest points (local 0, 0, 0 is the rest face)
  b.handleMesh = share(buildSphere(0.5f, 16, 12, "Handle"));
  b.handleMat = mat(ShaderKind::Unlit, Color(1.0f, 0.85f, 0.2f, 1), "Handle");
  GameObject* faceRig = child(w, headRoot, "FaceRig");

  // eyebrows (one controller for both), mouth shapes (moved by their handles)
  Vec3 n;
  Vec3 browP = b.head.front(0, d.eyeHeight + d.eyeSize + d.browLift + 0.02f, &n);
  GameObject* browC = b.controllerObj(faceRig, 0, browP + n * 0.12f, 0.09f, ControllerKind::Constraint);
  (void)browC;
  b.last().MouthMode = 5;
  b.last().SoundID = 3;
  struct Shape { int index; const char* handle; Vec2 at; int mode; };
  const float hw = d.mouthWidth * 0.5f;
  const Shape shapes[] = {{1, "MouthHandle", {0, 0}, 1},
                          {2, "SmileHandle", {hw + 0.06f, 0.02f}, 2},
                          {3, "GrinHandle", {-(hw + 0.06f), 0.02f}, 3},
                          {4, "ZigzagHandle", {0, -0.2f}, 4}};
  for (auto& s : shapes) {
    GameObject* c = b.controllerObj(faceRig, s.index, mouthP + mouthN * 0.1f, 0.06f, ControllerKind::Constraint);
    c->setTag("NoDrag");  // reached through its handle
    ControllerLimits& cl = b.last();
    cl.MouthMode = s.mode;
    cl.SoundID = s.index == 1 ? 4 : -1;
    Vec3 hn;
    Vec3 hp = b.head.front(s.at.x, d.mouthHeight + s.at.y, &hn);
    GameObject* parent = child(w, faceRig, std::string(s.handle) + "Parent", hp + hn * 0.14f);
    parent->setLayer(kLayerHandles);
    GameObject* h = child(w, parent, s.handle);
    h->setLayer(kLayerHandles);
    meshOn(h, b.handleMesh, b.handleMat)->setEnabled(false);
    h->transform().setLocalScale(Vec3(0.16f / 0.5f));
    h->addComponent<SphereCollider>()->radius = 0.5f;
    cl.handle = h;
    cl.handleParent = parent;
  }

  // nose: the bone follows the controller's world position
  Vec3 noseN;
  Vec3 noseP = b.head.front(0, d.noseHeight, &noseN);
  GameObject* noseBone = child(w, headRoot, "Nose_Bone", noseP);
  noseBone->transform().setLocalRotation(lookRotation(-noseN));
  meshOn(child(w, noseBone, "Nose"), share(buildNose(d)), mat(ShaderKind::Toon, Color(1), "Nose"));
  {
    GameObject* c = b.controllerObj(faceRig, 5, noseP, std::max(d.noseSize, d.noseLength) * 1.1f, ControllerKind::Bone);
    c->getComponent<SphereCollider>()->center = Vec3(0, 0, -0.45f);
    ControllerLimits& cl = b.last();
    cl.bone = noseBone;
    cl.isNose = true;
    cl.SoundID = 1;
    cl.ControllerID = 6;
  }

  // eyes: each under its eye controller, which moves the whole eye over the face
  MeshPtr eyeball = share(buildEyeball(eyeR));
  MeshPtr irisMesh = share(buildIris(eyeR, d.pupilSize, d.iris));
  MeshPtr topLid = share(buildEyelid(eyeR, true, d.skin)), botLid = share(buildEyelid(eyeR, false, d.skin));
  MaterialPtr eyeMat = mat(ShaderKind::Toon, Color(1), "Eye"), lidMat = mat(ShaderKind::Toon, Color(1), "Eyelid");
  GameObject* eyeTarget = child(w, headParent, "EyeTarget", Vec3(0, d.eyeHeight, -3.2f));
  rig.eyeTarget = eyeTarget;
  int idCounter = 7;
  for (int side = 0; side < 2; ++side) {
    bool left = side == 0;  // the character's left is the screen's right (+x)
    float sx = left ? 1.f : -1.f;
    std::string L = left ? "L" : "R";
    Vec3 en;
    Vec3 es = b.head.front(sx * d.eyeSpacing, d.eyeHeight, &en);
    Vec3 eyeC = es - en * (0.42f * eyeR);
    int topIdx = left ? 6 : 9, botIdx = left ? 7 : 10, eyeIdx = left ? 8 : 11;
    GameObject* eyeCtl = b.controllerObj(faceRig, eyeIdx, eyeC, eyeR * 1.02f, ControllerKind::Eye);
    GameObject* eyeGroup = child(w, eyeCtl, L + "_Eye");
    eyeGroup->setLayer(kLayerDefault);
    eyeGroup->transform().setLocalScale(Vec3(1.f / (eyeR * 1.02f / 0.5f)));  // undo the handle's scale
    GameObject* ball = child(w, eyeGroup, left ? "Left_Eye_Collider" : "Right_Eye_Collider");
    ball->setLayer(kLayerEye);
    meshOn(ball, eyeball, eyeMat);
    ball->addComponent<SphereCollider>()->radius = eyeR;
    GameObject* pivot = child(w, eyeGroup, L + "_EyePivot");
    pivot->addComponent<EyeLookAt>()->target = eyeTarget;
    GameObject* pupil = child(w, pivot, L + "_Pupil", pupilFront(eyeR));
    pupil->setTag("pupil");
    pupil->setLayer(kLayerPupil);
    meshOn(pupil, irisMesh, eyeMat);
    pupil->addComponent<SphereCollider>()->radius = eyeR * d.pupilSize;
    (left ? rig.leftPupil : rig.rightPupil) = pupil;
    (left ? rig.leftEyeball : rig.rightEyeball) = ball;
    // eyelids: a pivot turned half round so the bone's turn closes the lid as the
    // controller goes toward the other lid
    for (int k = 0; k < 2; ++k) {
      bool top = k == 0;
      std::string nm = std::string("EyeLid_") + L + (top ? "_top" : "_bot");
      GameObject* lp = child(w, eyeGroup, nm + "_Pivot", Vec3(0), Vec3(0, 180, 0));
      GameObject* bone = child(w, lp, nm + "_Bone");
      meshOn(child(w, bone, nm, Vec3(0), Vec3(0, 180, 0)), top ? topLid : botLid, lidMat);
      float edge = glm::radians(top ? kTopLidEdgeDeg : kBotLidEdgeDeg);
      Vec3 edgeP = eyeC + Vec3(0, std::sin(edge), -std::cos(edge)) * (eyeR * 1.18f);
      b.controllerObj(faceRig, top ? topIdx : botIdx, edgeP, 0.07f, ControllerKind::Bone);
      ControllerLimits& cl = b.last();
      cl.bone = bone;
      cl.rotation = true;
      cl.EyeLid = true;
      cl.SoundID = 2;
      cl.ControllerID = idCounter++;
    }
    ControllerLimits* eyeCl = nullptr;
    for (auto& c : rig.controllers)
      if (c.name == kControllerNames[size_t(eyeIdx)]) eyeCl = &c;
    (void)eyeCl;
  }

  // ears: the bone turns toward its controller, which sits on the ear
  for (int side = 0; side < 2; ++side) {
    bool left = side == 0;
    float sx = left ? 1.f : -1.f;
    std::string L = left ? "L" : "R";
    Vec3 dir = glm::normalize(Vec3(sx, d.earHeight / d.headHeight, 0.08f));
    Vec3 base = b.head.point(dir) * 0.97f;
    // the left ear's pivot is turned half round so both ears lift as their controller rises
    GameObject* pivot = child(w, headRoot, L + "_Ear_Pivot", base, left ? Vec3(0, 180, 0) : Vec3(0));
    GameObject* bone = child(w, pivot, L + "_Ear_Bone");
    GameObject* earObj = child(w, bone, L + "_Ear", Vec3(0), left ? Vec3(0, 180, 0) : Vec3(0));
    meshOn(earObj, share(buildEar(d, left)), mat(ShaderKind::Toon, Color(1), "Ear"));
    // The ear is part of the face: a press on it is no swipe, so its controller can be
    // picked up like the nose (the carousel only starts swipes off the face).
    earObj->setLayer(kLayerPaint);
    earObj->addComponent<SphereCollider>()->radius = d.earSize * 0.6f;
    GameObject* c = b.controllerObj(faceRig, left ? 12 : 13, base + Vec3(sx * 0.12f, 0, 0), d.earSize * 0.55f,
                                    ControllerKind::Bone);
    ControllerLimits& cl = b.last();
    cl.bone = bone;
    cl.offsetObj = c;
    cl.rotation = true;
    cl.LeftEar = left;
    cl.RightEar = !left;
    cl.SoundID = 0;
    cl.ControllerID = left ? 11 : 12;
    // the ear itself follows through: a bigger flap and a turn on top of the bone's tilt
    auto* flap = earObj->addComponent<EarFlap>();
    flap->controller = c;
    flap->left = left;
    flap->minX = cl.limits.minX;
    flap->maxX = cl.limits.maxX;
    flap->minY = cl.limits.minY;
    flap->maxY = cl.limits.maxY;
    flap->restRotation = earObj->transform().localRotation();
    // an ear that already points up (or hangs down) has less room that way before it
    // hides in the hair or lies on the cheek
    switch (d.earStyle) {
      case EarStyle::Pointy: flap->flapUpDeg = 10.f; flap->flapDownDeg = 30.f; break;
      case EarStyle::Floppy: flap->flapUpDeg = 30.f; flap->flapDownDeg = 12.f; break;
      case EarStyle::Round: flap->flapUpDeg = 20.f; flap->flapDownDeg = 28.f; break;
    }
  }
  // keep the table in face-snapshot order
  std::vector<ControllerLimits> ordered;
  for (const char* nm : kControllerNames)
    for (auto& c : rig.controllers)
      if (c.name == nm) ordered.push_back(c);
  rig.controllers = std::move(ordered);

  // ---- the workshop backdrop: four areas side by side, moved along x
  // big enough to fill the view from the farthest view point (the pose workshop)
  const float areaW = 9.5f, areaH = 16.5f, backZ = 4.5f;
  GameObject* back = w.createObject("Background3D");
  back->transform().setLocalPosition(Vec3(0, -0.4f, backZ));
  rig.background3D = back;
  MeshPtr areaQuad = share(buildQuad(areaW, areaH, "BackdropArea"));
  static const char* areaNames[] = {"Area_Makeup", "Area_Grimace", "Area_Hair", "Area_Pose"};
  for (int i = 0; i < 4; ++i) {
    GameObject* a = child(w, back, areaNames[i], Vec3(float(i) * areaW, 0, 0));
    auto t = artTexture(std::string("backdrop/") + areaNames[i], [&] { return drawBackdrop(i, 360, 626); });
    auto m = mat(ShaderKind::Unlit, Color(1), areaNames[i]);
    m->setMainTexture(t);
    meshOn(a, areaQuad, m);
    rig.workshopDestinations.push_back(-float(i) * areaW);
  }
  GameObject* poseArea = back->transform().child(3)->gameObject();
  for (int i = 0; i < kBackgroundCount; ++i) {
    rig.backgrounds.push_back(
        artTexture("background/" + std::to_string(i), [&] { return drawBackground(i, 432, 768); }));
  }
  GameObject* sprite = child(w, poseArea, "BackgroundSprite", Vec3(0, 0.4f, -0.05f));
  rig.backdropPictureMaterial = mat(ShaderKind::Unlit, Color(1), "M_3dSprite");
  rig.backdropPictureMaterial->setMainTexture(rig.backgrounds[0]);
  meshOn(sprite, share(buildQuad(areaW * 0.92f, areaH * 0.8f, "BackgroundPicture")), rig.backdropPictureMaterial);
  rig.backgroundSprite = sprite;
  GameObject* store = child(w, poseArea, "storeBg", Vec3(0, areaH * 0.5f, -0.1f));
  auto blindTex = artTexture("blind", [] { return drawBlind(256, 460); });
  auto blindMat = mat(ShaderKind::Unlit, Color(1), "Blind");
  blindMat->setMainTexture(blindTex);
  meshOn(child(w, store, "storeBgQuad", Vec3(0, -areaH * 0.5f, 0)), share(buildQuad(areaW, areaH, "Blind")), blindMat);
  store->transform().setLocalScale(Vec3(1, 0.04f, 1));
  store->addComponent<Animator>()->controller = buildBlindController();
  rig.storeBg = store;

  // ---- lamp overlay, shower and hair props
  GameObject* light = w.createObject("LightOverlay");
  light->transform().setLocalPosition(Vec3(0, 0, -1.8f));
  rig.lightMaterial = mat(ShaderKind::UnlitTransparent, Color(1), "LightMaterial");
  rig.lightMaterial->setColor("_TintColor", Color(1.f, 0.95f, 0.7f, 0.f));
  rig.lightMaterial->setColor("_Color", Color(1.f, 0.95f, 0.7f, 0.f));
  meshOn(light, share(buildQuad(4.f, 7.f, "Light")), rig.lightMaterial);
  rig.lightOverlay = light;

  auto sparkTex = artTexture("sparkle", [] { return drawSparkle(64); });
  auto fxMat = [&](const Color& c, const std::string& n) {
    auto m = mat(ShaderKind::UnlitTransparent, c, n);
    m->setMainTexture(sparkTex);
    m->setColor("_TintColor", c);
    return m;
  };
  auto particles = [&](const std::string& name, GameObject* parent, const Vec3& pos, const Color& c) {
    GameObject* g = parent ? child(w, parent, name, pos) : w.createObject(name);
    if (!parent) g->transform().setLocalPosition(pos);
    auto* ps = g->addComponent<ParticleSystem>();
    ps->playOnAwake = false;
    ps->material = fxMat(c, name);
    ps->startColor = c;
    return ps;
  };
  GameObject* shower = w.createObject("Shower");
  shower->transform().setLocalPosition(Vec3(1.45f, 0.9f, -0.4f));
  ParticleSystem* water = particles("ShowerFx", shower, Vec3(0), Color(0.7f, 0.88f, 1.f, 0.9f));
  water->transform().setLocalRotation(lookRotation(Vec3(-1, -0.5f, 0)));
  water->emissionRate = 60;
  water->startSpeed = 3;
  water->startSize = 0.08f;
  water->coneAngle = 12;
  ParticleSystem* stars = particles("StarCleaning", headParent, Vec3(0, 1.2f, -0.6f), Color(1, 0.95f, 0.5f, 1));
  stars->looping = false;
  stars->burstCount = 30;
  stars->startSpeed = 1.5f;
  stars->startSize = 0.18f;
  stars->coneAngle = 70;
  ParticleSystem* spray = particles("BottleFx", nullptr, Vec3(0, -1.4f, -1.2f), Color(1, 1, 1, 0.9f));
  spray->transform().setLocalRotation(lookRotation(Vec3(0, 1, 0.3f)));
  spray->looping = false;
  spray->burstCount = 40;

  GameObject* washSphere = child(w, headParent, "WashSphere", Vec3(0, 0, -1.3f));
  auto* wsc = washSphere->addComponent<SphereCollider>();
  wsc->radius = 0.28f;
  wsc->setEnabled(false);  // on only while a finger rubs the hair
  auto* wrb = washSphere->addComponent<Rigidbody>();
  wrb->isKinematic = true;
  wrb->useGravity = false;
  rig.washSphere = washSphere;
  rig.washSphereContainer = w.createObject("WashSpheres");
  rig.washSphereSpawn = child(w, shower, "WashSphereSpawn", Vec3(-0.2f, -0.1f, 0));

  // templates: kept inactive, cloned at run time
  GameObject* templates = w.createObject("Templates");
  templates->setActive(false);
  GameObject* wsT = child(w, templates, "Prefab_WashSphere");
  wsT->addComponent<SphereCollider>()->radius = 0.18f;
  wsT->addComponent<Rigidbody>()->drag = 1.5f;
  rig.washSphereTemplate = wsT;
  GameObject* bubble = child(w, templates, "Bubble");
  auto bubbleMat = mat(ShaderKind::UnlitTransparent, Color(1), "Bubble");
  bubbleMat->setMainTexture(artTexture("bubble", [] { return drawBubble(64); }));
  bubbleMat->setColor("_TintColor", Color(0.85f, 0.95f, 1.f, 0.9f));
  meshOn(bubble, share(buildSphere(0.13f, 12, 8, "Bubble")), bubbleMat);
  auto* bsc = bubble->addComponent<SphereCollider>();
  bsc->radius = 0.13f;
  bsc->isTrigger = true;
  rig.bubbleTemplate = bubble;

  // ---- the interface
  buildCharacterUi(w, d, rig);

  for (auto& s : steps()) s(w, rig);
}

}  // namespace mw
