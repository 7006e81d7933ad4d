// PNG out for every layer (gallery saves, screenshots, the renderer's pictures): a picture
// with rows bottom-up is encoded top-down into the file, written whole or not at all.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/rgb_picture.h"

namespace mw {

// Encodes width*height RGBA8 pixels, row 0 at the bottom, as PNG bytes; false when the
// encoder fails. The caller checks that `rgba` holds width*height*4 bytes.
bool encodePng(int width, int height, const uint8_t* rgba, std::vector<uint8_t>& png);

bool writePictureAsPng(const std::string& path, const PlatformPicture& pic, std::string* error = nullptr);

// A frame picture (RGB, top row first) as an RGB PNG; false on an invalid picture or a
// failed encoder.
bool encodePng(const RgbPicture& pic, std::vector<uint8_t>& png);
bool writePictureAsPng(const std::string& path, const RgbPicture& pic, std::string* error = nullptr);

}  // namespace mw
