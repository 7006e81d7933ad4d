/*
 * Builds four transparent pictures in front of the lips, one per mouth shape, and hands them to
 * the rig. They share one quad, but each has its own material and its own animator controller,
 * whose two looping clips drive that material's alpha and the object's scale. The Open and Close
 * triggers switch between the clips.
 */
#include "content/art_cache.h"
#include "content/character/builders.h"
#include "content/mesh_builder.h"
#include "content/ui_art.h"
#include "engine/anim/animator.h"

namespace mw {

namespace {

// A mask shows while open: it pops up and its glow breathes; closed it is clear.
ControllerPtr buildMaskController(const std::string& name) {
  auto ctl = std::make_shared<AnimatorController>();
  ctl->name = name;
  ctl->addTrigger("Open");
  ctl->addTrigger("Close");
  AnimatorLayer& l = ctl->addLayer("Base");
  l.entryState = "Closed";
  auto closed = std::make_shared<AnimationClip>("Closed", true);
  // Channel 3 of the colour is alpha. Both ends of the curve are 0, so the looping clip simply
  // holds the mask invisible.
  closed->materialColor("", "_Color", 3, AnimationCurve::linear(0, 0, 1, 0));
  for (int a = 0; a < 3; ++a) closed->scale("", a, AnimationCurve::linear(0, 0.8f, 1, 0.8f));
  auto open = std::make_shared<AnimationClip>("Open", true);
  // The first and last keys are equal, so the 0.9 second loop repeats without a jump.
  open->materialColor("", "_Color", 3, AnimationCurve({{0, 1.0f}, {0.45f, 0.75f}, {0.9f, 1.0f}}));
  for (int a = 0; a < 3; ++a) open->scale("", a, AnimationCurve({{0, 1.08f}, {0.45f, 1.0f}, {0.9f, 1.08f}}));
  l.addState("Closed", Motion(closed));
  l.addState("Open", Motion(open));
  l.addAnyStateTransition("Open").when("Open").duration = 0.12f;
  l.addAnyStateTransition("Closed").when("Close").duration = 0.2f;
  return ctl;
}

}  // namespace

void addMouthMasks(CharacterBuild& b) {
  World& w = b.w;
  const CharacterDef& d = b.d;
  Vec3 n;
  Vec3 p = b.head.front(0, d.mouthHeight, &n);
  // just in front of the lips, toward the camera (the head faces -z), facing it
  GameObject* masks = child(w, b.headRoot, "MouthMasks", p + n * 0.03f + Vec3(0, 0.04f, -0.2f));
  static const char* names[] = {"MouthMask_Mouth", "MouthMask_Smile", "MouthMask_Grin", "MouthMask_Zigzag"};
  MeshPtr quad = share(buildQuad(d.mouthWidth * 2.0f, d.mouthWidth * 1.0f, "MouthMask"));
  for (int i = 0; i < 4; ++i) {
    GameObject* m = child(w, masks, names[i]);
    // Alpha starts at 0, so the mask does not show before its animator has run.
    auto material = mat(ShaderKind::UnlitTransparent, Color(1, 1, 1, 0), names[i]);
    material->setMainTexture(artTexture(std::string("mouthMask/") + std::to_string(i),
                                        [i] { return drawMouthMask(i, 256, 128); }));
    meshOn(m, quad, material);
    m->addComponent<Animator>()->controller = buildMaskController(names[i]);
    // Pushed in loop order, so a mask's place in the list is its picture number, 0 to 3.
    b.rig->mouthMasks.push_back(m);
  }
}

}  // namespace mw
