/*
 * Formats and parses with std::to_chars and std::from_chars, which ignore the locale; the words
 * written for non-finite values are refused on reading.
 */
#include "engine/core/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace mw {

namespace {

bool blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::string special(double v) {
  if (std::isnan(v)) return "NaN";
  return v < 0 ? "-Infinity" : "Infinity";
}

}  // namespace

std::string fixedText(double v, int decimals) {
  if (!std::isfinite(v)) return special(v);
  decimals = std::clamp(decimals, 0, 10);
  // The longest result, a sign, 309 digits, the point and 10 decimals, is 321 characters, so it
  // fits.
  char buf[400];
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
  std::string s(buf, r.ptr);
  // A value that rounds to zero keeps no minus sign ("-0.0" is not a reading).
  if (s[0] == '-' && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);
  return s;
}

std::string decimalText(double v) {
  if (!std::isfinite(v)) return special(v);
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, float(v));
  return std::string(buf, r.ptr);
}

bool readNumber(const std::string& text, double& out) {
  const char* b = text.data();
  const char* e = b + text.size();
  while (b < e && blank(*b)) ++b;
  while (e > b && blank(e[-1])) --e;
  // from_chars takes no leading plus, so one is skipped: "+5" reads as 5, while "+-5" keeps its
  // plus and fails.
  if (e - b > 1 && *b == '+' && b[1] != '-') ++b;
  double v = 0;
  auto [p, ec] = std::from_chars(b, e, v);
  // Leftover text, as in "12abc", fails here, and out keeps its old value.
  if (ec != std::errc() || p != e || b == e || !std::isfinite(v)) return false;
  out = v;
  return true;
}

}  // namespace mw
