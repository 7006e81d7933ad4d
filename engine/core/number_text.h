// Numbers as text the same way under every locale ("20.0", never "20,0"): what the game
// writes it can read back, whatever language the device speaks.
#pragma once
#include <string>

namespace mw {

// Fixed-point with `decimals` digits after the point (clamped to 0..10); a value that is
// not a number reads "NaN", infinities "Infinity" and "-Infinity".
std::string fixedText(double v, int decimals);
// The shortest text that reads back as the same float ("12.5", "3601").
std::string decimalText(double v);
// The whole text as a decimal number (leading and trailing blanks allowed); false for
// anything else, "NaN" and the infinities included.
bool readNumber(const std::string& text, double& out);

}  // namespace mw
