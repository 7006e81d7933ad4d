#include "engine/core/random.h"

namespace mw {

std::mt19937_64& Random::gen() {
  static std::mt19937_64 g(0x5eed5eedULL);
  return g;
}
void Random::seed(uint64_t s) { gen().seed(s); }

float Random::value() {
  // 24 random bits over 2^24 - 1 so that both 0 and 1 are reachable.
  uint64_t r = gen()() >> 40;
  return float(double(r) / double((1u << 24) - 1));
}
float Random::range(float a, float b) { return a + (b - a) * value(); }
int Random::range(int a, int b) {
  if (b <= a) return a;
  std::uniform_int_distribution<int> d(a, b - 1);
  return d(gen());
}

}  // namespace mw
