/*
 * Turns each shape into a signed distance function and a pixel box, which shape() uses to work out
 * how much of each pixel is covered; blend() then composites the colour. Clearing and gradients
 * skip that path and overwrite the pixels, alpha included. Later calls paint over earlier ones.
 */
#include "content/painter2d.h"

namespace mw {

// Does not check x and y against the image; shape() clamps its box before it calls here.
void Painter2D::blend(int x, int y, const Color& c, float cover) {
  uint8_t* p = img_.at(x, y);
  float a = clampf(c.a * cover, 0, 1);
  if (a >= 0.999f) {  // opaque: no mixing needed
    for (int k = 0; k < 3; ++k) p[k] = uint8_t(clampf(c[k], 0, 1) * 255.f + 0.5f);
    p[3] = 255;
    return;
  }
  float da = float(p[3]) / 255.f;
  // Colours are stored unmultiplied, hence the division by oa below. White at a = 0.5 over an
  // empty pixel gives oa = 0.5 and still full white, so soft edges on a transparent picture do not
  // turn dark.
  float oa = a + da * (1 - a);
  for (int k = 0; k < 3; ++k) {
    float dc = float(p[k]) / 255.f;
    float oc = oa > 0 ? (c[k] * a + dc * da * (1 - a)) / oa : 0;
    p[k] = uint8_t(clampf(oc, 0, 1) * 255.f + 0.5f);
  }
  p[3] = uint8_t(oa * 255.f + 0.5f);
}

void Painter2D::clear(const Color& c) {
  for (int y = 0; y < img_.height; ++y)
    for (int x = 0; x < img_.width; ++x) {
      uint8_t* p = img_.at(x, y);
      for (int k = 0; k < 4; ++k) p[k] = uint8_t(clampf(c[k], 0, 1) * 255.f + 0.5f);
    }
}

void Painter2D::verticalGradient(const Color& bottom, const Color& top) {
  for (int y = 0; y < img_.height; ++y) {
    // Sampled at row centres: with two rows the weights are 0.25 and 0.75.
    Color c = glm::mix(bottom, top, (float(y) + 0.5f) / float(img_.height));
    for (int x = 0; x < img_.width; ++x) {
      uint8_t* p = img_.at(x, y);
      for (int k = 0; k < 4; ++k) p[k] = uint8_t(clampf(c[k], 0, 1) * 255.f + 0.5f);
    }
  }
}

void Painter2D::circle(Vec2 c, float r, const Color& col) {
  shape(c - Vec2(r), c + Vec2(r), col, [&](Vec2 p) { return glm::length(p - c) - r; });
}

void Painter2D::ring(Vec2 c, float r, float t, const Color& col) {
  shape(c - Vec2(r + t), c + Vec2(r + t), col,
        [&](Vec2 p) { return std::fabs(glm::length(p - c) - r) - t * 0.5f; });
}

void Painter2D::ellipse(Vec2 c, Vec2 r, const Color& col) {
  shape(c - r, c + r, col, [&](Vec2 p) {
    // Scales the ellipse to a unit circle, so neither radius may be 0. Multiplying by the smaller
    // radius gives pixels again, exact for a circle and approximate otherwise.
    Vec2 q = (p - c) / r;
    float k = glm::length(q);
    return (k - 1) * std::min(r.x, r.y);
  });
}

void Painter2D::roundRect(Vec2 mn, Vec2 mx, float rad, const Color& col) {
  Vec2 c = (mn + mx) * 0.5f, h = (mx - mn) * 0.5f;
  // A radius above half the shorter side would make the corner arcs overlap.
  rad = std::min(rad, std::min(h.x, h.y));
  shape(mn, mx, col, [&](Vec2 p) {
    Vec2 q = glm::abs(p - c) - h + Vec2(rad);
    return glm::length(glm::max(q, Vec2(0))) + std::min(std::max(q.x, q.y), 0.f) - rad;
  });
}

namespace {

// Distance from p to the segment a..b.
float segmentDistance(Vec2 p, Vec2 a, Vec2 b) {
  Vec2 ab = b - a;
  float l2 = glm::dot(ab, ab);
  // A segment of zero length counts as its point a, which avoids dividing by 0.
  float s = l2 > 0 ? clampf(glm::dot(p - a, ab) / l2, 0, 1) : 0;
  return glm::length(p - (a + ab * s));
}

void bounds(const std::vector<Vec2>& pts, Vec2& mn, Vec2& mx) {
  mn = Vec2(1e9f), mx = Vec2(-1e9f);
  for (auto& p : pts) {
    mn = glm::min(mn, p);
    mx = glm::max(mx, p);
  }
}

}  // namespace

void Painter2D::line(Vec2 a, Vec2 b, float t, const Color& col) {
  Vec2 mn = glm::min(a, b) - Vec2(t), mx = glm::max(a, b) + Vec2(t);
  shape(mn, mx, col, [&](Vec2 p) { return segmentDistance(p, a, b) - t * 0.5f; });
}

void Painter2D::polyline(const std::vector<Vec2>& pts, float t, const Color& col) {
  if (pts.size() < 2) return;
  Vec2 mn, mx;
  bounds(pts, mn, mx);
  // one pass over the union so overlapping joints do not darken
  shape(mn - Vec2(t), mx + Vec2(t), col, [&](Vec2 p) {
    float best = 1e9f;
    for (size_t i = 0; i + 1 < pts.size(); ++i) best = std::min(best, segmentDistance(p, pts[i], pts[i + 1]));
    return best - t * 0.5f;
  });
}

void Painter2D::polygon(const std::vector<Vec2>& pts, const Color& col) {
  if (pts.size() < 3) return;
  Vec2 mn, mx;
  bounds(pts, mn, mx);
  shape(mn, mx, col, [&](Vec2 p) {
    float d = 1e9f;
    bool inside = false;
    // j trails i and starts at the last point, so the closing edge is tested too.
    for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
      Vec2 a = pts[j], b = pts[i];
      d = std::min(d, segmentDistance(p, a, b));
      // Flips once per edge crossed to the right of p. Horizontal edges fail the first test, so
      // the division never sees 0.
      if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) / (b.y - a.y) * (b.x - a.x)) inside = !inside;
    }
    return inside ? -d : d;
  });
}

}  // namespace mw
