// A texture: CPU pixels (the texture painter and procedural art write them) plus a GL
// texture uploaded lazily when dirty. Without GL (null renderer) glId() is 0. Most are
// RGBA; a coverage texture holds one byte per texel (text glyphs) and is drawn as the
// alpha of the vertex colour. A picture that can be made again (its `source`) need hold
// neither copy while it is not shown.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/image.h"

namespace mw {

// Shared ownership lets the renderer tie a render target's frame buffer to the texture's
// lifetime (weak_from_this), so the frame buffer lives exactly as long as the texture.
class Texture : public std::enable_shared_from_this<Texture> {
 public:
  static std::shared_ptr<Texture> create(int w, int h, uint32_t fillRgba = 0xffffffffu);
  static std::shared_ptr<Texture> fromImage(Image img);
  // A w x h picture that lives on the GPU only (as a render target): pixels() is empty,
  // the GPU fills it (Renderer::requestCaptureWithTexture).
  static std::shared_ptr<Texture> gpuOnly(int w, int h);
  // One byte of coverage per texel, all 0; row 0 first.
  static std::shared_ptr<Texture> createCoverage(int w, int h);
  // Loads a PNG; a missing or broken file logs one line naming it and gives the
  // placeholder picture.
  static std::shared_ptr<Texture> load(const std::string& path);
  ~Texture();

  int width() const { return coverageOnly_ ? coverageW_ : img_.width; }
  int height() const { return coverageOnly_ ? coverageH_ : img_.height; }
  bool isCoverage() const { return coverageOnly_; }
  std::vector<uint8_t>& coverage() { return coverage_; }  // coverage textures only
  const std::vector<uint8_t>& coverage() const { return coverage_; }
  // A coverage texture made taller: its rows stay where they are, the new ones are 0.
  void growCoverage(int h);
  Image& pixels() { return img_; }
  const Image& pixels() const { return img_; }
  void markDirty();                            // whole texture
  void markDirty(int x, int y, int w, int h);  // a region (uploaded with one sub-image call)
  unsigned glId();                             // uploads pending changes; 0 without GL
  // Render-target textures are drawn by the GPU; read back on demand.
  bool isRenderTarget() const { return renderTarget_; }
  std::string name;
  bool linear = true;     // filtering
  bool clampUv = true;    // wrap mode
  // false: the CPU copy is let go once the GPU holds the picture (drawn art that nothing
  // reads or paints afterwards); pixels() is then empty but width() and height() stay.
  bool keepPixels = true;
  // Where the picture can be had again (drawn art: from the disk cache or drawn anew).
  // With one, the copies may be let go (dropPixels, release); the next upload asks it.
  std::function<Image()> source;
  // Lets the CPU copy go when the source can make it again; false (kept) otherwise.
  bool dropPixels();
  // Lets the GPU copy go as well, and the CPU copy: made and uploaded again from the
  // source when next drawn. False (nothing let go) without a source.
  bool release();
  bool uploaded() const { return gl_ != 0; }

 private:
  friend class Renderer;
  Image img_;
  unsigned gl_ = 0;
  bool dirty_ = true;
  int dx0_ = 0, dy0_ = 0, dx1_ = 0, dy1_ = 0;  // dirty region
  bool renderTarget_ = false;
  bool coverageOnly_ = false;
  std::vector<uint8_t> coverage_;
  int coverageW_ = 0, coverageH_ = 0;
};

}  // namespace mw
