// Seedable random draws with the game's two range rules: a float from [a, b] may take
// both ends; a whole number from a to b excludes b.
#pragma once
#include <cstdint>
#include <random>

namespace mw {

class Random {
 public:
  static void seed(uint64_t s);
  static float range(float a, float b);  // [a, b], both ends possible
  static int range(int a, int b);        // [a, b) ; a when b <= a
  static float value();                  // [0, 1]
 private:
  static std::mt19937_64& gen();
};

}  // namespace mw
