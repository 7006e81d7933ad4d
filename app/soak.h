// The soak's measures: resident memory and object count sampled at a fixed wall-clock
// interval while the seeded monkey plays the character scene (tools/soak.cpp). The samples
// go into a CSV and a plot; memory that keeps growing after the first minute (a fitted
// slope above the limit) fails the run.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/image.h"

namespace mw {

namespace soak {

struct Sample {
  double seconds = 0;  // wall clock since the first frame
  long frame = 0;
  double rssMb = 0;
  size_t objects = 0;
  int workshop = -1;  // -1: no workshop navigation in the scene
};

// This process's resident memory now.
double residentMb();

// Least-squares slope of the resident memory over the samples from `afterSeconds` on,
// in MB per 10 minutes; unknown with fewer than three such samples.
struct Slope {
  bool known = false;
  double mbPer10Min = 0;
  double intercept = 0;  // MB at 0 s of the fitted line
  size_t samples = 0;
};
Slope memorySlope(const std::vector<Sample>& s, double afterSeconds = 60);
constexpr double kMaxSlopeMbPer10Min = 1.0;

std::string csvText(const std::vector<Sample>& s);
// Memory (blue, with its fitted line in red from the first minute) and the object count
// (green, on its own scale) against time, over a grid of minutes and 10 MB steps.
Image plot(const std::vector<Sample>& s, const Slope& slope, int width = 960, int height = 480);

}  // namespace soak
}  // namespace mw
