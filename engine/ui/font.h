// A font for interface texts: FreeType faces rasterised on demand at one base pixel
// size into a coverage atlas (one byte per texel). A glyph missing from the font comes
// from the fallback face. Fonts are shared per path; a missing or broken font file logs
// one line and gives the default font.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace mw {
class Texture;
}

namespace mw::ui {

struct Glyph {
  float advance = 0;           // base pixels
  int width = 0, height = 0;   // bitmap size in base pixels
  float bearingX = 0, bearingY = 0;  // left edge from pen, top edge above the baseline
  int atlasX = 0, atlasY = 0;  // top-left texel of the bitmap in the atlas
  bool inAtlas = false;
};

class Font {
 public:
  static constexpr int kBaseSize = 64;
  // The atlas is kAtlasSize wide and grows in height as glyphs come, from kAtlasFirstRows
  // rows (about three rows of glyphs: what a few texts take) up to kAtlasSize, each time
  // twice as tall: a whole square atlas held 4 MB on the CPU and as much on the GPU for
  // the few dozen glyphs a screen shows.
  static constexpr int kAtlasSize = 2048;
  static constexpr int kAtlasFirstRows = 256;

  // The font at `path` (shared); "" or a path that does not load gives the default font.
  static std::shared_ptr<Font> get(const std::string& path);
  static std::shared_ptr<Font> defaultFont();
  static const char* defaultPath();
  static const char* fallbackPath();

  ~Font();
  bool valid() const { return face_ != nullptr; }
  const std::string& path() const { return path_; }
  // Base-size metrics (pixels at kBaseSize).
  float ascender() const { return ascender_; }
  float descender() const { return descender_; }  // negative
  float lineHeight() const { return lineHeight_; }
  // Rasterises on first use; nullptr only when no face has the code point and no
  // replacement exists.
  const Glyph* glyph(uint32_t codepoint);
  bool hasGlyph(uint32_t codepoint);

  // Atlas coverage, kAtlasSize wide and atlasHeight() tall, row 0 first (the top of the
  // first glyph row).
  const std::vector<uint8_t>& atlas() const;  // empty for a font that did not open
  int atlasHeight() const;                    // 0 for a font that did not open
  uint8_t coverage(int x, int y) const { return atlas()[size_t(y) * kAtlasSize + size_t(x)]; }
  unsigned version() const { return version_; }
  // The atlas as a coverage texture (the renderer uploads it when it changed).
  Texture* texture() const { return atlas_.get(); }

 private:
  Font() = default;
  bool open(const std::string& path);
  const Glyph* rasterise(uint32_t cp);

  std::string path_;
  void* face_ = nullptr;      // FT_Face
  void* fallback_ = nullptr;  // FT_Face
  std::vector<uint8_t> faceBytes_, fallbackBytes_;  // the font files the faces read from
  float ascender_ = 0, descender_ = 0, lineHeight_ = 0;
  std::unordered_map<uint32_t, Glyph> glyphs_;
  std::shared_ptr<Texture> atlas_;
  int penX_ = 1, penY_ = 1, rowH_ = 0;
  bool fullLogged_ = false;
  unsigned version_ = 1;
};

}  // namespace mw::ui
