/*
 * Turns code points into glyph metrics and coverage texels on first request and keeps both for the
 * life of the font. Fonts come from get() or defaultFont(), which call open() to load the faces
 * and create the atlas; glyph() then looks in its map and goes to rasterise() on a miss. Bitmaps
 * are packed left to right in rows, and the atlas grows downwards as rows fill. The FreeType
 * library, the path cache and the default font are shared by the whole process.
 */
#include "engine/ui/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <map>

#include "engine/core/log.h"
#include "engine/core/startup_profile.h"
#include "engine/render/texture.h"
#include "platform/files.h"

namespace mw::ui {

namespace {
// Font files beyond this are not read (the largest system fonts are a few MiB).
constexpr size_t kMaxFontFileBytes = size_t(64) << 20;

// Started once, on first use. A failed start is remembered as null, so it is logged once and
// openFace gives up early from then on.
FT_Library library() {
  static FT_Library lib = [] {
    FT_Library l = nullptr;
    if (FT_Init_FreeType(&l) != 0) {
      Log::write("FreeType could not start; interface texts are not drawn");
      l = nullptr;
    }
    return l;
  }();
  return lib;
}

// The face reads from `bytes`, which must live as long as it does.
FT_Face openFace(const std::string& path, std::vector<uint8_t>& bytes) {
  FT_Library lib = library();
  if (!lib || path.empty()) return nullptr;
  if (!files::readWhole(path, kMaxFontFileBytes, bytes)) return nullptr;
  FT_Face f = nullptr;
  if (FT_New_Memory_Face(lib, bytes.data(), FT_Long(bytes.size()), 0, &f) != 0) {
    bytes.clear();
    return nullptr;
  }
  if (FT_Set_Pixel_Sizes(f, 0, Font::kBaseSize) != 0) {
    FT_Done_Face(f);
    return nullptr;
  }
  return f;
}

// Weak entries let a font go with its last user; a later get() finds the entry expired and opens
// the file again.
std::map<std::string, std::weak_ptr<Font>>& cache() {
  static std::map<std::string, std::weak_ptr<Font>> c;
  return c;
}
}  // namespace

const char* Font::defaultPath() { return "/usr/share/fonts/opentype/comic-neue/ComicNeue-Bold.otf"; }
const char* Font::fallbackPath() { return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"; }

// The faces are closed in the body, before the members are destroyed, because they still read from
// faceBytes_ and fallbackBytes_.
Font::~Font() {
  if (face_) FT_Done_Face(static_cast<FT_Face>(face_));
  if (fallback_) FT_Done_Face(static_cast<FT_Face>(fallback_));
}

bool Font::open(const std::string& path) {
  StartupStep step(StartupProfile::kFonts);
  FT_Face f = openFace(path, faceBytes_);
  if (!f) return false;
  path_ = path;
  face_ = f;
  if (path != fallbackPath()) fallback_ = openFace(fallbackPath(), fallbackBytes_);
  // FreeType gives these metrics in 1/64 pixel: 3072 means 48 pixels.
  ascender_ = float(f->size->metrics.ascender) / 64.0f;
  descender_ = float(f->size->metrics.descender) / 64.0f;
  lineHeight_ = float(f->size->metrics.height) / 64.0f;
  atlas_ = Texture::createCoverage(kAtlasSize, kAtlasFirstRows);
  atlas_->name = "glyphs " + path;
  return true;
}

std::shared_ptr<Font> Font::get(const std::string& path) {
  if (path.empty()) return defaultFont();
  auto& c = cache();
  if (auto f = c[path].lock()) return f;
  std::shared_ptr<Font> f(new Font());
  if (!f->open(path)) {
    Log::write("Font not found: " + path + "; using the default font");
    auto d = defaultFont();
    // The static pointer in defaultFont() keeps d alive, so this weak entry does not expire and
    // the path is not tried again.
    c[path] = d;  // one line per missing path
    return d;
  }
  c[path] = f;
  return f;
}

std::shared_ptr<Font> Font::defaultFont() {
  static std::shared_ptr<Font> def = [] {
    std::shared_ptr<Font> f(new Font());
    if (f->open(defaultPath())) return f;
    Log::write(std::string("Font not found: ") + defaultPath() + "; using " + fallbackPath());
    std::shared_ptr<Font> g(new Font());
    if (g->open(fallbackPath())) return g;
    Log::write(std::string("Font not found: ") + fallbackPath() + "; interface texts are not drawn");
    // Returned even when it did not open: callers get a non-null font whose valid() is false and
    // whose glyph() gives nullptr.
    return g;
  }();
  return def;
}

bool Font::hasGlyph(uint32_t cp) {
  if (face_ && FT_Get_Char_Index(static_cast<FT_Face>(face_), cp)) return true;
  return fallback_ && FT_Get_Char_Index(static_cast<FT_Face>(fallback_), cp);
}

const Glyph* Font::glyph(uint32_t cp) {
  auto it = glyphs_.find(cp);
  if (it != glyphs_.end()) return &it->second;
  return rasterise(cp);
}

const Glyph* Font::rasterise(uint32_t cp) {
  StartupStep step(StartupProfile::kFonts);
  if (!face_) return nullptr;
  FT_Face face = static_cast<FT_Face>(face_);
  FT_UInt idx = FT_Get_Char_Index(face, cp);
  if (!idx && fallback_) {
    FT_Face fb = static_cast<FT_Face>(fallback_);
    if (FT_UInt j = FT_Get_Char_Index(fb, cp)) {
      face = fb;
      idx = j;
    }
  }
  // The two substitutes are excluded so that the glyph() call below cannot recurse without end. If
  // no face has them either, index 0, the face's own missing-glyph shape, is drawn.
  if (!idx && cp != 0xFFFD && cp != '?') {
    // Nothing has it: show the replacement mark rather than nothing.
    const Glyph* r = glyph(hasGlyph(0xFFFD) ? 0xFFFD : uint32_t('?'));
    if (r) glyphs_[cp] = *r;
    return r;
  }
  Glyph g;
  if (FT_Load_Glyph(face, idx, FT_LOAD_RENDER) != 0) {
    // An empty glyph is stored so that a failing load is not repeated on each request.
    glyphs_[cp] = g;
    return &glyphs_[cp];
  }
  FT_GlyphSlot s = face->glyph;
  g.advance = float(s->advance.x) / 64.0f;
  g.width = int(s->bitmap.width);
  g.height = int(s->bitmap.rows);
  g.bearingX = float(s->bitmap_left);
  g.bearingY = float(s->bitmap_top);
  if (g.width > 0 && g.height > 0) {
    // One free texel separates neighbours. At penX_ 2010 a glyph 40 wide needs 2051 of the 2048
    // columns, so a new row starts below the tallest glyph of this one.
    if (penX_ + g.width + 1 > kAtlasSize) {
      penX_ = 1;
      penY_ += rowH_ + 1;
      rowH_ = 0;
    }
    // Doubled until the glyph fits: penY_ 240 and height 50 need 291 rows, so 256 becomes 512.
    int rows = atlas_->height();
    while (penY_ + g.height + 1 > rows && rows < kAtlasSize) rows = std::min(kAtlasSize, rows * 2);
    atlas_->growCoverage(rows);
    // Even at full height there is no room: the glyph is still stored with its advance, but
    // inAtlas stays false.
    if (penY_ + g.height + 1 > rows) {
      if (!fullLogged_) Log::write("Font atlas full: " + path_ + "; further glyphs are not drawn");
      fullLogged_ = true;
    } else {
      g.atlasX = penX_;
      g.atlasY = penY_;
      g.inAtlas = true;
      for (int y = 0; y < g.height; ++y) {
        const unsigned char* src = s->bitmap.buffer + y * s->bitmap.pitch;
        uint8_t* dst = &atlas_->coverage()[size_t(penY_ + y) * kAtlasSize + size_t(penX_)];
        for (int x = 0; x < g.width; ++x) dst[x] = src[x];
      }
      penX_ += g.width + 1;
      rowH_ = std::max(rowH_, g.height);
      ++version_;
      atlas_->markDirty();
    }
  }
  glyphs_[cp] = g;
  // Elements of an unordered_map stay in place when it grows, so pointers handed out earlier
  // remain valid.
  return &glyphs_[cp];
}

int Font::atlasHeight() const { return atlas_ ? atlas_->height() : 0; }

const std::vector<uint8_t>& Font::atlas() const {
  static const std::vector<uint8_t> none;
  return atlas_ ? atlas_->coverage() : none;
}

}  // namespace mw::ui
