// A scene's background load: its jobs run off the main thread, its main-thread steps in
// order only after every job, its checks hold it until they say true, the progress counts
// them all up to 0.9, the scene builds once at the end, and a world that goes mid-load
// waits for its workers.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/world.h"

namespace mw {
namespace {

TEST(ScenePreload, JobsOffTheMainThreadThenStepsInOrderThenOneBuild) {
  World w;
  std::thread::id main = std::this_thread::get_id();
  std::atomic<int> jobs{0}, jobsOnMain{0};
  std::mutex m;
  std::vector<int> order;
  int built = 0, jobsAtFirstStep = -1;
  w.registerScene(
      "Preloaded", -1, [&](World&) { ++built; },
      [&](World&) {
        ScenePreload p;
        for (int i = 0; i < 6; ++i)
          p.background.push_back([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            jobsOnMain += std::this_thread::get_id() == main;
            ++jobs;
          });
        for (int i = 0; i < 4; ++i)
          p.mainSteps.push_back([&, i] {
            if (i == 0) jobsAtFirstStep = jobs.load();
            EXPECT_EQ(std::this_thread::get_id(), main);
            std::lock_guard<std::mutex> g(m);
            order.push_back(i);
          });
        return p;
      });
  w.setPreloadStepBudget(0);  // one step a frame
  auto op = w.loadSceneAsync("Preloaded");
  std::vector<float> progress;
  for (int frame = 0; frame < 2000 && !op->isDone; ++frame) {
    w.advanceAsyncLoads();
    progress.push_back(op->progress);
    if (!op->isDone) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(op->isDone);
  EXPECT_EQ(jobs.load(), 6);
  EXPECT_EQ(jobsOnMain.load(), 0);
  EXPECT_EQ(jobsAtFirstStep, 6) << "uploads wait for every drawing";
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(built, 1);
  EXPECT_EQ(w.activeSceneName(), "Preloaded");
  for (size_t i = 1; i < progress.size(); ++i) EXPECT_GE(progress[i], progress[i - 1]);
  // Each step is a frame of its own, each of the ten pieces a tenth of 0.9; the scene
  // comes up in the frame after the last step's.
  ASSERT_GE(progress.size(), 4u);
  EXPECT_FLOAT_EQ(progress[progress.size() - 2], 0.9f);
  EXPECT_NEAR(progress[progress.size() - 3], 0.9f * 9 / 10, 1e-6);
  EXPECT_FLOAT_EQ(progress.back(), 1.0f);
}

TEST(ScenePreload, TheLoadWaitsForActivationAndAWorldGoingMidLoadWaitsForItsWorkers) {
  std::atomic<int> finished{0};
  {
    World w;
    w.registerScene(
        "Slow", -1, [](World&) {},
        [&](World&) {
          ScenePreload p;
          for (int i = 0; i < 3; ++i)
            p.background.push_back([&] {
              std::this_thread::sleep_for(std::chrono::milliseconds(30));
              ++finished;
            });
          p.mainSteps.push_back([] {});
          return p;
        });
    auto op = w.loadSceneAsync("Slow");
    op->allowSceneActivation = false;
    for (int i = 0; i < 200 && op->progress < 0.9f; ++i) {
      w.advanceAsyncLoads();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    w.advanceAsyncLoads();
    EXPECT_FALSE(op->isDone) << "held until activation is allowed";
    op->allowSceneActivation = true;
    w.advanceAsyncLoads();
    EXPECT_TRUE(op->isDone);

    finished = 0;
    auto again = w.loadSceneAsync("Slow");
    w.advanceAsyncLoads();
  }
  // The world is gone: no worker outlives it.
  int seen = finished.load();
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(finished.load(), seen);
}

TEST(ScenePreload, AWaitHoldsTheLoadUntilItSaysTrueAndCountsInTheProgress) {
  World w;
  int asked = 0, built = 0;
  bool ready = false;
  w.registerScene(
      "Waiting", -1, [&](World&) { ++built; },
      [&](World&) {
        ScenePreload p;
        p.mainSteps.push_back([] {});
        p.waits.push_back([&] {
          ++asked;
          return ready;
        });
        return p;
      });
  auto op = w.loadSceneAsync("Waiting");
  for (int i = 0; i < 5; ++i) w.advanceAsyncLoads();
  EXPECT_EQ(built, 0) << "the step is done, the check is not";
  EXPECT_FALSE(op->isDone);
  EXPECT_NEAR(op->progress, 0.9f / 2, 1e-6);
  EXPECT_EQ(asked, 5) << "asked once a frame";
  ready = true;
  w.advanceAsyncLoads();
  EXPECT_TRUE(op->isDone);
  EXPECT_EQ(built, 1);
  w.advanceAsyncLoads();
  EXPECT_EQ(asked, 6) << "not asked again once true";
}

}  // namespace
}  // namespace mw
