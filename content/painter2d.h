// A tiny anti-aliased 2D painter over an Image (RGBA, row 0 at the bottom): filled
// circles, rings, rounded rectangles, thick lines, polygons and gradients, composited
// "over". Every icon, button and background picture of the game is drawn with it.
#pragma once
#include <vector>

#include "engine/core/mathutil.h"
#include "engine/render/image.h"

namespace mw {

class Painter2D {
 public:
  explicit Painter2D(Image& img) : img_(img) {}
  int width() const { return img_.width; }
  int height() const { return img_.height; }

  void clear(const Color& c);
  void verticalGradient(const Color& bottom, const Color& top);
  void circle(Vec2 c, float r, const Color& col);
  void ring(Vec2 c, float r, float thickness, const Color& col);
  void ellipse(Vec2 c, Vec2 r, const Color& col);
  void roundRect(Vec2 mn, Vec2 mx, float radius, const Color& col);
  void line(Vec2 a, Vec2 b, float thickness, const Color& col);  // round caps
  void polyline(const std::vector<Vec2>& pts, float thickness, const Color& col);
  void polygon(const std::vector<Vec2>& pts, const Color& col);  // even-odd fill
  // Any shape given by a signed distance (negative inside), in pixels.
  template <class F>
  void shape(Vec2 mn, Vec2 mx, const Color& col, F&& sdf) {
    int x0 = std::max(0, int(std::floor(mn.x)) - 1), y0 = std::max(0, int(std::floor(mn.y)) - 1);
    int x1 = std::min(img_.width - 1, int(std::ceil(mx.x)) + 1);
    int y1 = std::min(img_.height - 1, int(std::ceil(mx.y)) + 1);
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        float d = sdf(Vec2(float(x) + 0.5f, float(y) + 0.5f));
        float cover = clampf(0.5f - d, 0.f, 1.f);
        if (cover > 0) blend(x, y, col, cover);
      }
  }
  void blend(int x, int y, const Color& c, float cover);

 private:
  Image& img_;
};

}  // namespace mw
