/*
 * Animates the eyes and lets a finger drag a pupil. Two endless routines started on enable time
 * the blinks and glances, while update pushes held-shut lids closed again and turns presses into
 * pupil drags. V3_InitialPos is the drag's state: nonzero from the press, it keeps the PupilDrag
 * routine going and holds off DragSystem, and the release zeroes it. The lids move by tweens
 * tagged CloseEye or OpenEye, so that each direction can cancel the other. CloseEye turns lid
 * clamping off and a finished OpenEye turns it on, because a clamped Bone_controller holds its lid
 * inside the drag limits.
 */
#include "game/face/EyeControllerScript.h"

#include "engine/core/random.h"
#include "engine/core/routine.h"
#include "engine/core/tween.h"
#include "engine/core/world.h"
#include "engine/physics/physics_system.h"
#include "engine/render/camera.h"
#include "game/core/GameManagerScript.h"
#include "game/face/Bone_controller.h"
#include "game/face/NewGrimaceSystem.h"
#include "game/navigation/MenusAnimationsManager.h"

namespace mw {

namespace {

constexpr float kLidTime = 0.1f;
constexpr float kLookTime = 0.15f;

bool isZero(const Vec3& v) { return v.x == 0 && v.y == 0 && v.z == 0; }

// Waits 1 to 9 s, blinks in the hair and pose workshops unless the eyes are closed, again.
Routine DoBlink(EyeControllerScript* self) {
  for (;;) {
    co_await WaitSeconds{Random::range(1.f, 9.f)};
    self->blinkIfItsTime();
  }
}

// Waits 0.15 to 2 s, glances, again.
Routine DoLook(EyeControllerScript* self) {
  for (;;) {
    co_await WaitSeconds{Random::range(0.15f, 2.f)};
    self->RandomLook();
  }
}

// First pass at once, then one pass at the end of every frame until the touch is gone.
Routine PupilDrag(EyeControllerScript* self) {
  while (self->pupilDragPass()) co_await WaitEndOfFrame{};
}

}  // namespace

GameManagerScript* EyeControllerScript::hub() const {
  if (GameManagerScript* h = Sc_Manager.get()) return h;
  return findHub(world());
}

// Gives 0 when no hub or navigation is found, which turns off timed blinks and pupil grabs and
// makes OpenEye use local zero instead of the saved pose.
int EyeControllerScript::workshop() const {
  GameManagerScript* h = hub();
  MenusAnimationsManager* nav = h ? h->Sc_AnimationManager.get() : nullptr;
  return nav ? nav->ActualWorkshop : 0;
}

bool EyeControllerScript::arkitTest() const {
  GameManagerScript* h = hub();
  NewGrimaceSystem* m = h ? h->Sc_MouthSystem.get() : nullptr;
  return m && m->IsARKitTest;
}

void EyeControllerScript::onEnable() {
  startRoutine(this, DoBlink(this));
  startRoutine(this, DoLook(this));
  World& w = world();
  T_LeftEyeball = w.find("Left_Eye_Collider");
  T_RightEyeball = w.find("Right_Eye_Collider");
}

void EyeControllerScript::blinkIfItsTime() {
  int ws = workshop();
  if (!EyesClosed && (ws == 2 || ws == 3)) Blink();
}

void EyeControllerScript::update() {
  World& w = world();
  TweenSystem& tweens = w.sys<TweenSystem>();

  // while another part holds the eyes closed, a lid pulled back open is pushed shut
  if (EyesClosed && !EyesClosing) {
    struct Lid { GameObject* g; bool top; };
    const Lid lids[] = {{L_eye_bot.get(), false}, {L_eye_top.get(), true},
                        {R_eye_bot.get(), false}, {R_eye_top.get(), true}};
    for (const Lid& l : lids) {
      // A lid within 0.5 of zero counts as open: y at 0.2 is pushed shut, y at -0.7 is left alone.
      if (!l.g || std::fabs(l.g->transform().localPosition().y) >= 0.5f) continue;
      tweens.moveLocal(l.g, Vec3(0, l.top ? top_Y : bot_Y, 0), kLidTime)
          .setTag("CloseEye")
          .setOwner(this)
          .setOnComplete([this] { EyesClosing = false; });
      // Tested before the loop, so one pass can push several lids, while later frames start no
      // further tweens until a completion or OpenEye clears it.
      EyesClosing = true;
    }
  }

  Input& in = w.input();
  bool arkit = arkitTest();
  // a touch-down in the grimace workshop may grab a pupil
  if (!arkit && in.pointerDown() && !in.pointerClaimed() && workshop() == 1) {
    V3_InitialPos = in.pointerPosition();
    RaycastHit hit;
    Camera* cam = Camera::main(w);
    bool hitSomething = cam && w.sys<PhysicsSystem>().raycast(cam->screenPointToRay(V3_InitialPos), hit,
                                                               INFINITY, HandlesLayer);
    if (!hitSomething || !hit.object) {
      // A press on nothing must not stay recorded, or DragSystem would yield to it until the
      // release.
      V3_InitialPos = Vec3(0);
    } else if (hit.object->tag() == "pupil") {
      PupilDragInitialisation();
      T_PupilSelected = hit.object;
    }
  }
  // release
  if (!arkit && in.pointerUp()) {
    V3_InitialPos = Vec3(0);
    T_PupilSelected = nullptr;
  }
}

void EyeControllerScript::lateUpdate() {
  Transform& t = transform();
  Vec3 p = t.localPosition();
  // Bounds the glances that RandomLook tweens on this same object. Each min must not exceed its
  // max, as glm::clamp requires.
  Vec3 c = glm::clamp(p, Vec3(minX, minY, minZ), Vec3(maxX, maxY, maxZ));
  if (!approxEqual(c.y, p.y) || !approxEqual(c.x, p.x)) t.setLocalPosition(c);
}

void EyeControllerScript::PupilDragInitialisation() { startRoutine(this, PupilDrag(this)); }

// Returns false only once V3_InitialPos is zero, which ends the routine. A missing camera or pupil
// just leaves this pass without effect, so the drag carries on at the next frame.
bool EyeControllerScript::pupilDragPass() {
  if (isZero(V3_InitialPos)) return false;
  World& w = world();
  Camera* cam = Camera::main(w);
  if (!cam) return true;
  PhysicsSystem& physics = w.sys<PhysicsSystem>();
  Vec3 pointer = w.input().pointerPosition();
  GameObject* pupil = T_PupilSelected.get();
  RaycastHit hit;
  if (physics.raycast(cam->screenPointToRay(pointer), hit, INFINITY, EyeLayer)) {
    if (pupil) pupil->transform().setPosition(hit.point + Vec3(0, 0, -1));
  } else if (pupil) {
    // Off the eyeball: the pupil goes to the point of its own eyeball that faces the finger.
    GameObject* ball = pupil->name().rfind("R", 0) == 0 ? T_RightEyeball.get() : T_LeftEyeball.get();
    if (ball) {
      Vec3 centre = ball->transform().position();
      // The point under the finger at the eyeball's own depth, so the ray toward the
      // centre meets the side of the eyeball that the finger is beside.
      float depth = glm::dot(centre - cam->transform().position(), cam->transform().forward());
      // The depth is measured along the camera's forward axis, not as a straight distance: from a
      // camera at the origin looking along z, a centre at (1, 0, 5) gives 5 rather than about 5.1.
      Vec3 from = cam->screenToWorldPoint(Vec3(pointer.x, pointer.y, depth));
      Vec3 dir = centre - from;
      // With the finger exactly over the centre there is no direction, and normalizing a zero
      // vector would give NaN.
      if (glm::length(dir) > 1e-6f) {
        Ray ray{from, glm::normalize(dir)};
        if (physics.raycast(ray, hit, INFINITY, EyeLayer)) pupil->transform().setPosition(hit.point);
      }
    }
  }
  return true;
}

void EyeControllerScript::setLidsClamped(bool on) {
  for (GameObject* g : {L_eye_bot.get(), L_eye_top.get(), R_eye_bot.get(), R_eye_top.get()})
    if (g)
      if (auto* b = g->getComponent<Bone_controller>()) b->isClamped = on;
}
// Goes against its name: this releases the lids from their limits, and ResetClamp puts the limits
// back.
void EyeControllerScript::SetClamp() { setLidsClamped(false); }
void EyeControllerScript::ResetClamp() { setLidsClamped(true); }

// With blink false the eyes stay shut until something calls OpenEye; with true, a tween's
// completion calls it after 0.1 s.
void EyeControllerScript::CloseEye(bool blink) {
  SetClamp();
  EyesClosed = true;
  TweenSystem& tweens = world().sys<TweenSystem>();
  // Stops an opening still under way and a pending blink's reopening. It has to run before the
  // blink tween below is made, which carries the same tag.
  tweens.killTag("OpenEye");
  const std::pair<GameObject*, float> lids[] = {{L_eye_bot.get(), bot_Y}, {L_eye_top.get(), top_Y},
                                                {R_eye_bot.get(), bot_Y}, {R_eye_top.get(), top_Y}};
  for (auto [g, y] : lids)
    if (g) tweens.moveLocal(g, Vec3(0, y, 0), kLidTime).setTag("CloseEye").setOwner(this);
  // A second tween of this lid to the same place serves as a timer for the reopening. Tagged
  // OpenEye, it can be cancelled by a later CloseEye.
  if (blink && R_eye_top)
    tweens.moveLocal(R_eye_top.get(), Vec3(0, top_Y, 0), kLidTime)
        .setTag("OpenEye")
        .setOwner(this)
        .setOnComplete([this] { OpenEye(); });
}

void EyeControllerScript::OpenEye() {
  TweenSystem& tweens = world().sys<TweenSystem>();
  tweens.killTag("CloseEye");
  // A kill skips the completions that clear EyesClosing: clear it here, or the re-close
  // check of step 1 would never run again.
  EyesClosing = false;
  EyesClosed = false;
  bool rest = workshop() == 0;
  const std::pair<GameObject*, Vec3> lids[] = {{L_eye_bot.get(), LB_start}, {L_eye_top.get(), LT_start},
                                               {R_eye_bot.get(), RB_start}, {R_eye_top.get(), RT_start}};
  for (size_t i = 0; i < 4; ++i) {
    GameObject* g = lids[i].first;
    if (!g) continue;
    Tween& tw = tweens.moveLocal(g, rest ? Vec3(0) : lids[i].second, kLidTime).setTag("OpenEye").setOwner(this);
    // All four tweens last equally long, so one completion is enough to mark the lids as open. If
    // CloseEye kills this tween first, the clamps stay off for the new closing.
    if (i == 3) tw.setOnComplete([this] { ResetClamp(); });
  }
}

void EyeControllerScript::Blink() {
  if (!EyesClosed) CloseEye(true);
}

void EyeControllerScript::SaveEyepos() {
  // Shut lids saved as open ones would make OpenEye close the eyes for good.
  if (EyesClosed) return;
  auto pos = [](const ObjRef& g) { return g ? g->transform().localPosition() : Vec3(0); };
  LB_start = pos(L_eye_bot);
  LT_start = pos(L_eye_top);
  RB_start = pos(R_eye_bot);
  RT_start = pos(R_eye_top);
}

// After this, OpenEye opens to local zero in all workshops until SaveEyepos stores a pose again.
void EyeControllerScript::ResetEyepos() { LB_start = LT_start = RB_start = RT_start = Vec3(0); }

void EyeControllerScript::RandomLook() {
  if (!CanLook) return;
  TweenSystem& tweens = world().sys<TweenSystem>();
  float r = Random::range(0.f, 1.f);
  // About 95 in 100 draws glance aside and the rest return to local zero. Targets are absolute, so
  // glances do not add up: 0.08 followed by 0.05 ends at 0.05, not 0.13.
  if (r > 0.05f) {
    float a = Random::range(-0.1f, 0.1f), b = Random::range(-0.1f, 0.1f);
    tweens.moveLocal(gameObject(), Vec3(a, b, 0), kLookTime).setEase(Ease::OutQuad).setOwner(this);
  } else {
    tweens.moveLocal(gameObject(), Vec3(0), kLookTime).setOwner(this);
  }
}

void EyeControllerScript::describe(Describer& d) {
  d.field("Sc_Manager", Sc_Manager);
  d.field("L_eye_bot", L_eye_bot).field("L_eye_top", L_eye_top);
  d.field("R_eye_bot", R_eye_bot).field("R_eye_top", R_eye_top).field("DebugSphere", DebugSphere);
  d.field("LB_start", LB_start).field("LT_start", LT_start).field("RB_start", RB_start).field("RT_start", RT_start);
  d.field("minX", minX).field("maxX", maxX).field("minY", minY).field("maxY", maxY);
  d.field("minZ", minZ).field("maxZ", maxZ).field("top_Y", top_Y).field("bot_Y", bot_Y);
  d.field("CanLook", CanLook).field("B_PupilTouched", B_PupilTouched).field("EyesClosed", EyesClosed);
  d.field("EyesClosing", EyesClosing).field("HandlesLayer", HandlesLayer).field("EyeLayer", EyeLayer);
  d.field("V3_InitialPos", V3_InitialPos).field("T_PupilSelected", T_PupilSelected);
  d.field("T_LeftEyeball", T_LeftEyeball).field("T_RightEyeball", T_RightEyeball);
  d.op("CloseEye", this, &EyeControllerScript::CloseEye);
  d.op("OpenEye", this, &EyeControllerScript::OpenEye);
  d.op("Blink", this, &EyeControllerScript::Blink);
  d.op("SaveEyepos", this, &EyeControllerScript::SaveEyepos);
  d.op("ResetEyepos", this, &EyeControllerScript::ResetEyepos);
  d.op("RandomLook", this, &EyeControllerScript::RandomLook);
}

}  // namespace mw
