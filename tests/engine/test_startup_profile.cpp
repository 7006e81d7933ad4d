// The start-up profile: nested steps are taken out of the ones around them, so the steps
// add up to the main thread's wall time; a step on another thread is told apart.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/startup_profile.h"

using namespace mw;

namespace {

void sleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

const StartupProfile::Step& step(const std::vector<StartupProfile::Step>& all, const std::string& name) {
  for (auto& s : all)
    if (s.name == name) return s;
  static StartupProfile::Step none;
  ADD_FAILURE() << "no step " << name;
  return none;
}

}  // namespace

TEST(StartupProfile, InnerStepsAreTakenOutOfOuterOnesAndOtherThreadsKeptApart) {
  StartupProfile::clear();
  StartupProfile::markMainThread();
  double t0 = StartupProfile::sinceStart();
  {
    StartupStep scene(StartupProfile::kScene);
    sleepMs(20);
    {
      StartupStep art(StartupProfile::kArt);
      sleepMs(40);
    }
    std::thread([] {
      StartupStep sound(StartupProfile::kSound);
      sleepMs(30);
    }).join();
  }
  double wall = StartupProfile::sinceStart() - t0;
  auto all = StartupProfile::steps();
  const auto &scene = step(all, StartupProfile::kScene), &art = step(all, StartupProfile::kArt),
             &sound = step(all, StartupProfile::kSound);
  EXPECT_GE(art.ms, 39);
  // The scene's own time holds its 20 ms and the 30 ms it waited for the other thread.
  EXPECT_GE(scene.ms, 49);
  EXPECT_LT(scene.ms, wall - art.ms + 0.5);
  EXPECT_NEAR(scene.ms + art.ms, wall, 0.5);
  EXPECT_EQ(sound.ms, 0);
  EXPECT_GE(sound.aside, 29);

  // Every step is printed, in start-up order, those that did not run at 0.
  std::string r = StartupProfile::report(wall);
  size_t at = 0;
  for (const char* n : {StartupProfile::kPlatform, StartupProfile::kFonts, StartupProfile::kArt,
                        StartupProfile::kSound, StartupProfile::kScene, StartupProfile::kFirstFrame,
                        "to first frame"}) {
    size_t p = r.find(n, at);
    ASSERT_NE(p, std::string::npos) << n << " in\n" << r;
    at = p;
  }
  EXPECT_NE(r.find("on other threads"), std::string::npos) << r;
  StartupProfile::clear();
}
