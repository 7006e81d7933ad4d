// A picture of a drawn frame as it leaves the engine (photos, screenshots, the gallery,
// the share sheet): RGB, 8 bits a channel, no alpha, row 0 at the top.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace mw {

struct RgbPicture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;  // width * height * 3, top row first

  bool valid() const {
    return width > 0 && height > 0 && rgb.size() == size_t(width) * size_t(height) * 3;
  }
  const uint8_t* at(int x, int y) const { return &rgb[(size_t(y) * size_t(width) + size_t(x)) * 3]; }
};

}  // namespace mw
