// The face rig on a small fixture scene: a hub, a drag system and a handful of
// controllers, driven frame by frame with scripted touches and keys.
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "game/core/GameManagerScript.h"
#include "game/face/Bone_controller.h"
#include "game/face/ConstraintController.h"
#include "game/face/ConstraintHandler.h"
#include "game/face/DragSystem.h"
#include "game/navigation/MenusAnimationsManager.h"
#include "tests/support/phone_engine.h"

namespace mw {
namespace {

// Layer index given to the objects made by controller(). The drag system takes a bit mask instead,
// so buildHub() shifts it: 1u << 8 is 256. Passing the bare index as a mask would select layer 3.
constexpr int kHandles = 8;

// Scene builder shared by the tests. The pointers stay null until buildHub() has run, and
// controller() hangs its objects under head, so buildHub() has to come first. Frames are stepped
// at 60 per second, which is how the tests turn frame counts into seconds.
struct Rig : PhoneEngine {
  GameManagerScript* hub = nullptr;
  DragSystem* drag = nullptr;
  Camera* cam = nullptr;
  GameObject* head = nullptr;

  // The camera looks along +z at the head standing at z = 5.
  void buildHub() {
    GameObject* c = w->createObject("Main Camera");
    c->setTag("MainCamera");
    cam = c->addComponent<Camera>();
    cam->fieldOfView = 40;
    hub = c->addComponent<GameManagerScript>();
    drag = c->addComponent<DragSystem>();
    drag->HandlesLayer = 1u << kHandles;
    // The camera object stays at the origin, so a controller's depth from the camera is about 5,
    // and world x and y offsets on the head are the ones passed to controller().
    head = w->createObject("Head");
    head->transform().setLocalPosition(Vec3(0, 0, 5));
  }

  // Builds a draggable object whose local position is its offset from rest. Since its own parent
  // stands at pos, tests can write a pull such as (0.2, 0, 0) straight into the local position,
  // wherever the controller sits on the head.
  GameObject* controller(const std::string& name, Vec3 pos, float radius = 0.15f) {
    GameObject* g = w->createObject(name, head);
    g->setLayer(kHandles);
    g->transform().setLocalPosition(Vec3(0));
    auto* sc = g->addComponent<SphereCollider>();
    sc->radius = radius;
    g->addComponent<MeshRenderer>();
    // controllers rest at their parent's origin: give each its own parent at `pos`
    GameObject* p = w->createObject(name + "Parent", head);
    p->transform().setLocalPosition(pos);
    // The false keeps the local position of zero instead of the world position, so the object
    // jumps to pos. Keeping the world position would leave it at the head's origin with a local
    // offset of -pos, which would read as a pull.
    g->transform().setParent(&p->transform(), false);
    return g;
  }

  // Gives the pixel a scripted touch must use to land on the object. The depth in s.z is dropped
  // because touches are two-dimensional. The value is a snapshot and has to be taken again once
  // the object has moved.
  Vec2 screenOf(GameObject* g) {
    Vec3 s = cam->worldToScreenPoint(g->transform().position());
    return Vec2(s.x, s.y);
  }
};

// Adds a bone controller with the same limit on both sides of every axis. The returned pointer
// lets a test set the bone, the ear or the lid flags before the first frame runs.
Bone_controller* addBone(Rig& r, GameObject* g, float lim, bool nose = false) {
  auto* b = g->addComponent<Bone_controller>();
  b->minX = b->minY = b->minZ = -lim;
  b->maxX = b->maxY = b->maxZ = lim;
  b->isNose = nose;
  b->SoundID = nose ? 1 : 3;
  return b;
}

// After one frame the mouth handle parent can still be found by name and the other three cannot.
// The second half shows that SetCanModify clears ShowHandles whichever value it is given.
TEST(FaceRig, HubSwitchesAndHandleParents) {
  Rig r;
  r.buildHub();
  for (const char* n : {"MouthHandleParent", "SmileHandleParent", "GrinHandleParent", "ZigzagHandleParent"})
    r.w->createObject(n, r.head);
  r.frame();
  EXPECT_TRUE(r.w->find("MouthHandleParent"));
  EXPECT_FALSE(r.w->find("SmileHandleParent"));
  EXPECT_FALSE(r.w->find("GrinHandleParent"));
  EXPECT_FALSE(r.w->find("ZigzagHandleParent"));

  r.hub->ShowHandles = true;
  r.hub->SetCanModify(true);
  EXPECT_TRUE(r.hub->canModify);
  EXPECT_FALSE(r.hub->ShowHandles);
  // Raised again because the call above has just cleared it; otherwise the check after
  // SetCanModify(false) would hold without that call doing anything.
  r.hub->ShowHandles = true;
  r.hub->SetCanModify(false);
  EXPECT_FALSE(r.hub->ShowHandles);
  // Two inversions cancel out, so the switch ends at the false it started from.
  r.hub->InverShowHandles();
  r.hub->InverShowHandles();
  EXPECT_FALSE(r.hub->ShowHandles);
}

// Release limits: where a controller let go at a point comes to rest.
TEST(FaceRig, SpringBackTargets) {
  // With limits of 0.1 on each side, the nose may be dragged to 0.2 in x (max minus min) and in y
  // (twice the max), so both nose release points lie inside the drag range. Letting go narrows 0.1
  // by a fifth, 0.02, giving the rest at 0.08. An ordinary controller narrows x the same way but
  // keeps y at 0.1.
  struct Case {
    const char* what;
    bool nose;
    Vec3 releasedAt;
    Vec3 restsAt;
  } cases[] = {
      {"nose y narrowed", true, Vec3(0, 0.2f, 0), Vec3(0, 0.08f, 0)},
      {"nose x doubled, then narrowed", true, Vec3(0.2f, 0, 0), Vec3(0.08f, 0, 0)},
      {"ordinary x narrowed", false, Vec3(0.1f, 0, 0), Vec3(0.08f, 0, 0)},
      {"ordinary y kept", false, Vec3(0, 0.1f, 0), Vec3(0, 0.1f, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Rig r;
    r.buildHub();
    GameObject* g = r.controller("NoseController", Vec3(0));
    Bone_controller* b = addBone(r, g, 0.1f, c.nose);
    r.hub->canModify = true;
    r.frame({{0, TouchPhase::Began, Vec2(5, 5)}});  // a finger down elsewhere: no release yet
    g->transform().setLocalPosition(c.releasedAt);
    r.frame();
    // The finger from the earlier frame is still down, so the point is unchanged here. This
    // separates the wide drag range from the narrower limits that apply after the release.
    EXPECT_NEAR(g->transform().localPosition().x, c.releasedAt.x, 1e-6);
    EXPECT_NEAR(g->transform().localPosition().y, c.releasedAt.y, 1e-6);
    r.frame({{0, TouchPhase::Ended, Vec2(5, 5)}});
    r.frames(30);  // 0.5 s > 0.35 s
    EXPECT_NEAR(g->transform().localPosition().x, c.restsAt.x, 1e-5);
    EXPECT_NEAR(g->transform().localPosition().y, c.restsAt.y, 1e-5);
    // The flag is expected in every case, also where y is kept and the controller has nowhere to
    // spring back to.
    EXPECT_TRUE(b->isClamped);
  }
}

// Follows the spring-back frame by frame to check both its shape, which must pass below the rest
// point, and its length.
TEST(FaceRig, NoseSpringBackIsElastic) {
  Rig r;
  r.buildHub();
  GameObject* g = r.controller("NoseController", Vec3(0));
  addBone(r, g, 0.1f, true);
  r.hub->canModify = true;
  g->transform().setLocalPosition(Vec3(0, 0.2f, 0));
  r.frame();  // no finger: the release limits apply at once
  // Starts above the 0.2 the nose is released from, so the first frame already replaces it.
  float lowest = 1;
  int framesToRest = 0;
  for (int i = 0; i < 40; ++i) {
    r.frame();
    float y = g->transform().localPosition().y;
    lowest = std::min(lowest, y);
    // Keeps the last frame that is off the rest point, not the first that reaches it. An elastic
    // curve crosses 0.08 and leaves it again, so stopping at the first crossing would measure too
    // short a time.
    if (std::fabs(y - 0.08f) > 1e-5f) framesToRest = i + 1;
  }
  EXPECT_LT(lowest, 0.08f - 1e-3f) << "an elastic spring-back overshoots its rest";
  // 0.35 s is 21 frames at 60 per second, and the tolerance of two frames accepts 19 to 23.
  EXPECT_NEAR(framesToRest / 60.0f, 0.35f, 2.0f / 60.0f);
}

// Neither finger lifts, yet the controller goes from 0.1 to the release limit of 0.08. With a
// single finger held it would have stayed at 0.1.
TEST(FaceRig, TwoFingersCountAsRelease) {
  Rig r;
  r.buildHub();
  GameObject* g = r.controller("EyebrowController", Vec3(0));
  addBone(r, g, 0.1f);
  r.hub->canModify = true;
  r.frame({{0, TouchPhase::Began, Vec2(5, 5)}, {1, TouchPhase::Began, Vec2(50, 50)}});
  g->transform().setLocalPosition(Vec3(0.1f, 0, 0));
  r.frames(30);
  EXPECT_NEAR(g->transform().localPosition().x, 0.08f, 1e-5);
}

// Checks the two ways a controller drives its bone: the eyelid's height becomes a turn, the nose's
// position is copied. Limits of 1 leave these small pulls unclipped, so the bones receive the
// exact values.
TEST(FaceRig, BoneDriving) {
  Rig r;
  r.buildHub();
  GameObject* lid = r.controller("EyeLid_L_top_Controller", Vec3(0));
  Bone_controller* b = addBone(r, lid, 1.0f);
  GameObject* bone = r.w->createObject("LidBone", r.head);
  b->bone = bone;
  b->rotation = true;
  b->EyeLid = true;
  GameObject* nose = r.controller("NoseController", Vec3(0.3f, 0, 0));
  Bone_controller* nb = addBone(r, nose, 1.0f, true);
  GameObject* noseBone = r.w->createObject("NoseBone", r.head);
  nb->bone = noseBone;
  r.frame({{0, TouchPhase::Began, Vec2(5, 5)}});
  lid->transform().setLocalPosition(Vec3(0, 0.3f, 0));
  nose->transform().setLocalPosition(Vec3(0.1f, 0.2f, 0));
  r.frame();
  Vec3 e = bone->transform().localEulerAngles();
  // A height of 0.3 gives -30 degrees, a factor of -100. Euler angles read back in the range 0 to
  // 360, hence 330.
  EXPECT_NEAR(e.x, 330.0f, 1e-3);  // -30 degrees about x
  EXPECT_NEAR(e.y, 0, 1e-3);
  // Compared in world space because the bone hangs directly under the head while the nose has its
  // own parent at x = 0.3; their local positions differ even when they coincide.
  Vec3 d = noseBone->transform().position() - nose->transform().position();
  EXPECT_LT(glm::length(d), 1e-5f) << "a moving controller carries its bone";
}

// With no finger down, the controller springs from 1 to 0.9, a tenth inside its limit. The
// parameter has to match the position at the end of every frame on the way, so it must be written
// after the move; writing it before would leave it one frame behind.
TEST(FaceRig, ConstraintControllerDrivesParametersThroughSpringBack) {
  Rig r;
  r.buildHub();
  auto ctl = std::make_shared<AnimatorController>();
  ctl->addFloat("smile_x").addFloat("smile_y");
  Animator* anim = r.head->addComponent<Animator>();
  anim->controller = ctl;
  GameObject* g = r.controller("SmileController", Vec3(0));
  auto* c = g->addComponent<ConstraintController>();
  c->minX = c->minY = -1;
  c->maxX = c->maxY = 1;
  // Mode 2 drives the smile_x and smile_y parameters declared above; the grin test further down
  // uses mode 3 for its own pair.
  c->MouthMode = 2;
  c->Tobrik_anim = anim;
  r.hub->canModify = true;
  g->transform().setLocalPosition(Vec3(1, 0, 0));
  r.frame();
  std::vector<float> xs;
  for (int i = 0; i < 30; ++i) {
    r.frame();
    EXPECT_FLOAT_EQ(anim->GetFloat("smile_x"), g->transform().localPosition().x) << "frame " << i;
    xs.push_back(anim->GetFloat("smile_x"));
  }
  EXPECT_NEAR(xs.back(), 0.9f, 1e-5);
}

// Z is pressed while the face is locked and held throughout. The locked frames must leave no
// movement behind, and unlocking must turn the collider back on without a new key press.
TEST(FaceRig, CanModifyOffMeansNoCollidersKeysOrSound) {
  Rig r;
  r.buildHub();
  GameObject* g = r.controller("NoseController", Vec3(0));
  Bone_controller* b = addBone(r, g, 0.5f);
  b->ControllerID = 6;
  r.hub->canModify = false;
  r.frame({}, {{"Z", true}});
  r.frames(3);
  EXPECT_FALSE(g->getComponent<SphereCollider>()->enabled());
  EXPECT_FLOAT_EQ(g->transform().localPosition().x, 0);
  r.hub->canModify = true;
  r.frames(3);  // Z still held
  EXPECT_TRUE(g->getComponent<SphereCollider>()->enabled());
  // Three unlocked frames move it 0.03, or 0.01 a frame. Any step taken during the four locked
  // frames would add to this sum.
  EXPECT_NEAR(g->transform().localPosition().x, 0.03f, 1e-5);
}

// With a SoundID of -1, R and Y held through four frames leave both axes at exactly 0, although
// canModify is on and the limits leave room to move.
TEST(FaceRig, ConstraintWithoutSoundIgnoresTestKeys) {
  Rig r;
  r.buildHub();
  GameObject* g = r.controller("EyebrowController", Vec3(0));
  auto* c = g->addComponent<ConstraintController>();
  c->minX = c->minY = -1;
  c->maxX = c->maxY = 1;
  c->SoundID = -1;
  r.hub->canModify = true;
  r.frame({{0, TouchPhase::Began, Vec2(5, 5)}}, {{"R", true}, {"Y", true}});
  r.frames(3);
  EXPECT_FLOAT_EQ(g->transform().localPosition().x, 0);
  EXPECT_FLOAT_EQ(g->transform().localPosition().y, 0);
}

// While the face is open, a handle dragged to local (0.2, -0.1) moves its controller by
// that offset from where it stood, z forced to 0; while it is locked, nothing moves.
TEST(FaceRig, HandleMovesItsControllerByItsOffsetOnlyWhileTheFaceIsOpen) {
  for (bool open : {true, false}) {
    SCOPED_TRACE(open ? "open" : "locked");
    Rig r;
    r.buildHub();
    GameObject* ctl = r.controller("MouthController", Vec3(0));
    auto* c = ctl->addComponent<ConstraintController>();
    c->minX = c->minY = -1;
    c->maxX = c->maxY = 1;
    // Starts off its rest point on purpose: the handle's offset must be added to this place, not
    // to zero, and the z of 0.3 must disappear in both runs.
    ctl->transform().setLocalPosition(Vec3(0.05f, 0.05f, 0.3f));
    GameObject* handle = r.controller("MouthHandle", Vec3(0, -1, 0));
    handle->addComponent<ConstraintHandler>()->Controller = ctl;
    r.hub->canModify = open;
    r.frames(2);  // no finger: StartPos taken, z forced to 0 (the controller clamps z too)
    r.frame({{0, TouchPhase::Began, Vec2(5, 5)}});
    handle->transform().setLocalPosition(Vec3(0.2f, -0.1f, 0));
    r.frames(2);
    Vec3 p = ctl->transform().localPosition();
    // 0.05 + 0.2 is 0.25 and 0.05 - 0.1 is -0.05. The handle stands still for two frames and the
    // sum stays the same, so the offset counts from the recorded start and does not build up frame
    // by frame.
    EXPECT_NEAR(p.x, open ? 0.25f : 0.05f, 1e-5);
    EXPECT_NEAR(p.y, open ? -0.05f : 0.05f, 1e-5);
    EXPECT_FLOAT_EQ(p.z, 0);
  }
}

// Limits unlike on each side, as the grin's are, so that a formula written for one side
// or for symmetric limits shows.
constexpr Vec3 kLo(-0.05f, -0.1f, -0.02f), kHi(0.15f, 0.3f, 0.08f);
// The high side is three times the low side on both axes. Narrowing 0.6 by a tenth of its own side
// gives 0.54, while a tenth of the low side would give 0.58, so mixing up the sides fails the
// test.
constexpr Vec2 kGrinLo(-0.2f, -0.1f), kGrinHi(0.6f, 0.3f);

// Bone and Nose are both a Bone_controller, told apart by isNose; Constrained is a
// ConstraintController, which is given no depth limits here.
enum class Kind { Bone, Nose, Constrained };
// One pull beyond the limits and the two places it must lead to. All three points are local
// positions, so they are offsets from the controller's rest.
struct LimitCase {
  const char* what;
  Kind kind;
  Vec3 pushedTo;  // where the finger tries to take it
  Vec3 held;      // where the drag limits hold it (every axis, depth included)
  Vec3 rests;     // where it comes to rest once let go
};

// Adds the component for the kind with the uneven limits. It returns the base type, so a caller
// may cast the result to ConstraintController only when it passed Kind::Constrained.
Component* addAsymmetric(Rig& r, GameObject* g, Kind k) {
  if (k == Kind::Constrained) {
    auto* c = g->addComponent<ConstraintController>();
    c->minX = kGrinLo.x, c->minY = kGrinLo.y, c->maxX = kGrinHi.x, c->maxY = kGrinHi.y;
    return c;
  }
  // The limit of 0 is a placeholder; the six assignments below replace both sides of every axis
  // before a frame runs.
  auto* b = addBone(r, g, 0, k == Kind::Nose);
  b->minX = kLo.x, b->minY = kLo.y, b->minZ = kLo.z;
  b->maxX = kHi.x, b->maxY = kHi.y, b->maxZ = kHi.z;
  return b;
}

// Pushes a controller past its limits with a finger down, checks where it is held, then lets go
// and checks the rest. For the nose's high side, x may reach 0.15 + 0.05 = 0.2 and y 2 * 0.3 =
// 0.6. After release x rests at 0.15 - 0.05 / 5 = 0.14 and y at 0.3 - 0.3 / 5 = 0.24.
TEST(FaceRig, DragAndReleaseLimitsOnEachSideOfUnevenLimits) {
  const Vec3 far(1, 1, 1);
  const LimitCase cases[] = {
      // drag: the limits; release: x and z narrowed by a fifth of the min limit, y kept
      {"bone, high side", Kind::Bone, far, kHi, Vec3(0.15f - 0.01f, 0.3f, 0.08f - 0.004f)},
      {"bone, low side", Kind::Bone, -far, kLo, Vec3(-0.05f + 0.01f, -0.1f, -0.02f + 0.004f)},
      // drag: x and z to max - min, y to twice; low side twice the min; release narrows y too
      {"nose, high side", Kind::Nose, far, Vec3(0.2f, 0.6f, 0.1f), Vec3(0.14f, 0.3f - 0.06f, 0.076f)},
      {"nose, low side", Kind::Nose, -far, Vec3(-0.1f, -0.2f, -0.04f), Vec3(-0.04f, -0.1f + 0.02f, -0.016f)},
      // drag: the limits, z held at 0; release: a tenth in on each side
      {"constrained, high side", Kind::Constrained, far, Vec3(0.6f, 0.3f, 0), Vec3(0.54f, 0.27f, 0)},
      {"constrained, low side", Kind::Constrained, -far, Vec3(-0.2f, -0.1f, 0), Vec3(-0.18f, -0.09f, 0)},
  };
  for (const LimitCase& c : cases) {
    SCOPED_TRACE(c.what);
    Rig r;
    r.buildHub();
    GameObject* g = r.controller(c.kind == Kind::Constrained ? "GrinController" : "NoseController", Vec3(0));
    addAsymmetric(r, g, c.kind);
    r.hub->canModify = true;
    r.frame({{0, TouchPhase::Began, Vec2(5, 5)}});  // a finger down elsewhere: held, not let go
    g->transform().setLocalPosition(c.pushedTo);
    r.frame();
    Vec3 held = g->transform().localPosition();
    for (int a = 0; a < 3; ++a) EXPECT_NEAR(held[a], c.held[a], 1e-5) << "held, axis " << a;
    r.frame({{0, TouchPhase::Ended, Vec2(5, 5)}});
    // Half a second, longer than the 0.35 s spring-back, so the position is read after the
    // overshoot has died out.
    r.frames(30);
    Vec3 rest = g->transform().localPosition();
    for (int a = 0; a < 3; ++a) EXPECT_NEAR(rest[a], c.rests[a], 1e-5) << "at rest, axis " << a;
  }
}

// The finger stays down, so the drag limits apply and not the release ones: a pull to 2 gives 0.6,
// not 0.54. The parameters carry the clamped position itself, not a share of the limit, as the
// last pull shows by passing through unchanged.
TEST(FaceRig, ConstrainedParametersTakeTheClampedPositionWhileHeld) {
  Rig r;
  r.buildHub();
  auto ctl = std::make_shared<AnimatorController>();
  ctl->addFloat("grin_x").addFloat("grin_y");
  Animator* anim = r.head->addComponent<Animator>();
  anim->controller = ctl;
  GameObject* g = r.controller("GrinController", Vec3(0));
  // The cast holds because Kind::Constrained makes addAsymmetric() return a ConstraintController.
  auto* c = static_cast<ConstraintController*>(addAsymmetric(r, g, Kind::Constrained));
  c->MouthMode = 3;
  c->Tobrik_anim = anim;
  r.hub->canModify = true;
  r.frame({{0, TouchPhase::Began, Vec2(5, 5)}});
  const std::pair<Vec3, Vec2> pulls[] = {{Vec3(2, -2, 0), Vec2(0.6f, -0.1f)}, {Vec3(-2, 2, 0), Vec2(-0.2f, 0.3f)},
                                         {Vec3(0.1f, 0.05f, 0), Vec2(0.1f, 0.05f)}};
  // One frame per pull is enough: the clamp and the parameter write must both happen in the frame
  // that sees the new position.
  for (auto [to, want] : pulls) {
    g->transform().setLocalPosition(to);
    r.frame();
    EXPECT_FLOAT_EQ(anim->GetFloat("grin_x"), want.x) << to.x;
    EXPECT_FLOAT_EQ(anim->GetFloat("grin_y"), want.y) << to.y;
  }
}

// A turning bone looks along the way from itself to its offset object: the ears take the
// look's z component, times -50 for the left ear and +50 for the right, as their tilt in
// degrees, keeping the x and y components of their current turn as degrees; any other
// turning bone takes the look itself as its world rotation.
TEST(FaceRig, TurningBonesFollowTheLookTowardTheirOffset) {
  struct Case {
    const char* what;
    bool left, right;
  } cases[] = {{"left ear", true, false}, {"right ear", false, true}, {"neither ear", false, false}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Rig r;
    r.buildHub();
    GameObject* g = r.controller("L_EarController", Vec3(0.5f, 0, 0));
    Bone_controller* b = addBone(r, g, 1.0f);
    b->rotation = true;
    b->LeftEar = k.left;
    b->RightEar = k.right;
    GameObject* bone = r.w->createObject("EarBone", r.head);
    bone->transform().setLocalPosition(Vec3(0.6f, 0.1f, 0));
    // A start turn about two axes gives the ears non-zero x and y components to keep, about 0.17
    // and 0.25.
    const Quat start = eulerDeg(Vec3(20, 30, 0));
    bone->transform().setLocalRotation(start);
    GameObject* aim = r.w->createObject("EarAim", r.head);
    // The aim lies (1, 1, 0.5) from the bone, both sideways and upward. A look that turned about
    // one of these axes alone would have a z component of 0 and no tilt to test; here it is about
    // 0.19 in size, a tilt of roughly 9.4 degrees.
    aim->transform().setLocalPosition(Vec3(1.6f, 1.1f, 0.5f));
    b->bone = bone;
    b->offset_obj = aim;
    Quat look = lookRotation(aim->transform().position() - bone->transform().position());
    ASSERT_GT(std::fabs(look.z), 0.05f) << "a look with a tilt to take";
    // Exactly one frame, because the ears take x and y from their current turn. A second frame
    // would start from the turn just written and no longer match the value worked out from start.
    r.frame();
    Quat want = k.left    ? eulerDeg(Vec3(start.x, start.y, -50 * look.z))
                : k.right ? eulerDeg(Vec3(start.x, start.y, 50 * look.z))
                          : look;
    // The ears are set relative to their parent and other bones in world space, so each is read
    // back in the space it was written in.
    Quat got = k.left || k.right ? bone->transform().localRotation() : bone->transform().rotation();
    // A quaternion and its negative are the same turn, so the sign of the dot product is dropped.
    // The margin allows a difference of about 0.16 degrees.
    EXPECT_GT(std::fabs(glm::dot(got, want)), 1 - 1e-6f)
        << "got " << got.w << " " << got.x << " " << got.y << " " << got.z;
  }
}

// The hub's look target: a bone controller dragged last draws it to itself; a constrained
// controller only through its handle, with a 0.15 s glide on the press and then holding.
TEST(FaceRig, LookTargetGoesToTheControllerDraggedLastOrReachedThroughItsHandle) {
  struct Case {
    const char* what;
    bool constrained, throughHandle, follows;
  } cases[] = {{"bone controller dragged", false, false, true},
               {"bone controller through a handle", false, true, true},
               {"constrained controller through its handle", true, true, true},
               {"constrained controller dragged itself", true, false, false}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Rig r;
    r.buildHub();
    GameObject* target = r.w->createObject("LookTarget");
    target->transform().setPosition(Vec3(-3, -3, 3));
    r.hub->LookTarget = target;
    GameObject* g = r.controller("SmileController", Vec3(0.4f, 0.2f, 0));
    if (k.constrained) addAsymmetric(r, g, Kind::Constrained);
    else addBone(r, g, 1.0f);
    GameObject* handle = r.controller("SmileHandle", Vec3(0, -0.8f, 0));
    handle->addComponent<ConstraintHandler>()->Controller = g;
    r.hub->canModify = true;
    r.frame();
    // Set by hand in place of a real pick, and before the press, since the press is what starts
    // the glide for a handle. The finger itself lands elsewhere on the screen.
    r.drag->LastController = k.throughHandle ? handle : g;
    Vec3 before = target->transform().position();
    r.frame({{0, TouchPhase::Began, Vec2(5, 5)}});
    Vec3 here = g->transform().position();
    if (!k.follows) {
      r.frames(20);
      // Exact equality over 21 frames: the target must not creep at all when a constrained
      // controller is dragged directly.
      EXPECT_EQ(target->transform().position(), before);
      continue;
    }
    // Without a handle there is no glide, so that case goes straight to the arrival check after
    // the single press frame.
    if (k.throughHandle) {
      EXPECT_GT(glm::length(target->transform().position() - here), 0.1f) << "gliding, not there yet";
      // With the press frame this makes five frames, about 0.083 s, a little over half of the
      // glide: nearer than before but not there.
      r.frames(4);
      float mid = glm::length(target->transform().position() - here);
      EXPECT_GT(mid, 1e-3f);
      EXPECT_LT(mid, glm::length(before - here));
      // Thirteen frames since the press, about 0.217 s, leave a margin past the 0.15 s.
      r.frames(8);  // 0.15 s after the press
    }
    EXPECT_LT(glm::length(target->transform().position() - here), 1e-4f);
    // then it stays with the controller as it moves
    g->transform().setLocalPosition(Vec3(0.1f, 0.05f, 0));
    r.frame();
    // One frame must close the gap, which a fresh glide could not do. The controller's position is
    // read after the frame, so any move its handle or limits make in that frame is taken into
    // account.
    EXPECT_LT(glm::length(target->transform().position() - g->transform().position()), 1e-4f);
  }
}

// A complete drag scene: the nose at the upper right and four mouth handles in a row below. The
// constructor runs one frame, so a test can begin with a touch straight away.
struct DragRig : Rig {
  GameObject* nose = nullptr;
  GameObject* handles[4]{};
  GameObject* parents[4]{};
  DragRig() {
    buildHub();
    nose = controller("NoseController", Vec3(0.6f, 0.6f, 0));
    addBone(*this, nose, 0.3f, true);
    const char* hn[] = {"MouthHandle", "SmileHandle", "GrinHandle", "ZigzagHandle"};
    for (int i = 0; i < 4; ++i) {
      // The handles stand 0.4 apart with a radius of 0.12, which leaves a gap of 0.16 between
      // neighbours, so a touch on one centre cannot hit another.
      handles[i] = controller(hn[i], Vec3(-0.6f + 0.4f * i, -0.6f, 0), 0.12f);
      parents[i] = handles[i]->transform().parent()->gameObject();
    }
    drag->MouthHandle = handles[0];
    drag->SmileHandle = handles[1];
    drag->GrinHandle = handles[2];
    drag->ZigzagHandle = handles[3];
    // The groups are the parents that controller() made. Switching a group off therefore takes its
    // handle out of the scene as well.
    drag->Mouth = parents[0];
    drag->Smile = parents[1];
    drag->Grin = parents[2];
    drag->Zigzag = parents[3];
    // Must be on before the frame below: colliders are disabled while the face is locked, and a
    // touch could then pick nothing.
    hub->canModify = true;
    frame();
  }
};

TEST(DragSystemTest, PicksUpAndFollowsAtDepth) {
  DragRig r;
  Vec2 s = r.screenOf(r.nose);
  float depth = r.nose->transform().position().z;
  // picked off its centre: it keeps its place under the finger and its depth
  Vec2 touch = s + Vec2(12, -8);
  r.frame({{0, TouchPhase::Began, touch}});
  EXPECT_EQ(r.drag->LastController.get(), r.nose);
  EXPECT_TRUE(r.drag->isDragging());
  r.frame({{0, TouchPhase::Moved, touch + Vec2(20, 10)}});
  Vec2 s2 = r.screenOf(r.nose);
  // The nose moves by the finger's travel of (20, 10). Snapping its centre to the finger would add
  // the pick offset and give (32, 2).
  EXPECT_NEAR(s2.x, s.x + 20, 2.0);
  EXPECT_NEAR(s2.y, s.y + 10, 2.0);
  EXPECT_NEAR(r.nose->transform().position().z, depth, 1e-3) << "dragged in the plane it was picked up in";
  r.frame({{0, TouchPhase::Ended, touch + Vec2(20, 10)}});
  // The release gets one more frame before the drag state is read.
  r.frame();
  EXPECT_FALSE(r.drag->isDragging());
  EXPECT_EQ(r.drag->LastController.get(), r.nose) << "the last pick stays after the drag";
}

// The touch lands on the nose's centre, where it would normally start a drag. What differs is the
// navigation state, which must prevent the pick and must itself stay untouched.
TEST(DragSystemTest, NothingWhileAnotherGestureOwnsTheTouch) {
  DragRig r;
  auto* nav = r.cam->gameObject()->addComponent<MenusAnimationsManager>();
  r.hub->Sc_AnimationManager = nav;
  nav->B_CanSwipe = false;
  nav->OriginPos = Vec3(100, 100, 0);
  r.frame({{0, TouchPhase::Began, r.screenOf(r.nose)}});
  EXPECT_FALSE(r.drag->LastController);
  EXPECT_FALSE(nav->B_StopSwipe);
}

// The group that stays need not belong to the touched handle: here the grin handle is touched,
// Mouth remains and Grin goes off with the others.
TEST(DragSystemTest, MouthHandleKeepsOnlyItsGroup) {
  DragRig r;
  r.drag->EnableAllMouth();
  r.frame({{0, TouchPhase::Began, r.screenOf(r.handles[2])}});  // the grin handle, mode 1
  EXPECT_TRUE(r.parents[0]->activeSelf());
  for (int i = 1; i < 4; ++i) EXPECT_FALSE(r.parents[i]->activeSelf()) << i;
  r.frame({{0, TouchPhase::Ended, r.screenOf(r.handles[2])}});
  r.frame();
  // Brings back the three groups switched off by the first half, so that the final check shows
  // what picking the nose does to them.
  r.drag->EnableAllMouth();
  r.frame({{0, TouchPhase::Began, r.screenOf(r.nose)}});  // not a mouth handle
  r.frame({{0, TouchPhase::Ended, r.screenOf(r.nose)}});
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(r.parents[i]->activeSelf()) << i;
}

// Two ways for a finger to be over the nose without picking it: the nose carries the NoDrag tag,
// or the touch began somewhere else.
TEST(DragSystemTest, NoDragTagAndLateSlideOverPickNothing) {
  DragRig r;
  auto* nav = r.cam->gameObject()->addComponent<MenusAnimationsManager>();
  r.hub->Sc_AnimationManager = nav;
  nav->B_CanSwipe = false;
  r.nose->setTag("NoDrag");
  r.frame({{0, TouchPhase::Began, r.screenOf(r.nose)}});
  EXPECT_FALSE(r.drag->LastController);
  EXPECT_FALSE(nav->B_StopSwipe);
  r.frame({{0, TouchPhase::Ended, r.screenOf(r.nose)}});
  r.frame();
  // Removes the first obstacle, so that in the second half the late arrival is the one thing
  // keeping the nose from being picked.
  r.nose->setTag("Untagged");
  Vec2 beside = r.screenOf(r.nose) + Vec2(300, 0);
  r.frame({{0, TouchPhase::Began, beside}});
  r.frame({{0, TouchPhase::Moved, r.screenOf(r.nose)}});
  // A second move that begins and ends over the nose still picks nothing; being there is not
  // enough, the touch has to begin there.
  r.frame({{0, TouchPhase::Moved, r.screenOf(r.nose) + Vec2(5, 0)}});
  EXPECT_FALSE(r.drag->LastController);
}

// Finger 0 stays down throughout. The drag ends when finger 1 lands, and going back to a single
// finger must not take it up again, even when that finger moves.
TEST(DragSystemTest, SecondFingerEndsTheDrag) {
  DragRig r;
  Vec2 s = r.screenOf(r.nose);
  r.frame({{0, TouchPhase::Began, s}});
  r.frame({{1, TouchPhase::Began, Vec2(10, 10)}});
  EXPECT_FALSE(r.drag->isDragging());
  r.frame({{1, TouchPhase::Ended, Vec2(10, 10)}});
  r.frame();
  r.frame({{0, TouchPhase::Moved, s + Vec2(40, 0)}});
  EXPECT_FALSE(r.drag->isDragging()) << "lifting the second finger does not resume";
}

}  // namespace
}  // namespace mw
