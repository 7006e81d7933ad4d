// libFuzzer target for the PNG reader: any bytes must end in a picture of a bounded size
// whose pixels the encoder writes and the reader reads back unchanged, or in an error,
// never a crash, a hang or unbounded memory.
// fuzz-sources: engine/render/image.cpp platform/png_file.cpp platform/files.cpp
// fuzz-max-len: 16384
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/image.h"
#include "platform/png_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  mw::Image img;
  std::string error;
  if (!mw::decodePng(data, size, img, &error)) {
    if (error.empty() || !img.empty()) __builtin_trap();
    return 0;
  }
  if (img.width <= 0 || img.height <= 0 || img.width > mw::kMaxPngSide || img.height > mw::kMaxPngSide)
    __builtin_trap();
  if (img.rgba.size() != size_t(img.width) * size_t(img.height) * 4) __builtin_trap();
  if (size_t(img.width) * size_t(img.height) <= 65536) {
    std::vector<uint8_t> png;
    if (!mw::encodePng(img.width, img.height, img.rgba.data(), png)) __builtin_trap();
    mw::Image back;
    if (!mw::decodePng(png.data(), png.size(), back, &error)) __builtin_trap();
    if (back.width != img.width || back.height != img.height || back.rgba != img.rgba) __builtin_trap();
  }
  return 0;
}
