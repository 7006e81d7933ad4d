// libFuzzer target for the character file reader: any text must end in a character whose
// every field is inside its range and every min is not above its max, or in one error
// that names the source, never a crash, a hang or unbounded memory.
// fuzz-sources: content/character_def.cpp engine/core/mathutil.cpp engine/core/json_text.cpp platform/files.cpp
// fuzz-max-len: 16384
// fuzz-dict: json.dict
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "content/character_def.h"

namespace {

void checkLimits(const mw::AxisLimits& l) {
  const float v[] = {l.minX, l.maxX, l.minY, l.maxY, l.minZ, l.maxZ};
  for (float f : v)
    if (!std::isfinite(f)) __builtin_trap();
  if (l.minX > l.maxX || l.minY > l.maxY || l.minZ > l.maxZ) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string error;
  auto def = mw::parseCharacter(text, "fuzz.json", error);
  if (!def) {
    if (error.rfind("fuzz.json: ", 0) != 0) __builtin_trap();  // a failure names its source
    return 0;
  }
  if (!error.empty()) __builtin_trap();
  if (mw::characterIndex(def->key) < 0 || def->id < 0 || def->id > 5) __builtin_trap();
  if (mw::hairColourIndex(def->hairColour) < 0) __builtin_trap();
  for (const auto& l : def->limits) checkLimits(l);
  checkLimits(def->eyeTarget);
  const float sizes[] = {def->headWidth, def->headHeight, def->headDepth, def->jaw, def->eyeSize,
                         def->noseSize, def->earSize, def->mouthWidth, def->bodyWidth};
  for (float f : sizes)
    if (!(f > 0) || !std::isfinite(f)) __builtin_trap();
  return 0;
}
