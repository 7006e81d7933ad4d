// Draws interface quads with one small GL ES 3 program: vertices already in screen pixels,
// batched until the texture changes. Only used with a current GL context.
#pragma once
#include <vector>

#include "engine/ui/ui_mesh.h"

namespace mw::ui {

class UiRenderer {
 public:
  UiRenderer() = default;
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  // Pixels (x0, y0) .. (x0 + w, y0 + h) map onto the bound viewport.
  bool begin(Vec2 origin, Vec2 size);
  // Vertices in screen pixels; texture 0 = plain white.
  void add(const std::vector<UiVertex>& v, const std::vector<uint32_t>& idx, unsigned texture, bool alphaOnly);
  void end();
  int drawCalls() const { return drawCalls_; }

 private:
  bool init();
  void flush();
  unsigned program_ = 0, vao_ = 0, vbo_ = 0, ibo_ = 0, white_ = 0;
  int uProj_ = -1, uTex_ = -1, uAlphaOnly_ = -1;
  bool ready_ = false, failed_ = false;
  std::vector<UiVertex> verts_;
  std::vector<uint32_t> idx_;
  unsigned tex_ = 0;
  bool alphaOnly_ = false;
  int drawCalls_ = 0;
  // GL state saved by begin and restored by end.
  bool hadBlend_ = false, hadDepth_ = false, hadCull_ = false;
  unsigned char hadDepthMask_ = 1;
};

}  // namespace mw::ui
