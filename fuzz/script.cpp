// libFuzzer target for the input script reader: any text must end in actions in frame
// order whose numbers are finite, or in one "script:LINE: ..." error, never a crash, a
// hang or unbounded memory.
// fuzz-sources: app/script.cpp engine/core/input.cpp platform/platform.cpp platform/permissions.cpp platform/gallery.cpp platform/background_writer.cpp platform/png_file.cpp engine/core/json_text.cpp platform/files.cpp
// fuzz-max-len: 8192
// fuzz-dict: json.dict
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  mw::Script script;
  std::string error;
  if (!mw::Script::parse(text, script, error)) {
    if (error.rfind("script:", 0) != 0) __builtin_trap();
    if (!script.empty()) __builtin_trap();  // nothing half-read is kept
    return 0;
  }
  long last = 0;
  int lastLine = 0;
  for (const mw::ScriptAction& a : script.actions()) {
    if (a.at < last || a.line <= lastLine) __builtin_trap();
    last = a.at;
    lastLine = a.line;
    for (float f : {a.x, a.y, a.dx, a.dy})
      if (!std::isfinite(f)) __builtin_trap();
    if (a.id < 0) __builtin_trap();
    if (a.kind == mw::ScriptAction::Touch && a.hasPoint == !a.object.empty()) __builtin_trap();
  }
  if (!script.empty() && script.at(script.lastFrame()).empty()) __builtin_trap();
  return 0;
}
