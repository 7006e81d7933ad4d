// Frame time: real-time or fixed step, time scale, the fixed-step clock.
#pragma once

namespace mw {

struct Time {
  float deltaTime = 0;          // scaled seconds of this frame
  float unscaledDeltaTime = 0;  // real seconds of this frame
  float time = 0;               // scaled seconds since start
  float unscaledTime = 0;
  float timeScale = 1;
  float fixedDeltaTime = 0.02f;  // physics step
  float maximumDeltaTime = 1.0f / 3.0f;
  long frameCount = 0;
  float fixedTime = 0;
  bool inFixedStep = false;
  int targetFrameRate = 60;     // -1: as fast as possible
  int vSyncCount = 1;
};

}  // namespace mw
