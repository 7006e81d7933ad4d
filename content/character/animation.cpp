/*
 * Builds the character's animator controller in code: a base layer with the idle, reaction and
 * pose states, then one layer per face parameter. poseClip turns a body pose into a clip, and the
 * base layer's states are made from such clips. Clips find their targets by object path, so
 * renaming a joint or a head object in the scene builders means changing the paths here too. The
 * face layers take their blend ends from the character's controller limits.
 */
#include "content/character/builders.h"
#include "content/meshes/body.h"
#include "content/meshes/face_parameters.h"

namespace mw {

namespace {

// A clip holding the body pose and the head parent's place and tilt; `bob` adds a small
// nod over the clip's length.
ClipPtr poseClip(const std::string& name, const BodyPose& p, float length, bool loop, float bob, float tiltExtra = 0) {
  auto c = std::make_shared<AnimationClip>(name, loop);
  // A constant still gets keys at both ends, so the curve spans the clip's whole length.
  auto hold = [&](float v) { return AnimationCurve::linear(0, v, length, v); };
  const std::pair<const char*, Vec3> joints[] = {{"Body/L_Shoulder", p.lShoulder},
                                                 {"Body/L_Shoulder/L_Elbow", p.lElbow},
                                                 {"Body/R_Shoulder", p.rShoulder},
                                                 {"Body/R_Shoulder/R_Elbow", p.rElbow}};
  for (auto& [path, e] : joints)
    for (int a = 0; a < 3; ++a) c->euler(path, a, hold(e[a]));
  for (int a = 0; a < 3; ++a) {
    if (a == 1 && bob != 0) {
      // With length 0.6 and bob 0.08 the head is 0.08 higher at 0.3 s and back in place at 0.6 s.
      // A negative bob dips instead.
      c->position("HeadParent", 1,
                  AnimationCurve({{0, p.headOffset.y}, {length * 0.5f, p.headOffset.y + bob}, {length, p.headOffset.y}}));
    } else {
      c->position("HeadParent", a, hold(p.headOffset[a]));
    }
    float tilt = p.headTilt[a] + (a == 2 ? tiltExtra : 0);
    // The sway on z starts and ends at the pose's own tilt, so it joins smoothly. For a pose tilt
    // of 0, an extra of 9 and a length of 0.8, it reaches 9 at 0.24 s and -5.4 at 0.56 s.
    if (a == 2 && tiltExtra != 0)
      c->euler("HeadParent", a, AnimationCurve({{0, p.headTilt[a]}, {length * 0.3f, tilt}, {length * 0.7f, -tilt * 0.6f}, {length, p.headTilt[a]}}));
    else
      c->euler("HeadParent", a, hold(p.headTilt[a]));
  }
  return c;
}

}  // namespace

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
  // Move blends the two idles: 0 is the calm one, 1 the swaying one, 0.5 an equal mix.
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
    // One-shot reactions play to their end and fade back to idle. The looping ones, Shower and
    // Selfie, get no way back here, so they run until another any-state trigger takes over.
    if (!r.loop) {
      AnimatorTransition& back = s.addTransition("tobrik_idle");
      back.hasExitTime = true;
      back.exitTime = 1;
      back.duration = 0.15f;
    }
    AnimatorTransition& in = base.addAnyStateTransition(r.state).when(r.trigger);
    in.duration = 0.1f;
    // Lets a trigger fired during its own reaction start it again.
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
    // The modulo closes the ring: with two extra poses the order is idle, first, second, idle.
    // These transitions belong to the listed states only, so a reaction state has none for "Pose".
    s.addTransition(names[(i + 1) % names.size()]).when("Pose").duration = 0.25f;
  }
  base.addAnyStateTransition("tobrik_idle").when("PoseIdle").duration = 0.2f;

  // one layer per face parameter: a 1D blend between the shape at the lower limit,
  // the rest face at 0 and the shape at the upper limit
  static const int ctlOf[10] = {1, 1, 2, 2, 3, 3, 4, 4, 0, 0};  // index into kControllerNames
  for (int i = 0; i < 10; ++i) {
    std::string p = kFaceParameters[size_t(i)];
    const AxisLimits& L = d.limits[size_t(ctlOf[i])];
    // Even parameters follow the controller's x axis and odd ones its y axis: i = 5 reads minY and
    // maxY of controller 3.
    float lo = (i % 2 == 0) ? L.minX : L.minY, hi = (i % 2 == 0) ? L.maxX : L.maxY;
    std::string path = i >= 8 ? "HeadParent/Head/Eyebrows" : "HeadParent/Head/Mouth";
    auto shapeClip = [&](float pos, float neg, const std::string& n) {
      auto c = std::make_shared<AnimationClip>(n, true);
      // Every clip sets both opposite shapes, so blending towards one also brings the other back
      // to 0.
      c->blendShape(path, blendShapePos(p), AnimationCurve::linear(0, pos, 1, pos));
      c->blendShape(path, blendShapeNeg(p), AnimationCurve::linear(0, neg, 1, neg));
      return c;
    };
    auto tree = std::make_shared<BlendTree>();
    tree->type = BlendTree::Simple1D;
    tree->parameter = p;
    // A limit of 0 gets no clip, since it would share its threshold with the rest clip. With lo =
    // -0.2, a value of -0.1 lies halfway and gives the negative shape a weight of 50.
    if (lo < 0) tree->add(Motion(shapeClip(0, 100, p + "_min")), lo);
    tree->add(Motion(shapeClip(0, 0, p + "_rest")), 0.f);
    if (hi > 0) tree->add(Motion(shapeClip(100, 0, p + "_max")), hi);
    AnimatorLayer& layer = ctl->addLayer(p);
    layer.addState(p, Motion(tree));
  }
  return ctl;
}

}  // namespace mw
