// The debug text registration, the debug scene's camera steps and the light readout.
#include <gtest/gtest.h>

#include "content/debug_scene.h"
#include "content/scenes.h"
#include "engine/engine.h"
#include "engine/render/texture.h"
#include "engine/ui/text.h"
#include "engine/ui/text_mesh.h"
#include "game/startup/DebugSceneManager.h"
#include "game/startup/DebugScript.h"
#include "tests/support/phone_engine.h"

namespace mw {
namespace {

// Fixture with two scenes: "Texts" holds two labels with a DebugScript each, of which Second alone
// is flagged active, and "Other" holds no DebugScript, so loading it leaves nothing to register.
struct Debug : PhoneEngine {
  Debug() {
    engine->skipRender = true;
    // The registered text is static and outlives a single test, so it is cleared here; otherwise
    // the test of calls before any start could begin with a text from an earlier one.
    DebugScript::T_DebugText = nullptr;
    w->registerScene("Texts", -1, [](World& world) {
      for (const char* name : {"First", "Second"}) {
        GameObject* g = world.createObject(name);
        g->addComponent<ui::Text>()->setText(std::string("left by the scene in ") + name);
        g->addComponent<DebugScript>()->B_DebugActive = std::string(name) == "Second";
      }
    });
    w->registerScene("Other", -1, [](World& world) { world.createObject("Nothing"); });
  }
  // The lookup must include inactive objects because First is hidden once its script has started.
  // The name has to exist in the loaded scene, as the result is used unchecked.
  ui::Text* text(const char* name) { return w->findIncludingInactive(name)->getComponent<ui::Text>(); }
};

TEST(DebugScript, CallsBeforeAnyStartDoNothing) {
  Debug d;
  DebugScript::AddDebugText("lost");
  DebugScript::GiveDebugText("lost too");
  // Loading builds the objects but does not start their scripts. The scene's own words therefore
  // survive until the first frame, whose starts empty both labels; the two lost messages are not
  // replayed.
  d.w->loadScene("Texts");
  EXPECT_EQ(d.text("First")->text(), "left by the scene in First") << "not started yet";
  d.frame();
  EXPECT_EQ(d.text("First")->text(), "");
  EXPECT_EQ(d.text("Second")->text(), "");
}

TEST(DebugScript, TheLastToStartWinsItsTextBeginsWithALineBreakAndGiveReplacesIt) {
  Debug d;
  d.w->loadScene("Texts");
  d.frame();
  ui::Text* first = d.text("First");
  ui::Text* second = d.text("Second");
  EXPECT_FALSE(first->gameObject()->activeSelf()) << "B_DebugActive false hides it";
  EXPECT_TRUE(second->gameObject()->activeSelf());
  // Both scripts register the same static, so the later start, Second's, overwrites First's. Added
  // text is appended after a line break to a label emptied at start, which is why even the first
  // message begins with one.
  ASSERT_EQ(DebugScript::T_DebugText.get(), second);
  DebugScript::AddDebugText("Scene Started");
  EXPECT_EQ(second->text(), "\nScene Started");
  DebugScript::AddDebugText("Mesh Attribution");
  EXPECT_EQ(second->text(), "\nScene Started\nMesh Attribution");
  EXPECT_EQ(first->text(), "");
  DebugScript::GiveDebugText("FirstMoy 1");
  EXPECT_EQ(second->text(), "FirstMoy 1");
}

TEST(DebugScript, AfterItsSceneIsGoneCallsDoNothing) {
  Debug d;
  d.w->loadScene("Texts");
  d.frame();
  ASSERT_TRUE(DebugScript::T_DebugText);
  d.w->loadScene("Other");
  d.frames(2);
  // The static reads as false once the label it pointed to went with its scene, which is what lets
  // the two calls below do nothing.
  EXPECT_FALSE(DebugScript::T_DebugText);
  DebugScript::AddDebugText("after");  // the sanitizer build catches a stale text here
  DebugScript::GiveDebugText("after");
  d.w->loadScene("Texts");
  d.frame();
  DebugScript::AddDebugText("again");
  EXPECT_EQ(d.text("Second")->text(), "\nagain") << "a new start registers again";
}

// Runs the real debug scene for one frame, so the manager has started and shown step zero before a
// test looks at it.
struct DebugSceneRun : PhoneEngine {
  DebugSceneManager* mgr = nullptr;
  DebugSceneRun() {
    engine->skipRender = true;
    registerAllScenes(*w);
    w->loadScene(DebugScene::kName);
    frame();
    mgr = w->findComponent<DebugSceneManager>();
  }
  bool active(const char* name) { return w->findIncludingInactive(name)->activeSelf(); }
  // Press and release fall in separate frames, and the pair must advance the manager by exactly
  // one step.
  void tap() {
    frame({TouchEvent{0, TouchPhase::Began, Vec2(500, 900)}});
    frame({TouchEvent{0, TouchPhase::Ended, Vec2(500, 900)}});
  }
};

TEST(DebugSceneManager, StartShowsStepZeroAndEveryTapStepsOnRoundTheThree) {
  DebugSceneRun s;
  ASSERT_NE(s.mgr, nullptr);
  struct Step { int step; bool main, ui, fond; const char* text; };
  // Start already shows step 0, so the first tap leads to 1. The fourth row repeats the first to
  // prove that the cycle goes on after wrapping from 2 to 0.
  const Step cycle[] = {{1, true, false, true, "Only MainCamera Active"},
                        {2, false, true, false, "Only UiCamera Active"},
                        {0, true, true, false, "Both Cameras Active"},
                        {1, true, false, true, "Only MainCamera Active"}};
  auto expectStep = [&](const Step& st) {
    EXPECT_EQ(s.mgr->currentStep(), st.step);
    EXPECT_EQ(s.active("Main Camera"), st.main);
    EXPECT_EQ(s.active("UICamera"), st.ui);
    EXPECT_EQ(s.active("FondMainCamera"), st.fond);
    EXPECT_EQ(s.mgr->T_TextIndication->text(), st.text);
  };
  expectStep({0, true, true, false, "Both Cameras Active"});
  for (const Step& st : cycle) {
    SCOPED_TRACE(st.text);
    s.tap();
    expectStep(st);
  }
}

TEST(LighSensor, WritesTheSensorsLuxIntoItsTextEveryFrame) {
  DebugSceneRun s;
  TextMesh* tm = s.w->findIncludingInactive("LightSensor")->getComponent<TextMesh>();
  ASSERT_NE(tm, nullptr);
  EXPECT_EQ(tm->text, "0") << "a fixed sensor at 0";
  s.platform.light.set(312.5f);
  s.frame();
  EXPECT_EQ(tm->text, "312.5");
  // As a float this is slightly more than 0.001, so the expected text also shows that the stray
  // digits are not printed.
  s.platform.light.set(1e-3f);
  s.frame();
  EXPECT_EQ(tm->text, "0.001");
  // the 3D text drew its line: wider than tall, with inked texels
  ASSERT_NE(tm->picture(), nullptr);
  const Image& img = tm->picture()->pixels();
  EXPECT_GT(img.width, img.height);
  int inked = 0;
  // Pixels are four bytes, RGBA, so starting at 3 and stepping by 4 visits the alpha bytes; a
  // texel counts as inked when it is more than half opaque.
  for (size_t i = 3; i < img.rgba.size(); i += 4) inked += img.rgba[i] > 128;
  EXPECT_GT(inked, 50);
}

}  // namespace
}  // namespace mw
