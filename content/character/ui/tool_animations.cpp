#include "content/character/ui/panels.h"
#include "engine/anim/animation_clip.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"

namespace mw {

namespace {

// A tool's "React": a quick squash and bounce of the tool itself, then still again.
ControllerPtr toolReactController() {
  static ControllerPtr ctl = [] {
    auto c = std::make_shared<AnimatorController>();
    c->name = "ToolReact";
    c->addTrigger("React");
    auto clip = std::make_shared<AnimationClip>("tool_react", false);
    for (int a = 0; a < 3; ++a) {
      float squash = a == 1 ? 0.88f : 1.12f;
      clip->scale("", a, AnimationCurve({{0, 1}, {0.09f, squash}, {0.2f, 2 - squash * 0.97f}, {0.32f, 1}}));
    }
    auto still = std::make_shared<AnimationClip>("tool_still", true);
    for (int a = 0; a < 3; ++a) still->scale("", a, AnimationCurve::linear(0, 1, 1, 1));
    AnimatorLayer& l = c->addLayer("Base");
    l.entryState = "Still";
    l.addState("Still", Motion(still));
    AnimatorState& react = l.addState("React", Motion(clip));
    react.addTransition("Still").hasExitTime = true;
    l.addAnyStateTransition("React").when("React");
    return c;
  }();
  return ctl;
}

}  // namespace

ControllerPtr swingController(const char* name, float maxTiltDegrees) {
  auto ctl = std::make_shared<AnimatorController>();
  ctl->name = name;
  ctl->addFloat("Blend", 0);
  ctl->addTrigger("React");
  AnimatorLayer& l = ctl->addLayer("Base");
  auto tilt = [](const char* clipName, float deg) {
    auto c = std::make_shared<AnimationClip>(clipName, true);
    c->euler("", 2, AnimationCurve::linear(0, deg, 1, deg));
    return c;
  };
  auto tree = std::make_shared<BlendTree>();
  tree->parameter = "Blend";
  tree->add(Motion(tilt("TiltLeft", -maxTiltDegrees)), -1)
      .add(Motion(tilt("Upright", 0)), 0)
      .add(Motion(tilt("TiltRight", maxTiltDegrees)), 1);
  l.addState("Tilt", Motion(tree));
  auto shake = std::make_shared<AnimationClip>("React", false);
  shake->euler("", 2, AnimationCurve({{0, 0}, {0.08f, 10}, {0.18f, -8}, {0.28f, 4}, {0.38f, 0}}));
  shake->scale("", 0, AnimationCurve({{0, 1}, {0.1f, 1.12f}, {0.38f, 1}}));
  shake->scale("", 1, AnimationCurve({{0, 1}, {0.1f, 1.12f}, {0.38f, 1}}));
  AnimatorState& st = l.addState("React", Motion(shake));
  AnimatorTransition& back = st.addTransition("Tilt");
  back.hasExitTime = true;
  back.exitTime = 1;
  l.addAnyStateTransition("React").when("React").canTransitionToSelf = true;
  return ctl;
}

// The tools' own animations (the brush's, the sponge's and the shower's come with them), the grimace help's close button and the pose workshop's
// close-selfie button sit on the tools the workshop builders made.
void addToolAnimations(UiKit& u, GameObject* root) {
  (void)root;
  for (const char* n : {"Makeup_Lamp", "Makeup_EraseAll", "Grimace_EraseAll", "Grimace_Help", "PoseBtn", "ZoomInBtn",
                        "ZoomOutBtn"})
    if (GameObject* g = u.w.findIncludingInactive(n)) g->addComponent<Animator>()->controller = toolReactController();
  // The two pull cords swing from the top with the finger's sideways drag.
  for (const char* n : {"Grimace_Random", "Pose_Background"})
    if (GameObject* g = u.w.findIncludingInactive(n)) g->addComponent<Animator>()->controller = swingController(n, 20);
  // The help shows where the face can be pulled; its close button stands beside it.
  if (GameObject* grimace = u.w.findIncludingInactive("GrimacePanel")) {
    GameObject* close = u.iconButton("CloseHelpButton", grimace, Icon::Close, u.accent.purple, Vec2(1, 1),
                                     Vec2(-115, -500), 130);
    close->setActive(false);
  }
}

}  // namespace mw
