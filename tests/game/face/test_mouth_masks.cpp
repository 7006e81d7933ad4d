// The mouth masks' selector on a fixture of four animation state machines: the list
// keeping of the touch logic and the scene controls' onClick / ShowMask / HideMask.
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/engine.h"
#include "game/face/ChooseMouthMode.h"
#include "tests/support/fake_platform.h"

namespace mw {
namespace {

// The selector and its four animators live in one scene. The animators share a controller that has
// the two triggers and one state without transitions, so no state ever changes: a mask's reaction
// is read from the triggers its animator recorded.
struct Masks {
  FakePlatform platform;
  std::unique_ptr<Engine> engine;
  ChooseMouthMode* sel = nullptr;
  Animator* mask[4] = {};

  Masks() {
    EngineOptions o;
    o.fixedStep = true;
    engine = std::make_unique<Engine>(platform, o);
    World& w = engine->world();
    auto ctl = std::make_shared<AnimatorController>();
    ctl->addTrigger("Open");
    ctl->addTrigger("Close");
    ctl->addLayer("Base").addState("Closed", Motion(std::make_shared<AnimationClip>("Closed", true)));
    GameObject* g = w.createObject("MouthMasks");
    sel = g->addComponent<ChooseMouthMode>();
    for (int i = 0; i < 4; ++i) {
      mask[i] = w.createObject("Mask" + std::to_string(i), g)->addComponent<Animator>();
      mask[i]->controller = ctl;
      sel->Animators.push_back(mask[i]);
    }
    // The selector needs its four animators before this first frame, because the tests expect its
    // lists to be ready after it.
    engine->frame({}, {});
    triggers();  // forget the start
  }
  // The triggers set on each mask since the last call, as "0:Open 2:Close".
  std::string triggers() {
    std::string out;
    // Goes by mask index, so the string hides the order of calls on different masks: closing mask
    // 1 before or after opening mask 3 reads "1:Close 3:Open" both times.
    for (int i = 0; i < 4; ++i) {
      Json state = mask[i]->dumpState();
      for (const auto& t : state["triggersSinceDump"])
        out += (out.empty() ? "" : " ") + std::to_string(i) + ":" + t.get<std::string>();
    }
    return out;
  }
  // Follows the order of OpenMasks, so "02" also shows that mask 0 went in first; a mask listed
  // twice would give "022".
  std::string open() const {
    std::string out;
    for (auto& a : sel->OpenMasks)
      for (int i = 0; i < 4; ++i)
        if (a.get() == mask[i]) out += std::to_string(i);
    return out;
  }
};

TEST(MouthMasks, ListKeepingOpensAndClosesEachMaskOnce) {
  Masks m;
  EXPECT_EQ(m.sel->CloseMasks.size(), 4u) << "all closed when the scene starts";
  m.sel->OpenSpecificMask(0);
  m.sel->OpenSpecificMask(2);
  m.sel->OpenSpecificMask(2);  // already open: nothing
  EXPECT_EQ(m.triggers(), "0:Open 2:Open");
  EXPECT_EQ(m.open(), "02");
  EXPECT_EQ(m.sel->CloseMasks.size(), 2u);
  m.sel->CloseSpecificMask(1);  // already closed: nothing
  EXPECT_EQ(m.triggers(), "");
  m.sel->CloseAllMasks();
  EXPECT_EQ(m.triggers(), "0:Close 2:Close");
  EXPECT_EQ(m.open(), "");
  EXPECT_EQ(m.sel->CloseMasks.size(), 4u);
  m.sel->OpenAllMasks();
  EXPECT_EQ(m.triggers(), "0:Open 1:Open 2:Open 3:Open");
  EXPECT_TRUE(m.sel->CloseMasks.empty());
  m.sel->OpenSpecificMask(7);  // not a mask: logged, nothing else
  EXPECT_EQ(m.triggers(), "");
}

TEST(MouthMasks, SceneControls) {
  // The steps share one fixture and build on each other. onClick counts modes from 1 while the
  // triggers count masks from 0, so mode 2 opens mask 1.
  struct Step { const char* what; int mode; const char* triggers; int previous; };
  const Step steps[] = {{"onClick 2", 2, "1:Open", 2},
                        {"onClick 2 again", 2, "", 2},
                        {"onClick 4 closes 2", 4, "1:Close 3:Open", 4}};
  Masks m;
  for (const Step& s : steps) {
    m.sel->onClick(s.mode);
    EXPECT_EQ(m.triggers(), s.triggers) << s.what;
    EXPECT_EQ(m.sel->PreviousMode, s.previous) << s.what;
  }
  m.sel->isChecked = true;
  m.sel->onClick(1);
  EXPECT_EQ(m.triggers(), "") << "checked: onClick does nothing";
  m.sel->ShowMask(0);
  EXPECT_EQ(m.triggers(), "0:Open");
  EXPECT_EQ(m.sel->PreviousMode, 0);
  // Mask 3 is still open from onClick(4), but PreviousMode is 0 by now, so the mask closed is the
  // one passed in, not the previous one.
  m.sel->HideMask(3);
  EXPECT_EQ(m.triggers(), "3:Close");
  EXPECT_EQ(m.open(), "") << "the controls keep no lists";
}

}  // namespace
}  // namespace mw
