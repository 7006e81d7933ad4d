// libFuzzer target for the key-value store reader: any text must end in a store whose
// values read back as what the text holds (a number out of the type's range as the
// caller's default) and whose saved text reads back the same, or in an empty store and
// the reason it is damaged, never a crash, a hang or unbounded memory.
// fuzz-sources: engine/core/prefs.cpp engine/core/log.cpp platform/files.cpp engine/core/json_text.cpp
// fuzz-max-len: 8192
// fuzz-dict: json.dict
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/core/prefs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  mw::Prefs prefs;
  std::string why;
  if (!prefs.loadText(text, why)) {
    if (why.empty() || !prefs.json().empty()) __builtin_trap();
    return 0;
  }
  const nlohmann::json& store = prefs.json();
  if (!store.is_object()) __builtin_trap();
  constexpr int kDefInt = -424242;
  constexpr float kDefFloat = -4242.5f;
  for (auto it = store.begin(); it != store.end(); ++it) {
    const nlohmann::json& v = it.value();
    const std::string& key = it.key();
    if (!prefs.hasKey(key)) __builtin_trap();
    int i = prefs.getInt(key, kDefInt);
    if (v.is_number_integer()) {
      bool fits = v.is_number_unsigned() ? v.get<uint64_t>() <= uint64_t(std::numeric_limits<int>::max())
                                         : v.get<int64_t>() >= std::numeric_limits<int>::min() &&
                                               v.get<int64_t>() <= std::numeric_limits<int>::max();
      if (fits ? i != int(v.get<int64_t>()) : i != kDefInt) __builtin_trap();
    } else if (i != kDefInt) {
      __builtin_trap();
    }
    float f = prefs.getFloat(key, kDefFloat);
    if (!std::isfinite(f)) __builtin_trap();
    if (v.is_number() && f != kDefFloat && f != float(v.get<double>())) __builtin_trap();
    if (!v.is_number() && f != kDefFloat) __builtin_trap();
    if (v.is_string() != (prefs.getString(key, "\x01") != "\x01" || v == "\x01")) __builtin_trap();
  }
  // What is saved reads back to the same store.
  mw::Prefs again;
  if (!again.loadText(prefs.savedText(), why) || again.json() != store) __builtin_trap();
  return 0;
}
