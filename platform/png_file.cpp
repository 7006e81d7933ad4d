#include "platform/png_file.h"

#include "platform/files.h"

// The engine's image module carries stb's public encoder; the platform sits below it,
// so it keeps a private (static) copy instead of reaching up a layer for the symbol.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#pragma GCC diagnostic pop

#include <vector>

namespace mw {

static void appendBytes(void* ctx, void* data, int size) {
  auto* out = static_cast<std::vector<uint8_t>*>(ctx);
  auto* p = static_cast<uint8_t*>(data);
  out->insert(out->end(), p, p + size);
}

bool writePictureAsPng(const std::string& path, const PlatformPicture& pic, std::string* error) {
  if (pic.width <= 0 || pic.height <= 0 ||
      pic.rgba.size() != size_t(pic.width) * size_t(pic.height) * 4) {
    if (error) *error = path + ": picture is empty or its size does not match its pixels";
    return false;
  }
  const size_t row = size_t(pic.width) * 4;
  std::vector<uint8_t> flipped(pic.rgba.size());
  for (int y = 0; y < pic.height; ++y)
    std::copy_n(&pic.rgba[size_t(pic.height - 1 - y) * row], row, &flipped[size_t(y) * row]);
  std::vector<uint8_t> png;
  if (!stbi_write_png_to_func(appendBytes, &png, pic.width, pic.height, 4, flipped.data(), int(row))) {
    if (error) *error = path + ": PNG encoding failed";
    return false;
  }
  return files::writeWhole(path, png, error);
}

}  // namespace mw
