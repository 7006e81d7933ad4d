#include "engine/core/json_text.h"

namespace mw {

namespace {

// The deepest nesting of arrays and objects, counted outside strings; stops counting
// once it passes `limit`.
int nestingDepth(const std::string& text, int limit) {
  int depth = 0, deepest = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (inString) {
      if (c == '\\') ++i;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > deepest && (deepest = depth) > limit) return deepest;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return deepest;
}

}  // namespace

bool parseJsonText(const std::string& text, nlohmann::json& out, std::string& why) {
  if (nestingDepth(text, kMaxJsonDepth) > kMaxJsonDepth) {
    why = "arrays and objects nest more than " + std::to_string(kMaxJsonDepth) + " deep";
    return false;
  }
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (!j.is_discarded()) {
    out = std::move(j);
    return true;
  }
  // Parse again with exceptions on, only for the reason.
  try {
    (void)nlohmann::json::parse(text);
    why = "not valid JSON";
  } catch (const nlohmann::json::exception& e) {
    // nlohmann's messages start with "[json.exception.…] "; keep the readable part.
    std::string what = e.what();
    size_t br = what.find("] ");
    why = br == std::string::npos ? what : what.substr(br + 2);
  }
  return false;
}

}  // namespace mw
