#include "engine/render/paint_surface.h"

#include <algorithm>
#include <cmath>

#include "engine/render/texture.h"

namespace mw {

namespace {

// World length per texture unit over the whole mesh: sqrt(surface area / texture area).
float textureLengthOf(const Mesh& m) {
  double area = 0, uvArea = 0;
  if (m.uvs.size() != m.positions.size()) return 1;
  for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
    uint32_t i0 = m.indices[t], i1 = m.indices[t + 1], i2 = m.indices[t + 2];
    if (i0 >= m.positions.size() || i1 >= m.positions.size() || i2 >= m.positions.size()) continue;
    area += 0.5 * double(glm::length(glm::cross(m.positions[i1] - m.positions[i0], m.positions[i2] - m.positions[i0])));
    Vec2 a = m.uvs[i1] - m.uvs[i0], b = m.uvs[i2] - m.uvs[i0];
    uvArea += 0.5 * std::fabs(double(a.x * b.y - a.y * b.x));
  }
  return (area > 0 && uvArea > 0) ? float(std::sqrt(area / uvArea)) : 1.0f;
}

// A print's radius is its scale times this many texture lengths: the three brushes of the
// makeup (0.01, 0.02, 0.03) then draw unbroken lines at their stamp spacings on a phone.
constexpr float kPrintUnit = 1.5f;
// Consecutive prints of a stroke this many texture lengths apart or closer are joined.
constexpr float kJoinReach = 0.2f;

inline uint8_t toByte(float v) { return uint8_t(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); }

}  // namespace

void PaintSurface::setUp(MaterialPtr paintMaterial, MeshPtr hitMesh, bool wrapU) {
  material_ = std::move(paintMaterial);
  mesh_ = std::move(hitMesh);
  wrapU_ = wrapU;
  texLength_ = mesh_ ? textureLengthOf(*mesh_) : 1.0f;
  if (!material_) return;
  unpainted_ = material_->mainTexture();
  if (!unpainted_ || unpainted_->isCoverage() || unpainted_->pixels().empty()) {
    unpainted_ = Texture::create(256, 256);  // a white surface when there is no picture
  }
  paint_ = Texture::fromImage(unpainted_->pixels());
  paint_->name = (unpainted_->name.empty() ? gameObject()->name() : unpainted_->name) + "_Paint";
  paint_->linear = unpainted_->linear;
  paint_->clampUv = unpainted_->clampUv;
  material_->setMainTexture(paint_);
}

void PaintSurface::setHitMesh(MeshPtr hitMesh) {
  mesh_ = std::move(hitMesh);
  texLength_ = mesh_ ? textureLengthOf(*mesh_) : 1.0f;
}

size_t PaintSurface::paintBytes() const { return paint_ ? paint_->pixels().rgba.size() : 0; }

void PaintSurface::clear() {
  if (!paint_ || !unpainted_) return;
  if (beforeChange) beforeChange(*this, 0, 0, paint_->pixels().width, paint_->pixels().height);
  paint_->pixels().rgba = unpainted_->pixels().rgba;
  paint_->markDirty();
}

bool PaintSurface::stamp(const RaycastHit& hit, const Color& color, float scale, const Vec2* from) {
  if (!paint_ || !material_) return false;
  Image& img = paint_->pixels();
  const Image& orig = unpainted_->pixels();
  const int W = img.width, H = img.height;
  if (W <= 0 || H <= 0 || !(scale > 0)) return false;
  const bool erase = material_->getInt("_isEraser") == 1;

  // How a step in the texture moves on the surface at this triangle (local units per
  // texture unit along u and v): the print is a circle on the surface, an ellipse in
  // the texture.
  Vec3 pu(texLength_, 0, 0), pv(0, texLength_, 0);
  if (mesh_ && hit.triangleIndex >= 0 && size_t(hit.triangleIndex) * 3 + 2 < mesh_->indices.size() &&
      mesh_->uvs.size() == mesh_->positions.size()) {
    const Mesh& m = *mesh_;
    size_t t = size_t(hit.triangleIndex) * 3;
    uint32_t i0 = m.indices[t], i1 = m.indices[t + 1], i2 = m.indices[t + 2];
    if (i0 < m.positions.size() && i1 < m.positions.size() && i2 < m.positions.size()) {
      Vec3 e1 = m.positions[i1] - m.positions[i0], e2 = m.positions[i2] - m.positions[i0];
      Vec2 d1 = m.uvs[i1] - m.uvs[i0], d2 = m.uvs[i2] - m.uvs[i0];
      float det = d1.x * d2.y - d1.y * d2.x;
      if (std::fabs(det) > 1e-12f) {
        pu = (e1 * d2.y - e2 * d1.y) / det;
        pv = (e2 * d1.x - e1 * d2.x) / det;
      }
    }
  }
  // Squared surface distance of a texel offset (dx, dy), in texels: A dx² + 2B dx dy + C dy².
  const float A = glm::dot(pu, pu) / float(W * W), B = glm::dot(pu, pv) / float(W * H),
              C = glm::dot(pv, pv) / float(H * H);
  const float disc = A * C - B * B;
  if (!(disc > 0) || !(A > 0) || !(C > 0)) return false;

  // The rim is one and a half texels wide; the eraser reaches one rim further, so wiping
  // over a painted path leaves no ring of paint behind.
  const float texel = std::sqrt(std::min(A, C));
  const float feather = 1.5f * texel;
  const float radius = scale * kPrintUnit * texLength_ + (erase ? feather : 0.f);
  const float reach = radius + 0.5f * feather;
  const float ex = std::min(reach * std::sqrt(C / disc), wrapU_ ? 0.5f * float(W) : float(W));
  const float ey = std::min(reach * std::sqrt(A / disc), float(H));

  float u = hit.textureCoord.x, v = hit.textureCoord.y;
  if (wrapU_) u -= std::floor(u);
  const float cx = u * float(W) - 0.5f, cy = v * float(H) - 0.5f;
  // The line from the previous print: (sx, sy) from its centre to this one, the short way
  // round a wrapping texture. Without one the print is the disc alone.
  float sx = 0, sy = 0;
  if (from) {
    float fu = from->x, fv = from->y;
    if (wrapU_) fu -= std::floor(fu);
    sx = cx - (fu * float(W) - 0.5f);
    sy = cy - (fv * float(H) - 0.5f);
    if (wrapU_) {
      if (sx > 0.5f * float(W)) sx -= float(W);
      else if (sx < -0.5f * float(W)) sx += float(W);
    }
    const float joinReach = kJoinReach * texLength_;
    if (!(A * sx * sx + 2 * B * sx * sy + C * sy * sy <= joinReach * joinReach)) sx = sy = 0;
  }
  const float ss = A * sx * sx + 2 * B * sx * sy + C * sy * sy;
  int x0 = int(std::floor(std::min(cx, cx - sx) - ex)), x1 = int(std::ceil(std::max(cx, cx - sx) + ex));
  int y0 = std::max(0, int(std::floor(std::min(cy, cy - sy) - ey)));
  int y1 = std::min(H - 1, int(std::ceil(std::max(cy, cy - sy) + ey)));
  if (!wrapU_) {
    x0 = std::max(0, x0);
    x1 = std::min(W - 1, x1);
  } else if (x1 - x0 + 1 > W) {
    x1 = x0 + W - 1;
  }
  if (x1 < x0 || y1 < y0) return false;

  // The rectangles the print changes inside the texture; one across the seam has one at
  // each end.
  struct Changed {
    int x, y, w, h;
  };
  Changed changed[2];
  int nChanged = 0;
  {
    const int shift = x0 < 0 ? W * ((-x0 + W - 1) / W) : 0;
    const int a = x0 + shift, b = x1 + shift;
    if (b - a + 1 >= W) {
      changed[nChanged++] = {0, y0, W, y1 - y0 + 1};
    } else if (b >= W) {
      changed[nChanged++] = {a, y0, W - a, y1 - y0 + 1};
      changed[nChanged++] = {0, y0, b - W + 1, y1 - y0 + 1};
    } else {
      changed[nChanged++] = {a, y0, b - a + 1, y1 - y0 + 1};
    }
  }
  if (beforeChange)
    for (int i = 0; i < nChanged; ++i) beforeChange(*this, changed[i].x, changed[i].y, changed[i].w, changed[i].h);

  const uint8_t paintRgb[3] = {toByte(color.r), toByte(color.g), toByte(color.b)};
  const float opacity = std::clamp(color.a, 0.f, 1.f);
  const bool sameSize = orig.width == W && orig.height == H;
  const float invFeather = 1.0f / feather;
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      // the texel's offset from the nearest point of the line (of the centre alone
      // without one), measured on the surface
      float dx = float(x) - cx, dy = float(y) - cy;
      if (ss > 0) {
        float t = std::clamp(-(A * dx * sx + B * (dx * sy + dy * sx) + C * dy * sy) / ss, 0.f, 1.f);
        dx += t * sx;
        dy += t * sy;
      }
      float d2 = A * dx * dx + 2 * B * dx * dy + C * dy * dy;
      if (d2 >= reach * reach) continue;
      float cov = std::clamp((radius - std::sqrt(d2)) * invFeather + 0.5f, 0.f, 1.f);
      if (!erase) cov *= opacity;
      if (cov <= 0) continue;
      int tx = ((x % W) + W) % W;
      uint8_t* px = img.at(tx, y);
      const uint8_t* target = paintRgb;
      uint8_t from[4];
      if (erase) {
        if (sameSize) {
          target = orig.at(tx, y);
        } else {
          const uint8_t* o = orig.at(std::min(orig.width - 1, tx * orig.width / W), std::min(orig.height - 1, y * orig.height / H));
          std::copy(o, o + 4, from);
          target = from;
        }
      }
      int k = int(cov * 256.f);  // 256 lands exactly on the target
      for (int c = 0; c < 3; ++c) px[c] = uint8_t(int(px[c]) + (((int(target[c]) - int(px[c])) * k) >> 8));
      if (erase) px[3] = uint8_t(int(px[3]) + (((int(target[3]) - int(px[3])) * k) >> 8));
    }
  }
  for (int i = 0; i < nChanged; ++i) paint_->markDirty(changed[i].x, changed[i].y, changed[i].w, changed[i].h);
  ++stamps_;
  return true;
}

void PaintSurface::describe(Describer& d) {
  d.readOnly("paintTexture", [this] { return paint_ ? Json(paint_->name) : Json(); });
  d.readOnly("stamps", [this] { return Json(stamps_); });
  d.readOnly("isEraser", [this] { return Json(material_ ? material_->getInt("_isEraser") : 0); });
}

}  // namespace mw
