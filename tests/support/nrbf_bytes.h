// Test helper: builds serialized bytes by hand (hex groups and length-prefixed strings),
// so expected files are written independently of the writer under test.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace mwtest {

struct Bytes {
  std::vector<uint8_t> v;
  // Hex digits; blanks are ignored: "05 FDFFFFFF".
  Bytes& hex(const std::string& s) {
    int hi = -1;
    for (char c : s) {
      int d = (c >= '0' && c <= '9') ? c - '0' : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : -1;
      if (d < 0) continue;
      if (hi < 0) hi = d;
      else { v.push_back(uint8_t(hi * 16 + d)); hi = -1; }
    }
    return *this;
  }
  // A 7-bit length-prefixed string.
  Bytes& str(const std::string& s) {
    size_t n = s.size();
    do {
      uint8_t b = n & 0x7F;
      n >>= 7;
      v.push_back(uint8_t(n ? (b | 0x80) : b));
    } while (n);
    v.insert(v.end(), s.begin(), s.end());
    return *this;
  }
  Bytes& i32(int32_t x) {
    for (int i = 0; i < 4; ++i) v.push_back(uint8_t(uint32_t(x) >> (8 * i)));
    return *this;
  }
  Bytes& add(const Bytes& o) {
    v.insert(v.end(), o.v.begin(), o.v.end());
    return *this;
  }
};

inline const char* kHeader = "00 01000000 FFFFFFFF 01000000 00000000";

// The boxed 32-bit integer that opens the settings file.
inline Bytes boxedInt(int32_t value) {
  return Bytes().hex(kHeader).hex("04 01000000").str("System.Int32").hex("01000000").str("m_value")
      .hex("00 08").i32(value).hex("0B");
}

struct RecordLayout {
  std::string library = "Mugwrinkle, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
  std::string className = "PurchaseSaver1";
  std::string enumName = "LangToChoose";
  int32_t enumId = -3;
  bool withRated = true;
};

// A settings record as the platform's serializer lays it out: library, class record with
// member names and types, the Language enumeration inline as its class, message end.
inline Bytes record(int32_t saveVersion, bool fx, bool music, int32_t lang, bool rated, const RecordLayout& s = {}) {
  Bytes b;
  b.hex(kHeader).hex("0C 02000000").str(s.library);
  b.hex("05 01000000").str(s.className).i32(s.withRated ? 5 : 4);
  b.str("SaveVersion").str("FxOn").str("MusicOn").str("Language");
  if (s.withRated) b.str("appAlreadyRated");
  b.hex("00 00 00 04").hex(s.withRated ? "00" : "");
  b.hex("08 01 01").str(s.enumName).hex("02000000").hex(s.withRated ? "01" : "");
  b.hex("02000000");
  b.i32(saveVersion).hex(fx ? "01" : "00").hex(music ? "01" : "00");
  b.hex("05").i32(s.enumId).str(s.enumName).hex("01000000").str("value__").hex("00 08 02000000").i32(lang);
  if (s.withRated) b.hex(rated ? "01" : "00");
  b.hex("0B");
  return b;
}

}  // namespace mwtest
