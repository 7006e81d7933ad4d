// PNG in through stb_image and out through the platform's encoder and writer, the
// placeholder checkerboard, and the Image fill constructor.
#include "engine/render/image.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/files.h"
#include "platform/png_file.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>

namespace mw {

Image::Image(int w, int h, uint32_t fillRgba) : width(w < 0 ? 0 : w), height(h < 0 ? 0 : h) {
  rgba.resize(size_t(width) * size_t(height) * 4);
  const uint8_t px[4] = {uint8_t(fillRgba >> 24), uint8_t(fillRgba >> 16), uint8_t(fillRgba >> 8),
                         uint8_t(fillRgba)};
  for (size_t i = 0; i < rgba.size(); i += 4) std::memcpy(&rgba[i], px, 4);
}

namespace {

void setError(std::string* error, std::string msg) {
  if (error) *error = std::move(msg);
}

// Rows are stored bottom-up in memory and top-down in the file.
void flipRows(const uint8_t* src, uint8_t* dst, int w, int h) {
  size_t row = size_t(w) * 4;
  for (int y = 0; y < h; ++y) std::memcpy(dst + size_t(h - 1 - y) * row, src + size_t(y) * row, row);
}

}  // namespace

bool readPng(const std::string& path, Image& out, std::string* error) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    setError(error, std::string("cannot open: ") + std::strerror(errno));
    return false;
  }
  int w = 0, h = 0, n = 0;
  stbi_uc* data = stbi_load_from_file(f, &w, &h, &n, 4);
  std::fclose(f);
  if (!data) {
    const char* why = stbi_failure_reason();
    setError(error, std::string("not a readable PNG: ") + (why ? why : "unknown"));
    return false;
  }
  Image img;
  img.width = w;
  img.height = h;
  img.rgba.resize(size_t(w) * size_t(h) * 4);
  flipRows(data, img.rgba.data(), w, h);
  stbi_image_free(data);
  out = std::move(img);
  return true;
}

bool writePng(const std::string& path, const Image& img, std::string* error) {
  if (img.empty() || img.rgba.size() != size_t(img.width) * size_t(img.height) * 4) {
    setError(error, "image is empty or its pixel buffer has the wrong size");
    return false;
  }
  std::vector<uint8_t> png;
  if (!encodePng(img.width, img.height, img.rgba.data(), png)) {
    setError(error, "PNG encoding failed");
    return false;
  }
  // Missing folders are not made: a picture aimed at one fails with "cannot create".
  files::WriteFailure f;
  if (files::writeWholeOrFail(path, png.data(), png.size(), false, &f)) return true;
  using Step = files::WriteFailure::Step;
  if (f.step == Step::Create)
    setError(error, "cannot create " + f.file + ": " + f.reason());
  else if (f.step == Step::Rename)
    setError(error, "cannot rename to " + path + ": " + f.reason());
  else
    setError(error, "write failed for " + f.file);
  return false;
}

Image placeholderImage(int w, int h) {
  Image img(w, h);
  const int cell = 8;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      bool on = ((x / cell) + (y / cell)) % 2 == 0;
      uint8_t* p = img.at(x, y);
      p[0] = on ? 255 : 40;
      p[1] = on ? 0 : 40;
      p[2] = on ? 255 : 40;
      p[3] = 255;
    }
  return img;
}

}  // namespace mw
