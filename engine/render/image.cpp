// PNG in through stb_image and out through the platform's encoder and writer, the
// placeholder checkerboard, and the Image fill constructor.
#include "engine/render/image.h"

#include <array>
#include <cctype>
#include <cstring>
#include <limits>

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

uint32_t be32(const uint8_t* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

// CRC-32 as PNG chunks carry it (polynomial 0xEDB88320, reflected, inverted).
uint32_t crc32(const uint8_t* p, size_t n) {
  static const auto table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  uint32_t c = 0xFFFFFFFFu;
  for (size_t i = 0; i < n; ++i) c = table[(c ^ p[i]) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

// A chunk's type for a message: its four letters, anything else as '?'.
std::string chunkName(const uint8_t* type) {
  std::string n(reinterpret_cast<const char*>(type), 4);
  for (char& c : n)
    if (!std::isalpha(static_cast<unsigned char>(c))) c = '?';
  return n;
}

// Checks what the decoder trusts before it allocates: every chunk lies inside the bytes
// (it reserves a chunk's stated length before reading it), and the compressed pixel data
// can hold the picture the header states (it reserves the whole inflated picture up
// front; deflate packs at most 1032 bytes into one), and the picture is not larger than
// kMaxPngSide and kMaxPngPixels allow; and every chunk up to the end chunk is whole, its
// checksum right (a damaged file is refused, not decoded into a damaged picture).
// "" when the file may be decoded; `emptyPixelChunk`
// tells whether a pixel chunk holds nothing (the decoder copies from nowhere for one).
std::string checkPngLayout(const uint8_t* b, size_t size, bool& emptyPixelChunk) {
  emptyPixelChunk = false;
  static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (size < 8 || std::memcmp(b, kSignature, 8) != 0) return "not a PNG file";
  uint64_t w = 0, h = 0, bitsPerPixel = 0, compressed = 0;
  for (size_t at = 8;;) {
    if (size - at < 12) return "a chunk runs past the end of the file";
    uint32_t len = be32(b + at);
    const uint8_t* type = b + at + 4;
    if (len > size - at - 12) return "a chunk runs past the end of the file";
    if (crc32(type, 4 + size_t(len)) != be32(type + 4 + len))
      return "the " + chunkName(type) + " chunk's checksum is wrong (the file is damaged)";
    if (std::memcmp(type, "IHDR", 4) == 0 && len >= 13) {
      static const int kChannels[7] = {1, 0, 3, 1, 2, 0, 4};
      w = be32(type + 4);
      h = be32(type + 8);
      uint8_t depth = type[12], colour = type[13];
      bitsPerPixel = uint64_t(depth) * (colour < 7 ? kChannels[colour] : 0);
    } else if (std::memcmp(type, "IDAT", 4) == 0) {
      compressed += len;
      emptyPixelChunk = emptyPixelChunk || len == 0;
    } else if (std::memcmp(type, "IEND", 4) == 0) {
      break;
    }
    at += 12 + size_t(len);
  }
  if (w > uint64_t(kMaxPngSide) || h > uint64_t(kMaxPngSide) || w * h > uint64_t(kMaxPngPixels))
    return std::to_string(w) + "x" + std::to_string(h) + " pixels is larger than a picture may be";
  // (a row rounds up to whole bytes, and an interlaced one may round up once per pass)
  const uint64_t rowBytes = (w * bitsPerPixel + 7) / 8;
  if (h * rowBytes > 1032 * compressed + h + 1032) return "the compressed pixels are too few for the picture";
  return "";
}

// The file without its empty pixel chunks (an empty one adds nothing to the picture).
// Only for a layout checkPngLayout has passed.
std::vector<uint8_t> withoutEmptyPixelChunks(const uint8_t* b, size_t size) {
  std::vector<uint8_t> out(b, b + 8);
  for (size_t at = 8; at + 12 <= size;) {
    uint32_t len = be32(b + at);
    const uint8_t* type = b + at + 4;
    if (!(len == 0 && std::memcmp(type, "IDAT", 4) == 0)) out.insert(out.end(), b + at, b + at + 12 + len);
    if (std::memcmp(type, "IEND", 4) == 0) break;
    at += 12 + size_t(len);
  }
  return out;
}

}  // namespace

bool decodePng(const uint8_t* bytes, size_t size, Image& out, std::string* error) {
  if (size > size_t(std::numeric_limits<int>::max())) {
    setError(error, "not a readable PNG: the file is too large");
    return false;
  }
  bool emptyPixelChunk = false;
  if (std::string why = checkPngLayout(bytes, size, emptyPixelChunk); !why.empty()) {
    setError(error, "not a readable PNG: " + why);
    return false;
  }
  std::vector<uint8_t> trimmed;
  if (emptyPixelChunk) {
    trimmed = withoutEmptyPixelChunks(bytes, size);
    bytes = trimmed.data();
    size = trimmed.size();
  }
  int w = 0, h = 0, n = 0;
  stbi_uc* data = stbi_load_from_memory(bytes, int(size), &w, &h, &n, 4);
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

bool readPng(const std::string& path, Image& out, std::string* error) {
  std::vector<uint8_t> bytes;
  if (!files::readWhole(path, kMaxPngFileBytes, bytes, error)) return false;
  return decodePng(bytes.data(), bytes.size(), out, error);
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
  setError(error, f.message());
  return false;
}

Image imageFromRgb(const RgbPicture& pic) {
  if (!pic.valid()) return Image();
  Image img(pic.width, pic.height, 0x000000ffu);
  for (int y = 0; y < pic.height; ++y) {
    const uint8_t* src = pic.at(0, pic.height - 1 - y);
    uint8_t* dst = img.at(0, y);
    for (int x = 0; x < pic.width; ++x, src += 3, dst += 4) {
      dst[0] = src[0];
      dst[1] = src[1];
      dst[2] = src[2];
    }
  }
  return img;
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
