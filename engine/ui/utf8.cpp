/*
 * Converts between UTF-8 bytes and code points with strict checks, without ever reporting an
 * error. Each byte that can't begin a valid sequence gives one U+FFFD, and the scan resumes at the
 * very next byte. Length and prefix go through the decoder and count those replacements as
 * characters, while utf8DropLast works on the raw bytes alone.
 */
#include "engine/ui/utf8.h"

namespace mw::ui {

std::vector<uint32_t> utf8Decode(const std::string& s) {
  std::vector<uint32_t> out;
  out.reserve(s.size());
  size_t i = 0, n = s.size();
  while (i < n) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte's top bits give the length: 0xE2 >> 4 is 14, so three bytes. A stray
    // continuation byte such as 0x80 matches none and gives 0.
    int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + size_t(len) > n) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    uint32_t cp = len == 1 ? c : len == 2 ? (c & 0x1Fu) : len == 3 ? (c & 0x0Fu) : (c & 0x07u);
    bool ok = true;
    for (int k = 1; k < len; ++k) {
      unsigned char d = static_cast<unsigned char>(s[i + size_t(k)]);
      if ((d & 0xC0) != 0x80) { ok = false; break; }
      cp = (cp << 6) | (d & 0x3Fu);
    }
    // Smallest code point allowed per length, which rejects overlong forms: C0 80 decodes to 0,
    // below 0x80, and ends as two U+FFFD.
    static const uint32_t minFor[] = {0, 0, 0x80, 0x800, 0x10000};
    if (!ok || cp < minFor[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    out.push_back(cp);
    i += size_t(len);
  }
  return out;
}

std::string utf8Encode(uint32_t cp) {
  std::string s;
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
  if (cp < 0x80) {
    s += char(cp);
  } else if (cp < 0x800) {
    s += char(0xC0 | (cp >> 6));
    s += char(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    s += char(0xE0 | (cp >> 12));
    s += char(0x80 | ((cp >> 6) & 0x3F));
    s += char(0x80 | (cp & 0x3F));
  } else {
    s += char(0xF0 | (cp >> 18));
    s += char(0x80 | ((cp >> 12) & 0x3F));
    s += char(0x80 | ((cp >> 6) & 0x3F));
    s += char(0x80 | (cp & 0x3F));
  }
  return s;
}

size_t utf8Length(const std::string& s) { return utf8Decode(s).size(); }

std::string utf8DropLast(const std::string& s) {
  if (s.empty()) return s;
  size_t i = s.size() - 1;
  // Step back over continuation bytes, at most three.
  for (int k = 0; k < 3 && i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80; ++k) --i;
  return s.substr(0, i);
}

std::string utf8Prefix(const std::string& s, size_t n) {
  std::string out;
  auto cps = utf8Decode(s);
  for (size_t i = 0; i < cps.size() && i < n; ++i) out += utf8Encode(cps[i]);
  return out;
}

}  // namespace mw::ui
