#include "game/makeup_hair/HairSystemScript.h"

#include "engine/anim/animator.h"
#include "engine/audio/sound_emitter.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/tween.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/drawable.h"
#include "engine/render/particle_system.h"
#include "game/core/GameManagerScript.h"
#include "game/core/UndoHistory.h"
#include "game/face/EyeControllerScript.h"
#include "game/makeup_hair/BubbleScript.h"
#include "game/navigation/MenusAnimationsManager.h"
#include "game/sound/SoundManager.h"

namespace mw {

namespace {

// The order is shared: hairMaterial's table and List_C_Bottles are read with the same index, so
// "blue", at 2, means BlueMat and List_C_Bottles[2]. A new colour goes into all three at the same
// place.
constexpr const char* kColorNames[] = {"blond", "brown",  "blue",    "black",  "bleached", "ginger",
                                       "pink",  "purple", "rainbow", "silver", "redBlack"};

// The thirteen points of a zone's local square; the two lower corners twice.
constexpr float kZonePoints[HairSystemScript::kBubblesPerZone][2] = {
    {-0.5f, 0.5f},  {0.5f, 0.5f},   {-0.5f, -0.5f}, {0.5f, -0.5f}, {-0.25f, 0.25f}, {0.25f, 0.25f}, {-0.25f, -0.25f},
    {0.25f, -0.25f}, {0.f, 0.5f},   {0.f, -0.5f},   {-0.5f, -0.5f}, {0.5f, -0.5f},  {0.f, 0.f}};

// The z given to screenToWorldPoint, which keeps the wash sphere at one depth from the camera
// wherever the finger goes.
constexpr float kWashDepth = 7.5f;
const Vec3 kBottleFxOffset(-0.0001389678f, 0.1633745f, 0.006810271f);

}  // namespace

int HairSystemScript::colorIndex(const std::string& color) {
  for (int i = 0; i < int(std::size(kColorNames)); ++i)
    if (color == kColorNames[i]) return i;
  return -1;
}

MaterialPtr HairSystemScript::hairMaterial(const std::string& color) const {
  // Pointers to the members, in the order of kColorNames, so that only the chosen material is
  // copied out. "ginger" gives 5 and so GingerMat.
  const MaterialPtr* mats[] = {&BlondMat, &BrownMat, &BlueMat,    &BlackMat,  &BleachedMat, &GingerMat,
                               &PinkMat,  &PurpleMat, &RainbowMat, &SilverMat, &RedBlackMat};
  int i = colorIndex(color);
  return i < 0 ? nullptr : *mats[i];
}

void HairSystemScript::awake() {
  // One zone's worth more than a full cap needs: with 4 zones the pool holds 13 × 5 = 65 bubbles
  // and a cap takes 52.
  const int count = kBubblesPerZone * (int(Zones.size()) + 1);
  objectPool.create(world(), BublePrefab.get(), "Buble", count);
  // Each bubble fades on its own: its renderer gets its own material now, not while
  // the player plays.
  for (const ObjRef& r : objectPool.objects())
    if (GameObject* o = r.get())
      if (auto* d = o->getComponent<Drawable>()) d->material();
}

void HairSystemScript::start() {
  WashSphere = world().find("WashSphere");
  HairRenderer = HairObj ? HairObj->getComponent<Drawable>() : nullptr;
  // The baseline of the cleaning check. It has to be counted while no bubble hangs on the head, or
  // the foam would count as part of the head and the check would pass too early.
  I_InitialHeadChildren = HeadParent ? HeadParent->transform().childCount() : 0;
}

void HairSystemScript::update() {
  washSphereStep();
  // The flag is cleared before the call, so a check deferred again during it is kept for a later
  // frame. CheckCleaningReaction tests the bubble count itself, so running it with foam still on
  // the head does no harm.
  if (cleaningCheckPending_ && !eyesClosed()) {
    cleaningCheckPending_ = false;
    GameManagerScript* hub = Sc_Manager ? Sc_Manager.get() : findHub(world());
    if (hub && hub->Sc_AnimationManager) hub->Sc_AnimationManager->CheckCleaningReaction();
  }
}

// With no hub or no eye controller the eyes count as open, so a deferred check cannot wait
// forever.
bool HairSystemScript::eyesClosed() const {
  GameManagerScript* hub = Sc_Manager.get();
  return hub && hub->Sc_EyeController && hub->Sc_EyeController->EyesClosed;
}

void HairSystemScript::washSphereStep() {
  GameManagerScript* hub = Sc_Manager.get();
  MenusAnimationsManager* nav = hub ? hub->Sc_AnimationManager.get() : nullptr;
  Input& in = world().input();
  Collider* col = WhashSphereCollider.get();
  // A finger on a bottle or the shower handle is the interface's: it rubs nothing.
  if (in.pointerHeld() && !in.pointerClaimed() && nav && nav->ActualWorkshop == 2) {
    if (col) col->setEnabled(true);
    Camera* cam = Camera::main(world());
    if (cam && WashSphere) {
      Vec3 p = in.pointerPosition();
      WashSphere->transform().setPosition(cam->screenToWorldPoint(Vec3(p.x, p.y, kWashDepth)));
    }
  } else if (col) {
    col->setEnabled(false);
  }
}

void HairSystemScript::SpawnBubles(const std::string& color) {
  if (UndoHistory* undo = findUndo(world())) undo->RememberHair();
  DestroyBubbles();
  startRoutine(this, AddBubles(color));
  PlaceFX(color);
  GameManagerScript* hub = Sc_Manager.get();
  if (hub && hub->Tobrik_anim) {
    hub->Tobrik_anim->Play("tobrik_idle", 0, 0);
    hub->Tobrik_anim->SetTrigger("Shampoo");
  }
}

void HairSystemScript::AnimBottle(Animator* BottleAnim) {
  if (!BottleAnim) return;
  BottleAnim->Play("idle");
  BottleAnim->SetTrigger("Use");
  // The offset is added in world axes, so it does not turn with the bottle.
  if (G_BottleFx) G_BottleFx->transform().setPosition(BottleAnim->transform().position() + kBottleFxOffset);
}

void HairSystemScript::PlaceFX(const std::string& color) {
  if (Ps_BottleFx) Ps_BottleFx->play();
  int i = colorIndex(color);
  // The list is filled from outside and may be shorter than the colour table, hence the second
  // bound. For an unknown colour the effect still plays, in the colour it had before.
  if (i >= 0 && size_t(i) < List_C_Bottles.size() && M_BottleFx) M_BottleFx->setColor(List_C_Bottles[size_t(i)]);
}

void HairSystemScript::DestroyBubbles() {
  objectPool.despawnAll();
  // A cap taken away unrinsed (the workshop closing, a new bottle) is no clean hair: its
  // reaction is not owed any more, nor a check a bubble left for the eyes to open.
  B_NeedShower = false;
  cleaningCheckPending_ = false;
}

void HairSystemScript::PlayHairSound(SoundEmitter* emitter) {
  SoundManager* s = SoundManager::instance.get();
  if (emitter && s && s->FXOn) emitter->Play();
}

// The colour is taken by value because the routine reads it again after its wait, when the
// caller's string may be gone. Without zones it ends at once: no foam, no B_NeedShower and no dye.
Routine HairSystemScript::AddBubles(std::string color) {
  // nowhere to put foam without the hair's zones
  if (Zones.empty()) co_return;
  // the bubbles swell one after another, from the first at once
  delaySpawn = 0.0025f;
  // a bubble at every point of every zone
  for (const ObjRef& z : Zones) {
    GameObject* zone = z.get();
    if (!zone) continue;
    // The points are in the zone's own space, so its position, rotation and scale shape the patch:
    // in an unrotated zone scaled by 2, the point (-0.5, 0.5) lies one unit left of the centre and
    // one above it.
    for (const auto& p : kZonePoints) SpawnBubble(zone->transform().transformPoint(Vec3(p[0], p[1], 0)));
  }
  // foam on the head wants the shower
  B_NeedShower = true;
  // the colour shows once the foam covers the hair
  co_await WaitSeconds{0.25f};
  // the hair takes the bottle's colour
  if (MaterialPtr m = hairMaterial(color); m && HairRenderer) HairRenderer->setSharedMaterial(m);
}

// A pooled bubble comes back with whatever its last use left on it, so tint, collider, links,
// parent, scale and rotation are all set again here. When the pool has no bubble to give, this
// point of the cap is skipped.
void HairSystemScript::SpawnBubble(const Vec3& position) {
  // a bubble from the pool (none left: none shown)
  GameObject* b = objectPool.spawn(position, transform().rotation());
  if (!b) return;
  // tinted, touchable and tied to this hair
  if (auto* bubble = b->getComponent<BubbleScript>()) {
    // Each bubble has had its own material since awake, so the tint does not spread to the others
    // and nothing is created here.
    if (bubble->ThisRenderer) bubble->ThisRenderer->material()->setColor("_TintColor", BubbleColor);
    if (bubble->ThisCollider) bubble->ThisCollider->setEnabled(true);
    bubble->HairManager = this;
    bubble->Sc_GameManager = Sc_Manager;
  }
  // it moves with the head
  if (HeadParent) b->transform().setParent(&HeadParent->transform(), true);
  // it starts flat, at no size
  b->transform().setLocalScale(Vec3(0, 0, 1));
  // turned at random
  b->transform().setRotation(eulerDeg(Vec3(float(Random::range(-40, 40)), float(Random::range(-40, 40)),
                                           float(Random::range(-40, 40)))));
  // it swells to a random size, each a little after the last
  float s = Random::range(0.15f, 0.2f);
  float duration = Random::range(0.4f, 1.0f);
  // Grows from the zero scale set above, which comes after the parenting because keeping the world
  // pose may rewrite the local scale. All bubbles share one short delay; the random size and
  // duration make the cap look uneven.
  world().sys<TweenSystem>().scale(b, Vec3(s, s, 1), duration).setEaseOutElastic().setDelay(delaySpawn);
}

void HairSystemScript::describe(Describer& d) {
  d.field("Sc_Manager", Sc_Manager).field("Zones", Zones).field("HairObj", HairObj);
  d.field("BublePrefab", BublePrefab).field("HeadParent", HeadParent).field("WashSphere", WashSphere);
  const std::pair<const char*, MaterialPtr*> mats[] = {
      {"BlondMat", &BlondMat},   {"BrownMat", &BrownMat},     {"BlueMat", &BlueMat},       {"BlackMat", &BlackMat},
      {"BleachedMat", &BleachedMat}, {"GingerMat", &GingerMat}, {"PinkMat", &PinkMat},     {"PurpleMat", &PurpleMat},
      {"RainbowMat", &RainbowMat}, {"SilverMat", &SilverMat},   {"RedBlackMat", &RedBlackMat}};
  for (auto& [name, m] : mats) {
    // The lambda outlives this loop and the local table, so it copies the pointer to the member
    // and reads the material when asked.
    MaterialPtr* mp = m;
    d.readOnly(name, [mp] { return *mp ? Json((*mp)->name) : Json(); });
  }
  d.field("List_C_Bottles", List_C_Bottles).field("BubbleColor", BubbleColor).field("G_BottleFx", G_BottleFx);
  d.readOnly("M_BottleFx", [this] {
    if (!M_BottleFx) return Json();
    Color c = M_BottleFx->color();
    return Json::array({c.r, c.g, c.b, c.a});
  });
  d.field("Ps_BottleFx", Ps_BottleFx);
  d.readOnly("HairRenderer", [this] {
    Drawable* r = HairRenderer.get();
    return r && r->sharedMaterial() ? Json(r->sharedMaterial()->name) : Json();
  });
  d.field("WhashSphereCollider", WhashSphereCollider).field("delaySpawn", delaySpawn);
  d.field("ActualColor", ActualColor).field("B_NeedShower", B_NeedShower);
  d.field("I_InitialHeadChildren", I_InitialHeadChildren);
  d.readOnly("objectPool", [this] {
    return Json{{"name", objectPool.name()}, {"size", objectPool.size()}, {"free", objectPool.freeCount()}};
  });
  d.readOnly("cleaningCheckPending", [this] { return Json(cleaningCheckPending_); });
  d.op("SpawnBubles", this, &HairSystemScript::SpawnBubles);
  d.op("PlaceFX", this, &HairSystemScript::PlaceFX);
  d.op("DestroyBubbles", this, &HairSystemScript::DestroyBubbles);
}

}  // namespace mw
