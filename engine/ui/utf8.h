// UTF-8 helpers for interface texts: decoding to code points (bad bytes become U+FFFD
// instead of stopping the text), encoding, and counting or trimming by characters.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace mw::ui {

std::vector<uint32_t> utf8Decode(const std::string& s);
std::string utf8Encode(uint32_t cp);
// Number of characters (code points) in s.
size_t utf8Length(const std::string& s);
// s without its last character (a whole multi-byte sequence).
std::string utf8DropLast(const std::string& s);
// The first n characters of s.
std::string utf8Prefix(const std::string& s, size_t n);

}  // namespace mw::ui
