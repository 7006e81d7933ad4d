// Texture: CPU pixels with a lazily uploaded GL copy. A whole-texture change re-specifies
// the GL image; a region change goes up with one glTexSubImage2D of just that rectangle.
#include "engine/render/texture.h"

#include <GLES3/gl3.h>

#include <algorithm>

#include "engine/core/log.h"
#include "engine/render/gl_util.h"

namespace mw {

std::shared_ptr<Texture> Texture::create(int w, int h, uint32_t fillRgba) {
  return fromImage(Image(w, h, fillRgba));
}

std::shared_ptr<Texture> Texture::fromImage(Image img) {
  auto t = std::make_shared<Texture>();
  t->img_ = std::move(img);
  t->dirty_ = true;
  return t;
}

// The size is kept in img_ with no texels behind it, so width() and height() answer at once while
// the storage is only allocated by the first glId(). Sizes below 1 become 1.
std::shared_ptr<Texture> Texture::gpuOnly(int w, int h) {
  auto t = std::make_shared<Texture>();
  t->img_.width = std::max(1, w);
  t->img_.height = std::max(1, h);
  t->renderTarget_ = true;
  t->dirty_ = true;
  return t;
}

std::shared_ptr<Texture> Texture::createCoverage(int w, int h) {
  auto t = std::make_shared<Texture>();
  t->coverageOnly_ = true;
  t->coverageW_ = std::max(1, w);
  t->coverageH_ = std::max(1, h);
  t->coverage_.assign(size_t(t->coverageW_) * size_t(t->coverageH_), 0);
  t->dirty_ = true;
  return t;
}

// Only ever grows. The width stays the same, so the row-major bytes need no moving: a 4 x 2
// texture going to 3 rows keeps bytes 0 to 7 and gains zeros at 8 to 11.
void Texture::growCoverage(int h) {
  if (!coverageOnly_ || h <= coverageH_) return;
  coverageH_ = h;
  coverage_.resize(size_t(coverageW_) * size_t(coverageH_), 0);
  markDirty();
}

std::shared_ptr<Texture> Texture::load(const std::string& path) {
  Image img;
  std::string err;
  if (!readPng(path, img, &err)) {
    Log::write("Texture \"" + path + "\" could not be loaded (" + err + "); using the placeholder");
    auto t = fromImage(placeholderImage());
    t->name = path;
    return t;
  }
  auto t = fromImage(std::move(img));
  t->name = path;
  return t;
}

Texture::~Texture() {
  if (gl_ && gl::contextAvailable()) {
    GLuint id = gl_;
    glDeleteTextures(1, &id);
  }
}

bool Texture::dropPixels() {
  // A render target's texels come from the GPU and a coverage texture's live in coverage_, so
  // source could restore neither.
  if (!source || renderTarget_ || coverageOnly_) return false;
  img_.rgba.clear();
  img_.rgba.shrink_to_fit();
  return true;
}

bool Texture::release() {
  if (!dropPixels()) return false;
  if (gl_ && gl::contextAvailable()) {
    GLuint id = gl_;
    glDeleteTextures(1, &id);
  }
  // Zero makes the next glId() generate a new name and take the full upload path, which asks
  // source for the texels.
  gl_ = 0;
  markDirty();
  return true;
}

void Texture::markDirty() {
  dirty_ = true;
  dx0_ = dy0_ = dx1_ = dy1_ = 0;
}

void Texture::markDirty(int x, int y, int w, int h) {
  if (dirty_) return;  // the whole picture goes up anyway
  if (coverageOnly_) return markDirty();
  int x0 = std::max(0, x), y0 = std::max(0, y);
  int x1 = std::min(img_.width, x + w), y1 = std::min(img_.height, y + h);
  if (x1 <= x0 || y1 <= y0) return;
  if (dx1_ > dx0_ && dy1_ > dy0_) {  // grow the pending region to cover both
    x0 = std::min(x0, dx0_);
    y0 = std::min(y0, dy0_);
    x1 = std::max(x1, dx1_);
    y1 = std::max(y1, dy1_);
  }
  dx0_ = x0;
  dy0_ = y0;
  dx1_ = x1;
  dy1_ = y1;
}

// Binds the texture to the active unit only when it uploads; the early returns leave the bindings
// alone. Filter and wrap are set on that path too, so a change to linear or clampUv shows at the
// next upload.
unsigned Texture::glId() {
  if (!gl::contextAvailable()) return 0;
  bool fresh = gl_ == 0;
  if (fresh) {
    GLuint id = 0;
    glGenTextures(1, &id);
    gl_ = id;
  }
  if (!fresh && !dirty_ && !(dx1_ > dx0_ && dy1_ > dy0_)) return gl_;
  if (!fresh && renderTarget_) return gl_;  // the GPU owns a render target's pixels

  glBindTexture(GL_TEXTURE_2D, gl_);
  GLint filter = linear ? GL_LINEAR : GL_NEAREST;
  GLint wrap = clampUv ? GL_CLAMP_TO_EDGE : GL_REPEAT;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  if (coverageOnly_) {  // whole uploads only (region marks grow into the whole)
    // Rows are tightly packed single bytes. With the alignment of 4, a row 5 texels wide would be
    // read as 8 bytes, shearing the picture and running past the buffer.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, coverageW_, coverageH_, 0, GL_RED, GL_UNSIGNED_BYTE, coverage_.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    gl::checkError("coverage upload");
    dirty_ = false;
    dx0_ = dy0_ = dx1_ = dy1_ = 0;
    return gl_;
  }
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  if ((fresh || dirty_) && img_.rgba.empty() && source && !renderTarget_) {
    Image again = source();
    if (!again.empty()) img_ = std::move(again);
  }
  bool sizeOk = !img_.empty() && img_.rgba.size() == size_t(img_.width) * size_t(img_.height) * 4;
  if (fresh || dirty_) {
    // With a null pointer GL allocates the storage and leaves its contents undefined.
    const void* data = (renderTarget_ || !sizeOk) ? nullptr : img_.rgba.data();
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, std::max(1, img_.width), std::max(1, img_.height), 0,
                 GL_RGBA, GL_UNSIGNED_BYTE, data);
  } else if (sizeOk) {
    // The rectangle is read straight out of the full picture: GL steps a whole picture row at a
    // time and skips to the first texel. For a 100-wide picture and a corner at (10, 2), that is
    // texel 210, byte 840.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, img_.width);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, dx0_);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, dy0_);
    glTexSubImage2D(GL_TEXTURE_2D, 0, dx0_, dy0_, dx1_ - dx0_, dy1_ - dy0_, GL_RGBA,
                    GL_UNSIGNED_BYTE, img_.rgba.data());
    // Unpack settings belong to the context, so leaving them set would skew later uploads of other
    // textures.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
  }
  gl::checkError(name.empty() ? "texture upload" : ("texture upload " + name).c_str());
  dirty_ = false;
  dx0_ = dy0_ = dx1_ = dy1_ = 0;
  if (!keepPixels && !renderTarget_ && sizeOk) {
    img_.rgba.clear();
    img_.rgba.shrink_to_fit();
  }
  return gl_;
}

}  // namespace mw
