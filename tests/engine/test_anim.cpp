// Animation: curves, state machine transitions (triggers, exit time, crossfade), Play,
// restart on reactivation, blend trees writing blend shapes, transforms and materials,
// and the dump.
#include <gtest/gtest.h>

#include <map>

#include "engine/anim/animation_system.h"
#include "engine/anim/animator.h"
#include "engine/render/blend_shape_target.h"
#include "engine/render/material_property_target.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/engine.h"
#include "tests/support/fake_platform.h"

using namespace mw;

namespace {

// Stands in for a skinned mesh renderer with its material.
struct FakeFace : Component, BlendShapeTarget, MaterialPropertyTarget {
  MW_COMPONENT(FakeFace)
  std::vector<std::string> shapes{"mouth_left", "mouth_right", "mouth_up", "mouth_down"};
  // Parallel to shapes: weight i belongs to name i, so the two must stay the same length.
  std::vector<float> weights = std::vector<float>(4, 0.f);
  std::map<std::string, float> floats;
  // The tint exists from the start while floats is empty; a test below relies on that to blend one
  // property from its present value and the other from nothing.
  std::map<std::string, Color> colors{{"_TintColor", Color(1, 1, 1, 1)}};

  int blendShapeIndex(const std::string& n) const override {
    for (size_t i = 0; i < shapes.size(); ++i)
      if (shapes[i] == n) return int(i);
    // -1 is how the animator learns that a shape is missing; it must not be passed on to the
    // weight functions.
    return -1;
  }
  // at() throws for a bad index, and -1 turns into a huge size_t, so a caller that skips the check
  // fails loudly instead of touching other memory.
  float blendShapeWeight(int i) const override { return weights.at(size_t(i)); }
  void setBlendShapeWeight(int i, float w) override { weights.at(size_t(i)) = w; }
  bool getFloat(const std::string& n, float& v) const override {
    auto it = floats.find(n);
    // On a miss v is left untouched, so the caller has to look at the result and choose its own
    // starting value.
    if (it == floats.end()) return false;
    v = it->second;
    return true;
  }
  bool getColor(const std::string& n, Color& v) const override {
    auto it = colors.find(n);
    if (it == colors.end()) return false;
    v = it->second;
    return true;
  }
  void setFloat(const std::string& n, float v) override { floats[n] = v; }
  void setColor(const std::string& n, const Color& c) override { colors[n] = c; }
};

// The callback runs before pose returns, so it may safely use references to the caller's locals.
// Without the last argument the clip does not loop.
ClipPtr pose(const std::string& name, std::function<void(AnimationClip&)> f, bool loop = false) {
  auto c = std::make_shared<AnimationClip>(name, loop);
  f(*c);
  return c;
}
AnimationCurve still(float v) { return AnimationCurve::constant(v); }

TEST(AnimationCurveTest, Interpolation) {
  // Keys are time and value, so this goes from 0 at time 0 to 10 at time 2. Outside the keys the
  // end values hold: -1 gives 0 and 9 gives 10.
  AnimationCurve lin = AnimationCurve::linear(0, 0, 2, 10);
  AnimationCurve step({{0, 1}, {1, 5}}, CurveMode::Constant);
  // With flat ends the value is 10(3t² - 2t³): 5 at the middle, and 10(0.1875 - 0.03125) = 1.5625
  // at a quarter.
  AnimationCurve smooth({{0, 0}, {1, 10}});  // flat ends: an ease in and out
  // The last two numbers of a key are its incoming and outgoing slope. A slope of 10 on both sides
  // of the one segment makes it straight; NAN stands on the outer sides, which that segment does
  // not use.
  AnimationCurve tangent({{0, 0, NAN, 10}, {1, 10, 10, NAN}});  // straight line by tangents
  struct Case {
    const AnimationCurve* c;
    float t, v;
  } cases[] = {
      {&lin, -1, 0}, {&lin, 0.5f, 2.5f}, {&lin, 2, 10}, {&lin, 9, 10},
      {&step, 0.99f, 1}, {&step, 1, 5},
      {&smooth, 0.5f, 5}, {&smooth, 0.25f, 1.5625f},
      {&tangent, 0.25f, 2.5f},
  };
  for (auto& c : cases) EXPECT_NEAR(c.c->evaluate(c.t), c.v, 1e-5) << "t " << c.t;
  EXPECT_FLOAT_EQ(AnimationCurve().evaluate(3), 0);

  // Automatic tangents never overshoot the keys' range around a peak.
  AnimationCurve peak({{0, 0}, {1, 10}, {2, 0}, {3, 4}});
  // Sampling finely across the keys catches a curve that swings below 0 or above 10 between them;
  // the small margin is for float rounding.
  for (float t = 0; t <= 3; t += 0.01f) {
    float v = peak.evaluate(t);
    EXPECT_GE(v, -1e-4f);
    EXPECT_LE(v, 10 + 1e-4f);
  }
  EXPECT_NEAR(peak.evaluate(1), 10, 1e-5);
}

class AnimTest : public ::testing::Test {
 protected:
  // The world has to be declared first: members are initialised in this order, and the objects
  // below are created in it. Clip paths start below Rig, where the Animator sits, hence
  // "Head/Jaw".
  World w;
  GameObject* root = w.createObject("Rig");
  GameObject* head = w.createObject("Head", root);
  GameObject* jaw = w.createObject("Jaw", head);
  FakeFace* face = head->addComponent<FakeFace>();
  ControllerPtr ctl = std::make_shared<AnimatorController>();
  Animator* anim = nullptr;

  // The log is shared by the whole test program, so without this the tests that count messages
  // would see those of earlier ones.
  void SetUp() override { Log::clear(); }
  // The tests finish building the controller before calling this, so the Animator starts with its
  // layers, states and default parameters in place.
  Animator* attach() {
    anim = root->addComponent<Animator>();
    anim->controller = ctl;
    return anim;
  }
  void step(float dt, int n = 1) {
    // Evaluates the animation system alone, without a frame, so no component's update or
    // lateUpdate runs in between. A dt of 0 writes the pose without moving time on.
    for (int i = 0; i < n; ++i) w.sys<AnimationSystem>().evaluate(dt);
  }
  float jawX() const { return jaw->transform().localPosition().x; }
  // idle (jaw x 0, looping) --React--> react (jaw x 1 .. 3 over 0.5 s) --exit--> idle
  void reactMachine() {
    ctl->addTrigger("React").addFloat("Blend", 0.25f);
    auto& l = ctl->addLayer("Base");
    // This reference is used again after the next addState, so addState has to leave references to
    // earlier states valid.
    auto& idle = l.addState("idle", pose("idle", [](AnimationClip& c) { c.position("Head/Jaw", 0, still(0)); }, true));
    auto& react = l.addState("react", pose("react", [](AnimationClip& c) {
      c.position("Head/Jaw", 0, AnimationCurve::linear(0, 1, 0.5f, 3));
    }));
    idle.addTransition("react").when("React");
    auto& back = react.addTransition("idle");
    // With no condition set, the exit time alone sends the machine back. It is counted in clip
    // lengths, so 1 means the end of the half-second clip.
    back.hasExitTime = true;
    back.exitTime = 1;
  }
};

TEST_F(AnimTest, TriggerMovesToStateAndExitTimeReturns) {
  reactMachine();
  attach();
  step(0.1f);
  EXPECT_EQ(anim->currentStateName(), "idle");
  anim->SetTrigger("React");
  step(0.1f);
  EXPECT_TRUE(anim->isInState(0, "react"));
  EXPECT_TRUE(anim->dumpState()["pendingTriggers"].empty()) << "used up by the transition";
  // The 0.1 s that took the trigger is not also spent in the new state, or the jaw would already
  // be at 1.4.
  EXPECT_NEAR(jawX(), 1, 1e-5);  // the new state plays from its start
  step(0.25f);
  // A quarter of a second is half the clip, and halfway from 1 to 3 is 2.
  EXPECT_NEAR(jawX(), 2, 1e-5);
  step(0.2f);
  EXPECT_EQ(anim->currentStateName(), "react");
  step(0.1f);  // past its end
  EXPECT_EQ(anim->currentStateName(), "idle");
  EXPECT_NEAR(jawX(), 0, 1e-5);

  // A trigger no transition of the present state reads stays pending until one does.
  anim->Play("react");
  anim->SetTrigger("React");
  // This step runs past the end of react and so goes back to idle. The trigger is still pending
  // then, but one step takes just one transition; the next step uses it.
  step(0.6f);
  EXPECT_EQ(anim->currentStateName(), "idle");
  step(0.01f);
  EXPECT_EQ(anim->currentStateName(), "react");
}

TEST_F(AnimTest, PlayStartsStateFromItsStart) {
  reactMachine();
  attach();
  anim->SetTrigger("React");
  step(0.1f);
  step(0.3f);
  ASSERT_EQ(anim->currentStateName(), "react");
  anim->Play("react", 0, 0);
  // Play takes effect at once, before any evaluation, but the jaw moves only when the next step
  // writes the pose.
  EXPECT_EQ(anim->normalizedTime(), 0);
  step(0);
  EXPECT_NEAR(jawX(), 1, 1e-5);
  anim->Play("idle");
  EXPECT_EQ(anim->currentStateName(), "idle");
  // A name that is not found leaves the present state running and is reported with the object's
  // name and the layer.
  anim->Play("nope");
  EXPECT_EQ(anim->currentStateName(), "idle");
  EXPECT_TRUE(Log::contains("Animator \"Rig\": no state \"nope\" in layer 0"));
  anim->Play("idle", 3);  // no such layer: logged, nothing else
  EXPECT_EQ(anim->currentStateName(), "idle");
}

TEST_F(AnimTest, ReactivationRestartsAtEntryWithDefaults) {
  reactMachine();
  attach();
  anim->SetFloat("Blend", 0.9f);
  anim->SetTrigger("React");
  step(0.1f);
  ASSERT_EQ(anim->currentStateName(), "react");
  anim->SetTrigger("React");  // pending
  root->setActive(false);
  step(0.1f);  // not evaluated while inactive
  // The jaw keeps the last pose written, the start of react; deactivating does not put it back.
  EXPECT_NEAR(jawX(), 1, 1e-5);
  root->setActive(true);
  // The restart happens inside setActive, with no step needed: the entry state, the default 0.25
  // and an empty trigger list are there straight away.
  EXPECT_EQ(anim->currentStateName(), "idle");
  EXPECT_FLOAT_EQ(anim->GetFloat("Blend"), 0.25f);
  EXPECT_TRUE(anim->dumpState()["pendingTriggers"].empty());
  // Restart and trigger in one go (deactivate, reactivate, set): the trigger counts.
  root->setActive(false);
  root->setActive(true);
  // Order matters: a trigger set before the deactivation is dropped, as shown above, while one set
  // after the reactivation survives to the next step.
  anim->SetTrigger("React");
  step(0.05f);
  EXPECT_EQ(anim->currentStateName(), "react");
}

TEST_F(AnimTest, ParameterErrorsAreLoggedOnceAndIgnored) {
  reactMachine();
  attach();
  anim->SetFloat("Missing", 1);
  anim->SetFloat("Missing", 2);
  anim->SetBool("Blend", true);  // wrong type
  // Two calls with the missing name leave one message, so a script that sets it in each frame does
  // not flood the log.
  EXPECT_EQ(Log::countPrefix("Animator \"Rig\": no float parameter \"Missing\""), 1);
  EXPECT_TRUE(Log::contains("Animator \"Rig\": no bool parameter \"Blend\""));
  EXPECT_FLOAT_EQ(anim->GetFloat("Blend"), 0.25f);
  // Reading an unknown float gives 0, and the earlier failed writes have not created it.
  EXPECT_FLOAT_EQ(anim->GetFloat("Missing"), 0);
}

TEST_F(AnimTest, CrossfadeBlendsOverItsDuration) {
  ctl->addTrigger("Go");
  auto& l = ctl->addLayer("Base");
  auto& a = l.addState("a", pose("a", [](AnimationClip& c) { c.position("Head/Jaw", 0, still(0)); }, true));
  l.addState("b", pose("b", [](AnimationClip& c) { c.position("Head/Jaw", 0, still(10)); }, true));
  // Both clips hold a constant, 0 and 10, so the jaw's x shows the blend weight directly, times
  // ten.
  a.addTransition("b").when("Go").duration = 0.2f;
  attach();
  anim->SetTrigger("Go");
  // The transition begins in this step at weight 0: the machine already names b as its state while
  // the pose is still that of a.
  step(0);
  EXPECT_TRUE(anim->isInTransition());
  EXPECT_EQ(anim->currentStateName(), "b");
  EXPECT_NEAR(jawX(), 0, 1e-5);
  // 0.1 of 0.2 seconds is half the crossfade, so x is halfway between 0 and 10.
  step(0.1f);
  EXPECT_NEAR(jawX(), 5, 1e-4);
  step(0.1f);
  EXPECT_FALSE(anim->isInTransition());
  EXPECT_NEAR(jawX(), 10, 1e-4);
}

TEST_F(AnimTest, LoopingExitTimeWaitsForTheNextLoop) {
  ctl->addBool("Leave");
  auto& l = ctl->addLayer("Base");
  auto& a = l.addState("a", pose("a", [](AnimationClip& c) {
    // x equals the time within the loop, so the jaw shows directly where the clip stands.
    c.position("Head/Jaw", 0, AnimationCurve::linear(0, 0, 1, 1));
  }, true));
  l.addState("b");
  auto& t = a.addTransition("b").when("Leave");
  t.hasExitTime = true;
  t.exitTime = 0.5f;
  attach();
  step(0.7f);  // past 0.5 with the condition false
  anim->SetBool("Leave", true);
  // From 0.7 to 1.2 the state passes neither 0.5 nor 1.5. A true condition is not enough by
  // itself; the step has to cross the exit point of some loop.
  step(0.5f);  // 1.2: the exit point is not met again yet
  EXPECT_EQ(anim->currentStateName(), "a");
  EXPECT_NEAR(jawX(), 0.2f, 1e-4) << "the looping clip wrapped";
  step(0.35f);  // 1.55 crosses 1.5
  EXPECT_EQ(anim->currentStateName(), "b");
}

TEST_F(AnimTest, TwoDimensionalBlendWritesBlendShapeWeights) {
  ctl->addFloat("mouth_x").addFloat("mouth_y");
  // Each clip writes all four shapes, its own at v and the rest at 0, so the clips blend over the
  // same channels and a weight reads as a percentage of the full shape.
  auto shape = [](const char* name, float v) {
    return pose(name, [=](AnimationClip& c) {
      for (const char* s : {"mouth_left", "mouth_right", "mouth_up", "mouth_down"})
        c.blendShape("Head", s, still(std::string(s) == name ? v : 0.f));
    });
  };
  // Rest sits at the centre and the four directions one unit away, so on an axis the distance from
  // the centre is the weight: -0.25 on x gives mouth_left 25.
  auto tree = std::make_shared<BlendTree>();
  tree->type = BlendTree::Freeform2D;
  tree->parameter = "mouth_x";
  tree->parameterY = "mouth_y";
  tree->add(shape("rest", 0), Vec2(0, 0))
      .add(shape("mouth_right", 100), Vec2(1, 0))
      .add(shape("mouth_left", 100), Vec2(-1, 0))
      .add(shape("mouth_up", 100), Vec2(0, 1))
      .add(shape("mouth_down", 100), Vec2(0, -1));
  ctl->addLayer("Mouth").addState("blend", Motion(tree));
  attach();
  struct Case {
    float x, y;
    float left, right, up, down;
  } cases[] = {
      {0, 0, 0, 0, 0, 0},
      {1, 0, 0, 100, 0, 0},
      {0.5f, 0, 0, 50, 0, 0},
      {-0.25f, 0, 25, 0, 0, 0},
      {0, -1, 0, 0, 0, 100},
      {3, 0, 0, 100, 0, 0},  // held at the outermost child
  };
  for (auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    anim->SetFloat("mouth_x", c.x);
    anim->SetFloat("mouth_y", c.y);
    step(0.02f);
    // The indices follow the order of names in FakeFace: left, right, up, down.
    EXPECT_NEAR(face->weights[0], c.left, 1e-3);
    EXPECT_NEAR(face->weights[1], c.right, 1e-3);
    EXPECT_NEAR(face->weights[2], c.up, 1e-3);
    EXPECT_NEAR(face->weights[3], c.down, 1e-3);
  }
  // Between two outer children the weight is shared and sums to the full pose.
  anim->SetFloat("mouth_x", 0.5f);
  anim->SetFloat("mouth_y", 0.5f);
  step(0.02f);
  float sum = face->weights[0] + face->weights[1] + face->weights[2] + face->weights[3];
  // At (0.5, 0.5) right and up lie equally near and must get equal weights. Their sum may fall
  // short of 100, since rest can take a share, but must not exceed it.
  EXPECT_GT(face->weights[1], 0);
  EXPECT_NEAR(face->weights[1], face->weights[2], 1e-3);
  EXPECT_LE(sum, 100 + 1e-3);
}

TEST_F(AnimTest, OneDimensionalBlendAndLayersDriveTransformsAndMaterial) {
  ctl->addFloat("Blend");
  auto tilt = [](float x, float deg) {
    return pose("tilt", [=](AnimationClip& c) {
      c.position("Head/Jaw", 0, still(x));
      c.euler("Head/Jaw", 2, still(deg));
    });
  };
  auto tree = std::make_shared<BlendTree>();
  tree->parameter = "Blend";
  // A Blend of 0.5 lies three quarters of the way from -1 to 1, so x is -0.25 + 0.75 = 0.5 and the
  // angle is -7.5 + 22.5 = 15 degrees.
  tree->add(tilt(-1, -30), -1.f).add(tilt(1, 30), 1.f);
  ctl->addLayer("Base").addState("tilt", Motion(tree));
  // A second layer at half weight fades the tint's alpha and writes a float.
  ctl->addLayer("Fx").addState("fade", pose("fade", [](AnimationClip& c) {
    // Component 3 is alpha, and only it is animated; red is checked below to have stayed at 1.
    c.materialColor("Head", "_TintColor", 3, still(0));
    c.materialFloat("Head", "_Glow", still(2));
  }));
  // Index 1 is the second layer added. At half weight the tint goes from alpha 1 halfway to 0, and
  // the float from 0 halfway to 2.
  ctl->layers[1].defaultWeight = 0.5f;
  // No clip writes y, so this value must outlast the evaluation although x of the same position is
  // animated.
  jaw->transform().setLocalPosition({0, 7, 0});
  attach();
  anim->SetFloat("Blend", 0.5f);
  step(0.02f);
  Vec3 p = jaw->transform().localPosition();
  EXPECT_NEAR(p.x, 0.5f, 1e-5);
  EXPECT_NEAR(p.y, 7, 1e-5) << "channels no clip animates are left alone";
  EXPECT_NEAR(jaw->transform().localEulerAngles().z, 15, 1e-3);
  EXPECT_NEAR(face->colors["_TintColor"].a, 0.5f, 1e-5);
  EXPECT_NEAR(face->colors["_TintColor"].r, 1, 1e-5);
  EXPECT_NEAR(face->floats["_Glow"], 1, 1e-5) << "missing property blends from 0";
  // At full weight the upper layer replaces what lies under it, so the alpha reaches 0 whatever it
  // was before.
  anim->setLayerWeight(1, 1);
  step(0.02f);
  EXPECT_NEAR(face->colors["_TintColor"].a, 0, 1e-5);
}

TEST_F(AnimTest, MissingTargetsAreLoggedOnce) {
  ctl->addLayer("Base").addState("s", pose("s", [](AnimationClip& c) {
    c.position("Head/Nose", 0, still(1));
    c.blendShape("Head", "no_such_shape", still(50));
    c.blendShape("Head/Jaw", "mouth_up", still(50));  // nothing there takes blend shapes
  }));
  attach();
  // Three evaluations meet the same missing targets, yet each problem is logged once; the search
  // for targets must not report afresh with every step.
  step(0.02f, 3);
  EXPECT_EQ(Log::countPrefix("Animator \"Rig\": no object at \"Head/Nose\""), 1);
  EXPECT_EQ(Log::countPrefix("Animator \"Rig\": no blend shape \"no_such_shape\""), 1);
  EXPECT_EQ(Log::countPrefix("Animator \"Rig\": nothing at \"Head/Jaw\" takes blend shapes"), 1);
}

TEST_F(AnimTest, DumpShowsStatesFloatsAndTriggersSinceLastDump) {
  reactMachine();
  attach();
  anim->SetTrigger("React");
  anim->SetTrigger("React");
  step(0.1f);
  Json d = anim->dumpState();
  EXPECT_EQ(d["layers"][0]["state"], "react");
  EXPECT_FLOAT_EQ(d["floats"]["Blend"].get<float>(), 0.25f);
  // Each call to SetTrigger is listed, so two sets show twice although they cause a single
  // transition.
  EXPECT_EQ(d["triggersSinceDump"], Json::array({"React", "React"}));
  // Taking the dump empties the list, so anything that dumps between two checks changes what the
  // second one sees.
  EXPECT_TRUE(anim->dumpState()["triggersSinceDump"].empty());

  anim->SetTrigger("React");
  Describer desc = describeOf(*anim);
  // The described fields come with the same list, which now holds only the trigger set after the
  // last dump.
  Json f = desc.fieldsJson();
  EXPECT_EQ(f["layers"][0]["state"], "react");
  EXPECT_EQ(f["triggersSinceDump"], Json::array({"React"}));
  // Script operations by name.
  desc.findOp("Play")->call(Json::array({"idle", 0, 0}));
  // Arguments are given by position as JSON, and the operations act at once: both results are
  // checked without a step.
  desc.findOp("SetFloat")->call(Json::array({"Blend", 0.75}));
  EXPECT_EQ(anim->currentStateName(), "idle");
  EXPECT_FLOAT_EQ(anim->GetFloat("Blend"), 0.75f);
}

TEST_F(AnimTest, InstantiatedAnimatorDrivesItsOwnCopy) {
  reactMachine();
  attach();
  step(0.02f);
  // The copy is made while the original stands in idle; both share the controller but must keep
  // separate states, triggers and targets.
  GameObject* copy = w.instantiate(root);
  Animator* a2 = copy->getComponent<Animator>();
  ASSERT_NE(a2, nullptr);
  a2->SetTrigger("React");
  // One call advances both animators, so a trigger or target wrongly shared between them would
  // move the original's jaw as well.
  w.sys<AnimationSystem>().evaluate(0.1f);
  Transform* jaw2 = copy->transform().find("Head")->find("Jaw");
  EXPECT_NEAR(jaw2->localPosition().x, 1, 1e-5);
  EXPECT_NEAR(jawX(), 0, 1e-5);
}

// Animation runs after update and before lateUpdate, so late controllers win over it.
struct LateReader : Component {
  MW_COMPONENT(LateReader)
  Transform* target = nullptr;
  std::vector<float> seenInUpdate, seenInLate;
  // target is followed without a check, so it must be set before the first frame runs.
  void update() override { seenInUpdate.push_back(target->localPosition().x); }
  void lateUpdate() override {
    seenInLate.push_back(target->localPosition().x);
    // Overwrites the pose after recording it; the next frame can then tell whether animation
    // writes before or after update.
    target->setLocalPosition({-5, 0, 0});
  }
};

TEST(AnimFrameTest, TheFrameEvaluatesBetweenUpdateAndLateUpdate) {
  FakePlatform platform;
  Engine engine(platform, EngineOptions{true, 0.1f});
  // Only the order of the frame's phases is under test, so nothing needs to be drawn.
  engine.skipRender = true;
  World& w = engine.world();
  GameObject* rig = w.createObject("Rig");
  GameObject* bone = w.createObject("Bone", rig);
  auto ctl = std::make_shared<AnimatorController>();
  ctl->addLayer("Base").addState("move", pose("move", [](AnimationClip& c) {
    // x equals the clip time in seconds, so with 0.1 s a frame the late readings must be 0.1 and
    // then 0.2.
    c.position("Bone", 0, AnimationCurve::linear(0, 0, 1, 1));
  }));
  rig->addComponent<Animator>()->controller = ctl;
  auto* reader = rig->addComponent<LateReader>();
  reader->target = &bone->transform();
  engine.frame({}, {});
  engine.frame({}, {});
  // Checked with ASSERT because the lines below index both frames' readings.
  ASSERT_EQ(reader->seenInLate.size(), 2u);
  EXPECT_NEAR(reader->seenInLate[0], 0.1f, 1e-5);
  EXPECT_NEAR(reader->seenInLate[1], 0.2f, 1e-5);
  EXPECT_NEAR(reader->seenInUpdate[1], -5, 1e-5);  // the late write held until the next pose
}

}  // namespace
