// Numbers written and read the same way under every locale.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/number_text.h"

namespace mw {
namespace {

// The decimals are held between 0 and 10: asking for 12 writes ten digits, and -2 writes none.
// Rounding can carry, so 19.96 becomes "20.0", and -0.04 loses its sign once it rounds to zero.
TEST(NumberText, FixedPointRoundsClampsItsDecimalsAndNamesWhatIsNoNumber) {
  struct Row { double v; int decimals; const char* text; };
  const Row rows[] = {{19.96, 1, "20.0"},  {20.06, 1, "20.1"},     {60, 1, "60.0"},  {59.99, 0, "60"},
                      {0.5, 12, "0.5000000000"}, {7.25, -2, "7"},   {-0.04, 1, "0.0"}, {-2.5, 1, "-2.5"},
                      {NAN, 1, "NaN"},     {INFINITY, 1, "Infinity"}, {-INFINITY, 2, "-Infinity"}};
  for (const Row& r : rows) EXPECT_EQ(fixedText(r.v, r.decimals), r.text) << r.v << " " << r.decimals;
  EXPECT_EQ(decimalText(12.5), "12.5");
  EXPECT_EQ(decimalText(3601), "3601");
  // Widened to double, 0.1f is about 0.10000000149, so this passes only if the digits stop at
  // float precision.
  EXPECT_EQ(decimalText(0.1f), "0.1");
}

// Spaces around the number and a leading plus are accepted. The words fixedText writes for NaN and
// the infinities are refused, so those don't read back.
TEST(NumberText, ReadingTakesTheWholeTextAsADecimalNumberOnly) {
  struct Row { const char* text; bool ok; double v; };
  const Row rows[] = {{"20.0", true, 20}, {" 20 ", true, 20}, {"+1.5", true, 1.5}, {"-3", true, -3},
                      {"1e2", true, 100}, {"20,0", false, 0}, {"", false, 0},      {"  ", false, 0},
                      {"NaN", false, 0},  {"nan", false, 0},  {"Infinity", false, 0}, {"20.0 FPS", false, 0},
                      {"+-2", false, 0},  {"0x10", false, 0}};
  for (const Row& r : rows) {
    double v = -1;
    EXPECT_EQ(readNumber(r.text, v), r.ok) << "'" << r.text << "'";
    // A refused row checks only the return value; its 0 is never compared with v.
    if (r.ok) {
      EXPECT_DOUBLE_EQ(v, r.v) << r.text;
    }
  }
}

}  // namespace
}  // namespace mw
