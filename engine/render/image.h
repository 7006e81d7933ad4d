// A picture in memory: RGBA8, row 0 at the bottom (GL order), plus PNG read/write.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/rgb_picture.h"

namespace mw {

struct Image {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4

  Image() = default;
  Image(int w, int h, uint32_t fillRgba = 0xffffffffu);
  uint8_t* at(int x, int y) { return &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4]; }
  const uint8_t* at(int x, int y) const { return &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4]; }
  bool empty() const { return width <= 0 || height <= 0; }
};

// PNG on disk (rows top-down in the file, flipped on the way in and out).
// readPng: a file of at most kMaxPngFileBytes, decoded; false and `error` set on a
// missing, oversized or broken file.
constexpr size_t kMaxPngFileBytes = size_t(64) << 20;
bool readPng(const std::string& path, Image& out, std::string* error = nullptr);
// The decoder behind readPng, on bytes already read. Pictures wider or taller than
// kMaxPngSide, or of more than kMaxPngPixels, are refused before any pixel is made.
constexpr int kMaxPngSide = 8192;
constexpr long long kMaxPngPixels = 16ll * 1024 * 1024;
bool decodePng(const uint8_t* bytes, size_t size, Image& out, std::string* error = nullptr);
// Written whole or not at all (temporary file, then rename).
bool writePng(const std::string& path, const Image& img, std::string* error = nullptr);
// A frame picture (RGB, top row first) as an opaque Image (RGBA, rows bottom-up).
Image imageFromRgb(const RgbPicture& pic);
// A checkerboard used wherever a picture is missing, so the hole is visible.
Image placeholderImage(int w = 64, int h = 64);

}  // namespace mw
