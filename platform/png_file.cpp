#include "platform/png_file.h"

#include "platform/files.h"

// The only copy of stb's encoder in the program; static, so its symbols stay private.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#pragma GCC diagnostic pop

#include <algorithm>
#include <vector>

namespace mw {

static void appendBytes(void* ctx, void* data, int size) {
  auto* out = static_cast<std::vector<uint8_t>*>(ctx);
  auto* p = static_cast<uint8_t*>(data);
  out->insert(out->end(), p, p + size);
}

bool encodePng(int width, int height, const uint8_t* rgba, std::vector<uint8_t>& png) {
  // Our rows run bottom-up, a PNG's top-down: the encoder starts at our last row and
  // steps back a row at a time (a negative stride), so no turned-over copy of a
  // frame-sized picture is made.
  const int row = width * 4;
  png.clear();
  return stbi_write_png_to_func(appendBytes, &png, width, height, 4, rgba + size_t(height - 1) * size_t(row), -row) != 0;
}

bool writePictureAsPng(const std::string& path, const PlatformPicture& pic, std::string* error) {
  if (pic.width <= 0 || pic.height <= 0 ||
      pic.rgba.size() != size_t(pic.width) * size_t(pic.height) * 4) {
    if (error) *error = path + ": picture is empty or its size does not match its pixels";
    return false;
  }
  std::vector<uint8_t> png;
  if (!encodePng(pic.width, pic.height, pic.rgba.data(), png)) {
    if (error) *error = path + ": PNG encoding failed";
    return false;
  }
  return files::writeWhole(path, png, error);
}

bool encodePng(const RgbPicture& pic, std::vector<uint8_t>& png) {
  png.clear();
  if (!pic.valid()) return false;
  return stbi_write_png_to_func(appendBytes, &png, pic.width, pic.height, 3, pic.rgb.data(), pic.width * 3) != 0;
}

bool writePictureAsPng(const std::string& path, const RgbPicture& pic, std::string* error) {
  if (!pic.valid()) {
    if (error) *error = path + ": picture is empty or its size does not match its pixels";
    return false;
  }
  std::vector<uint8_t> png;
  if (!encodePng(pic, png)) {
    if (error) *error = path + ": PNG encoding failed";
    return false;
  }
  return files::writeWhole(path, png, error);
}

}  // namespace mw
