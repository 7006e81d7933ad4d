/*
 * Brings the hair workshop to life on top of objects that the scene builders have already made.
 * attachHairAndBubbles finishes the bubble template, creates the hair system and fills it from the
 * rig, sets up the batch that draws the pooled bubbles, and gives each bottle button its
 * listeners. From then on a click on a bottle drives the hair system, whose object pool the batch
 * reads for bubbles to draw. The colour index is shared by the materials, the bottle colours and
 * the bottle names, so their order must agree.
 */
#include "content/character/hair_bubbles.h"

#include "content/character_def.h"
#include "content/character_rig.h"
#include "content/character_scene.h"
#include "engine/anim/animator.h"
#include "engine/audio/sound_emitter.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_batch.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/ui/button.h"
#include "game/core/GameManagerScript.h"
#include "game/makeup_hair/BubbleScript.h"
#include "game/makeup_hair/HairSystemScript.h"
#include "game/navigation/MenusAnimationsManager.h"

namespace mw {

namespace {

// The bottle's squeeze: squashed and let go with a little bounce, back to rest.
ControllerPtr buildBottleController() {
  auto ctl = std::make_shared<AnimatorController>();
  ctl->name = "Bottle";
  ctl->addTrigger("Use");
  AnimatorLayer& l = ctl->addLayer("Base");
  auto idle = std::make_shared<AnimationClip>("idle", true);
  idle->scale("", 0, AnimationCurve::linear(0, 1, 1, 1));
  idle->scale("", 1, AnimationCurve::linear(0, 1, 1, 1));
  auto squeeze = std::make_shared<AnimationClip>("Use", false);
  // The two axes move against each other: at 0.1 s the bottle is 1.18 wide and 0.78 high, at 0.22
  // s it overshoots to 0.94 and 1.08, and at 0.35 s both are back at 1, where idle takes over
  // without a jump.
  squeeze->scale("", 0, AnimationCurve({{0, 1}, {0.1f, 1.18f}, {0.22f, 0.94f}, {0.35f, 1}}));
  squeeze->scale("", 1, AnimationCurve({{0, 1}, {0.1f, 0.78f}, {0.22f, 1.08f}, {0.35f, 1}}));
  l.addState("idle", Motion(idle));
  AnimatorState& s = l.addState("Use", Motion(squeeze));
  AnimatorTransition& back = s.addTransition("idle");
  // Leaves only when the clip has played to its end, so the bounce is not cut short.
  back.hasExitTime = true;
  back.exitTime = 1;
  // Allowing a transition to itself lets a quick second press restart the squeeze while it is
  // still playing.
  l.addAnyStateTransition("Use").when("Use").canTransitionToSelf = true;
  return ctl;
}

// The template's pop sound and its bubble component (the scene's pieces are set here).
void giveBubbleItsScript(GameObject* bubble) {
  auto* pop = bubble->addComponent<SoundEmitter>();
  pop->Event = "hair/bubble_pop";
  auto* script = bubble->addComponent<BubbleScript>();
  // Both components come from addBubbleTemplate, which must have run before this.
  script->ThisCollider = bubble->getComponent<BoxCollider>();
  script->ThisRenderer = bubble->getComponent<MeshRenderer>();
  script->ThisEmitter = pop;
}

}  // namespace

Color bubbleColourOf(const Color& bottle) {
  // Each channel keeps 45% of the bottle's value and gains 0.55: (0.8, 0.1, 0.15) becomes about
  // (0.91, 0.60, 0.62). Alpha is mixed too, so it is set back to 1 afterwards.
  Color c = glm::mix(bottle, Color(1), 0.55f);
  c.a = 1;
  return c;
}

void WashReach::lateUpdate() {
  Camera* cam = Camera::main(world());
  if (!cam) return;
  Vec3 toCam = cam->transform().position() - transform().position();
  // At almost no distance there is no direction to face, so the old rotation stays.
  if (glm::length(toCam) > 1e-4f) transform().setRotation(lookRotation(toCam));
}

void attachHairAndBubbles(World& w, CharacterRig& rig) {
  GameObject* camObj = w.findIncludingInactive("Main Camera");
  auto* hub = camObj ? camObj->getComponent<GameManagerScript>() : nullptr;
  auto* nav = camObj ? camObj->getComponent<MenusAnimationsManager>() : nullptr;
  // Leaves before anything is created or changed; the game manager and menu component must already
  // be on the camera when this step runs.
  if (!hub || !nav) return;

  GameObject* bubble = rig.bubbleTemplate.get();
  if (bubble) giveBubbleItsScript(bubble);

  GameObject* obj = w.createObject("HairSystem");
  auto* hair = obj->addComponent<HairSystemScript>();
  hub->Sc_HairSystem = hair;
  hair->Sc_Manager = hub;
  hair->Zones = rig.hairZones;
  hair->HairObj = rig.hair;
  hair->BublePrefab = rig.bubbleTemplate;
  hair->HeadParent = rig.headParent;
  hair->WashSphere = rig.washSphere;
  // Same order as the names in addHair, because the loop below pairs them by index; a swapped pair
  // would give a bottle the wrong dye. The loop stops at the shorter list.
  MaterialPtr* mats[] = {&hair->BlondMat, &hair->BrownMat,  &hair->BlueMat,    &hair->BlackMat,
                         &hair->BleachedMat, &hair->GingerMat, &hair->PinkMat,  &hair->PurpleMat,
                         &hair->RainbowMat, &hair->SilverMat, &hair->RedBlackMat};
  for (size_t i = 0; i < std::size(mats) && i < rig.hairMaterials.size(); ++i) *mats[i] = rig.hairMaterials[i];
  hair->List_C_Bottles = rig.bottleColours;
  // A pale starting colour, replaced as soon as a bottle is pressed.
  hair->BubbleColor = Color(0.92f, 0.97f, 1.f, 1.f);

  if (GameObject* fx = w.findIncludingInactive("BottleFx")) {
    auto* ps = fx->getComponent<ParticleSystem>();
    hair->G_BottleFx = fx;
    hair->Ps_BottleFx = ps;
    if (ps) hair->M_BottleFx = ps->material;
  }
  if (GameObject* stars = w.findIncludingInactive("StarCleaning")) nav->StarCleaning = stars->getComponent<ParticleSystem>();

  if (GameObject* ws = rig.washSphere.get()) hair->WhashSphereCollider = ws->getComponent<CapsuleCollider>();

  // every bubble in one draw
  GameObject* batchObj = w.createObject("BubbleBatch");
  auto* batch = batchObj->addComponent<MeshBatch>();
  // The batch gets its own copy of the material, so a change made to one does not reach the other.
  if (bubble)
    if (auto* mr = bubble->getComponent<MeshRenderer>())
      if (MaterialPtr m = mr->sharedMaterial()) batch->materials.push_back(m->clone());
  // The listeners and the batch can outlive the hair system, so they hold a Ref and test it on
  // each use instead of keeping a plain pointer.
  Ref<HairSystemScript> hairRef = hair;
  batch->sources = [hairRef](std::vector<Drawable*>& out) {
    // Gathers the bubbles afresh on each call; pooled ones that are inactive are left out and so
    // not drawn.
    if (HairSystemScript* h = hairRef.get())
      for (const ObjRef& r : h->objectPool.objects())
        if (GameObject* o = r.get(); o && o->activeInHierarchy())
          if (auto* d = o->getComponent<Drawable>()) out.push_back(d);
  };

  // the bottles: squeeze, spray, bubbles of their colour, dye
  ControllerPtr bottleCtl = buildBottleController();
  for (int i = 0; i < kHairColourCount; ++i) {
    std::string name = kHairColourNames[size_t(i)];
    GameObject* bt = w.findIncludingInactive("Bottle_" + name);
    // A colour without a bottle object or button is skipped, and the others are still wired.
    if (!bt) continue;
    auto* button = bt->getComponent<ui::Button>();
    if (!button) continue;
    auto* anim = bt->addComponent<Animator>();
    anim->controller = bottleCtl;
    auto* squirt = bt->addComponent<SoundEmitter>();
    squirt->Event = "hair/bottle";
    // Worked out once here and copied into the listener, so later changes to bottleColours do not
    // reach it. Without a colour in the list the bubbles are white.
    Color bubbles = bubbleColourOf(size_t(i) < rig.bottleColours.size() ? rig.bottleColours[size_t(i)] : Color(1));
    Ref<Animator> a = anim;
    Ref<SoundEmitter> e = squirt;
    button->onClick.add([hairRef, a] { if (hairRef) hairRef->AnimBottle(a.get()); }, "HairSystemScript.AnimBottle");
    // Added ahead of SpawnBubles, so that with listeners run in the order added, the new colour is
    // set before the bubbles are made.
    button->onClick.add([hairRef, bubbles] { if (hairRef) hairRef->BubbleColor = bubbles; },
                        "HairSystemScript.BubbleColor");
    button->onClick.add([hairRef, name] { if (hairRef) hairRef->SpawnBubles(name); },
                        "HairSystemScript.SpawnBubles(" + name + ")");
    button->onClick.add([hairRef, e] { if (hairRef) hairRef->PlayHairSound(e.get()); }, "HairSystemScript.PlayHairSound");
  }

  // leaving the hair workshop takes the cap away (until the choreography does it)
}

void registerHairAndBubbles() {
  static bool done = false;
  // Adding the step twice would create a second hair system and batch and double every bottle's
  // listeners.
  if (done) return;
  done = true;
  addCharacterSceneStep(attachHairAndBubbles);
}

}  // namespace mw
