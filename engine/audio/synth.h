// Procedural sound recipes: each recipe turns a handful of numbers into a mono sample
// buffer, so the sound bank is plain data and no recorded audio lives in the tree.
// Every recipe is deterministic (its noise comes from a seeded generator).
#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace mw {

class Synth {
 public:
  // Renders `recipe` with `args` (an object; a missing arg takes its default) at `rate`
  // samples per second into `out`, peak-normalised to args "peak" (default 0.7).
  // Unknown recipe, a non-object args or a bad value: false and `error` says which.
  // Looping recipes ("hum", "hiss", "pad", "squish", "wobble", "music") wrap their tails into
  // their heads so that the buffer loops without a seam.
  static bool render(const std::string& recipe, const nlohmann::json& args, int rate,
                     std::vector<float>& out, std::string& error);
  static const std::vector<std::string>& recipes();
};

}  // namespace mw
