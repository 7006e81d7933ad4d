/*
 * Adds the hair washing and dyeing play to a character scene: a HairSystem object fed from the
 * rig, the soap bubble look, the bottle buttons and the collider that catches the finger.
 * registerHairAndBubbles queues attachHairAndBubbles as a scene step, so the wiring runs when the
 * scene is built and not at registration. The bubble template is shaped first, because the batch
 * that draws the bubbles clones its material afterwards. From then on button clicks drive the
 * HairSystemScript through weak references, and the batch reads the live bubbles out of that
 * script's pool.
 */
#include "content/hair_bubbles.h"

#include <algorithm>
#include <cmath>

#include "content/art_cache.h"
#include "content/character_def.h"
#include "content/character_rig.h"
#include "content/character_scene.h"
#include "content/face_meshes.h"
#include "engine/anim/animator.h"
#include "engine/audio/sound_emitter.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_batch.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/texture.h"
#include "engine/ui/button.h"
#include "game/core/GameManagerScript.h"
#include "game/makeup_hair/BubbleScript.h"
#include "game/makeup_hair/HairSystemScript.h"
#include "game/navigation/MenusAnimationsManager.h"

namespace mw {

namespace {

// Size of the bubble sprite at scale 1; the cap grows bubbles to 0.15 .. 0.2 of it.
constexpr float kBubbleSprite = 3.0f;
// How far the finger's reach runs from the wash sphere back toward the camera.
constexpr float kReach = 5.0f;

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
  // Width swells while height shrinks, then both overshoot the other way: at 0.1 s the scale is
  // 1.18 by 0.78, at 0.22 s it is 0.94 by 1.08. Both curves must end at 1, the scale idle holds,
  // or the bottle would jump on the way back.
  squeeze->scale("", 0, AnimationCurve({{0, 1}, {0.1f, 1.18f}, {0.22f, 0.94f}, {0.35f, 1}}));
  squeeze->scale("", 1, AnimationCurve({{0, 1}, {0.1f, 0.78f}, {0.22f, 1.08f}, {0.35f, 1}}));
  l.addState("idle", Motion(idle));
  AnimatorState& s = l.addState("Use", Motion(squeeze));
  AnimatorTransition& back = s.addTransition("idle");
  back.hasExitTime = true;
  back.exitTime = 1;
  // Self transition lets a second tap restart a squeeze that is still playing.
  l.addAnyStateTransition("Use").when("Use").canTransitionToSelf = true;
  return ctl;
}

// A soap bubble: a thin film, thicker toward the rim, with a rainbow sheen that turns
// round it and two highlights; the tint of its bottle is multiplied in when drawn.
Image drawSoapBubble(int size) {
  Image img(size, size, 0x00000000u);
  // One pixel is kept free around the disc for its soft outline: size 96 gives R = 47. The size
  // must be above 2, or R drops to zero and the divisions by it fail.
  const float R = 0.5f * float(size) - 1.f;
  const Vec2 c(0.5f * float(size));
  auto spot = [](Vec2 p, Vec2 at, Vec2 r) {
    Vec2 d = (p - at) / r;
    return std::clamp(1.f - glm::dot(d, d), 0.f, 1.f);
  };
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      Vec2 p(float(x) + 0.5f, float(y) + 0.5f);
      Vec2 d = (p - c) / R;
      float r = glm::length(d);
      // Pixels outside the disc keep the transparent fill.
      if (r > 1.f) continue;
      float edge = std::clamp((1.f - r) * R, 0.f, 1.f);  // smooth outline
      float ang = std::atan2(d.y, d.x);
      float film = 0.22f + 0.5f * std::pow(r, 5.f);
      float rim = std::clamp((r - 0.86f) / 0.1f, 0.f, 1.f) * 0.6f;
      // The angle is doubled, so the colours run round the rim twice and meet without a seam where
      // atan2 jumps by a full turn. The offsets 2.1 and 4.2 put the three channels about a third
      // of a cycle apart.
      Vec3 sheen(0.5f + 0.5f * std::sin(ang * 2.f + r * 5.f), 0.5f + 0.5f * std::sin(ang * 2.f + r * 5.f + 2.1f),
                 0.5f + 0.5f * std::sin(ang * 2.f + r * 5.f + 4.2f));
      // The sheen's weight grows with r squared, from plain white at the centre to 35 percent at
      // the rim.
      Vec3 col = glm::mix(Vec3(1), sheen, 0.35f * std::pow(r, 2.f));
      // Highlight positions are in units of R from the image corner, not from the centre, which
      // lies near (1.02, 1.02) at size 96.
      float hl = std::max(spot(p / R, Vec2(0.62f, 1.32f), Vec2(0.26f, 0.16f)),
                          0.6f * spot(p / R, Vec2(1.36f, 0.64f), Vec2(0.09f, 0.07f)));
      col = glm::mix(col, Vec3(1), hl);
      // Film and rim may add up to more than 1 (0.72 + 0.6 at the outline), so the sum is clamped
      // before the edge fade scales it.
      float a = std::clamp(film + rim + hl, 0.f, 1.f) * edge;
      uint8_t* px = img.at(x, y);
      px[0] = uint8_t(col.r * 255.f);
      px[1] = uint8_t(col.g * 255.f);
      px[2] = uint8_t(col.b * 255.f);
      px[3] = uint8_t(a * 255.f);
    }
  return img;
}

// Changes the template itself, so it has to run before bubbles are copied from it. The tint and
// texture go into the shared material, which reaches whatever else uses that material.
void shapeBubbleTemplate(GameObject* bubble) {
  auto* mr = bubble->getComponent<MeshRenderer>();
  if (mr) {
    mr->mesh = std::make_shared<Mesh>(buildQuad(kBubbleSprite, kBubbleSprite, "Bubble"));
    if (MaterialPtr m = mr->sharedMaterial()) {
      m->setColor("_TintColor", Color(1));
      m->setMainTexture(artTexture("soap_bubble", [] { return drawSoapBubble(96); }));
    }
  }
  // A bubble is scaled (s, s, 1): a flat box keeps its trigger the size of the sprite
  // (a sphere would grow with the unscaled z).
  if (auto* sphere = bubble->getComponent<SphereCollider>()) sphere->setEnabled(false);
  auto* col = bubble->addComponent<BoxCollider>();
  col->isTrigger = true;
  // The box covers 80 percent of the sprite, 2.4 by 2.4, so a touch on the sprite's empty corners
  // mostly misses.
  col->size = Vec3(kBubbleSprite * 0.8f, kBubbleSprite * 0.8f, 0.3f);
  auto* pop = bubble->addComponent<SoundEmitter>();
  pop->Event = "hair/bubble_pop";
  auto* script = bubble->addComponent<BubbleScript>();
  script->ThisCollider = col;
  script->ThisRenderer = mr;
  script->ThisEmitter = pop;
}

}  // namespace

// Moves the colour 55 percent of the way to white: a channel of 0.2 becomes 0.2 * 0.45 + 0.55 =
// 0.64. Alpha is set afterwards because the mix blends it too.
Color bubbleColourOf(const Color& bottle) {
  Color c = glm::mix(bottle, Color(1), 0.55f);
  c.a = 1;
  return c;
}

// Turns the wash sphere's local z axis to the main camera, which carries the capsule along with
// it. When the two positions nearly coincide there is no usable direction, so the last rotation
// stays.
void WashReach::lateUpdate() {
  Camera* cam = Camera::main(world());
  if (!cam) return;
  Vec3 toCam = cam->transform().position() - transform().position();
  if (glm::length(toCam) > 1e-4f) transform().setRotation(lookRotation(toCam));
}

void attachHairAndBubbles(World& w, CharacterRig& rig) {
  GameObject* camObj = w.findIncludingInactive("Main Camera");
  auto* hub = camObj ? camObj->getComponent<GameManagerScript>() : nullptr;
  auto* nav = camObj ? camObj->getComponent<MenusAnimationsManager>() : nullptr;
  // Without the camera object or either of its two scripts nothing is built, and the template
  // stays as it was.
  if (!hub || !nav) return;

  GameObject* bubble = rig.bubbleTemplate.get();
  if (bubble) shapeBubbleTemplate(bubble);

  GameObject* obj = w.createObject("HairSystem");
  auto* hair = obj->addComponent<HairSystemScript>();
  hub->Sc_HairSystem = hair;
  hair->Sc_Manager = hub;
  hair->Zones = rig.hairZones;
  hair->HairObj = rig.hair;
  hair->BublePrefab = rig.bubbleTemplate;
  hair->HeadParent = rig.headParent;
  hair->WashSphere = rig.washSphere;
  // The slots are matched to rig.hairMaterials by position alone, so this order must follow the
  // rig's list. A shorter list leaves the remaining slots unset.
  MaterialPtr* mats[] = {&hair->BlondMat, &hair->BrownMat,  &hair->BlueMat,    &hair->BlackMat,
                         &hair->BleachedMat, &hair->GingerMat, &hair->PinkMat,  &hair->PurpleMat,
                         &hair->RainbowMat, &hair->SilverMat, &hair->RedBlackMat};
  for (size_t i = 0; i < std::size(mats) && i < rig.hairMaterials.size(); ++i) *mats[i] = rig.hairMaterials[i];
  hair->List_C_Bottles = rig.bottleColours;
  hair->BubbleColor = Color(0.92f, 0.97f, 1.f, 1.f);

  // the spray leaves the squeezed bottle on the interface, toward the head
  if (GameObject* fx = w.findIncludingInactive("BottleFx")) {
    fx->setLayer(kLayerUI);
    auto* ps = fx->getComponent<ParticleSystem>();
    hair->G_BottleFx = fx;
    hair->Ps_BottleFx = ps;
    if (ps) {
      hair->M_BottleFx = ps->material;
      ps->startSize = 0.7f;
      ps->startSpeed = 17.f;
      ps->startLifetime = 0.85f;
      ps->coneAngle = 16.f;
      ps->burstCount = 45;
      ps->emissionRate = 30;
      ps->duration = 0.35f;
      ps->gravity = Vec3(0, -6.f, 0);
      // Points almost straight up; the small z part keeps the direction off the exact up axis,
      // where a look rotation has no clear roll.
      fx->transform().setLocalRotation(lookRotation(Vec3(0, 1, 0.05f)));
    }
  }
  if (GameObject* stars = w.findIncludingInactive("StarCleaning")) nav->StarCleaning = stars->getComponent<ParticleSystem>();

  // the finger's reach: a capsule from the wash sphere back toward the camera
  if (GameObject* ws = rig.washSphere.get()) {
    if (auto* sphere = ws->getComponent<SphereCollider>()) w.destroy(sphere);
    auto* reach = ws->addComponent<CapsuleCollider>();
    reach->direction = 2;
    reach->radius = 0.3f;
    reach->height = kReach;
    // Half the length less one radius, 2.5 - 0.3 = 2.2, puts the centre of the rear cap on the
    // wash sphere. With the caps counted in the height, the capsule runs from z = -0.3 to 4.7.
    reach->center = Vec3(0, 0, kReach * 0.5f - reach->radius);
    // Starts disabled; the hair script receives the collider below as its WhashSphereCollider.
    reach->setEnabled(false);
    ws->addComponent<WashReach>();
    hair->WhashSphereCollider = reach;
  }

  // every bubble in one draw
  GameObject* batchObj = w.createObject("BubbleBatch");
  auto* batch = batchObj->addComponent<MeshBatch>();
  if (bubble)
    if (auto* mr = bubble->getComponent<MeshRenderer>())
      if (MaterialPtr m = mr->sharedMaterial()) batch->materials.push_back(m->clone());
  Ref<HairSystemScript> hairRef = hair;
  // Gathers the pooled bubbles that are active in the scene; the rest stay in the pool undrawn.
  // The weak reference gives an empty list once the hair script is gone.
  batch->sources = [hairRef](std::vector<Drawable*>& out) {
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
    if (!bt) continue;
    auto* button = bt->getComponent<ui::Button>();
    if (!button) continue;
    auto* anim = bt->addComponent<Animator>();
    anim->controller = bottleCtl;
    auto* squirt = bt->addComponent<SoundEmitter>();
    squirt->Event = "hair/bottle";
    // Colours are matched to names by index; a bottle without an entry gets white, which the
    // tinting leaves white.
    Color bubbles = bubbleColourOf(size_t(i) < rig.bottleColours.size() ? rig.bottleColours[size_t(i)] : Color(1));
    Ref<Animator> a = anim;
    Ref<SoundEmitter> e = squirt;
    button->onClick.add([hairRef, a] { if (hairRef) hairRef->AnimBottle(a.get()); }, "HairSystemScript.AnimBottle");
    // Added ahead of SpawnBubles so that, with listeners called in the order they were added, the
    // tint is set before bubbles appear. The colour and the name are captured by value because the
    // loop variables do not outlive the pass.
    button->onClick.add([hairRef, bubbles] { if (hairRef) hairRef->BubbleColor = bubbles; },
                        "HairSystemScript.BubbleColor");
    button->onClick.add([hairRef, name] { if (hairRef) hairRef->SpawnBubles(name); },
                        "HairSystemScript.SpawnBubles(" + name + ")");
    button->onClick.add([hairRef, e] { if (hairRef) hairRef->PlayHairSound(e.get()); }, "HairSystemScript.PlayHairSound");
  }

  // leaving the hair workshop takes the cap away (until the choreography does it)
  nav->CloseHair.add([hairRef] { if (hairRef) hairRef->DestroyBubbles(); }, "HairSystemScript.DestroyBubbles");
}

// The flag makes repeated calls harmless: a second step would build a second HairSystem and double
// the button listeners.
void registerHairAndBubbles() {
  static bool done = false;
  if (done) return;
  done = true;
  addCharacterSceneStep(attachHairAndBubbles);
}

}  // namespace mw
