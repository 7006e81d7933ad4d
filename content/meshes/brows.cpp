#include "content/meshes/brows.h"

#include <array>
#include <cmath>

#include "content/mesh_builder.h"
#include "content/meshes/hair.h"

namespace mw {

namespace {
// One brow strip's face-plane points for a tilt (eyebrow_x: + the inner ends down, a
// cross frown; - the inner ends up, worried) and a lift (eyebrow_y: + shooting up, -
// pulled down onto the eyes).
std::vector<Vec3> browLayout(const CharacterDef& d, float side, float tilt, float lift, int cols, int rows) {
  std::vector<Vec3> pts;
  float inner = d.eyeSpacing - d.browLength * 0.45f, outer = d.eyeSpacing + d.browLength * 0.55f;
  float base = d.eyeHeight + d.eyeSize + d.browLift;
  float up = std::max(lift, 0.f), down = std::max(-lift, 0.f);
  float angry = std::max(tilt, 0.f), sad = std::max(-tilt, 0.f);
  for (int j = 0; j <= rows; ++j)
    for (int i = 0; i <= cols; ++i) {
      float t = float(i) / float(cols), v = float(j) / float(rows);
      float x = glm::mix(inner, outer, t);
      float arch = std::sin(kPi * t);
      float y = base + 0.035f * arch;
      y += up * (0.2f * d.headHeight + 0.05f * arch) - down * (0.1f + 0.02f * arch);
      y += -angry * (0.13f * (1 - t) - 0.04f * t) + sad * (0.12f * (1 - t) - 0.04f * t);
      float th = d.browThickness * (0.55f + 0.45f * std::sin(kPi * (0.15f + 0.75f * t)));
      float z = 0.02f + 0.018f * std::sin(kPi * v);
      pts.push_back(Vec3(side * x, y + (v - 0.5f) * th, z));
    }
  return pts;
}

// What may stand between a brow and the camera: the hair near the brows and the two
// eyes with their lids. A brow that would be hidden is pushed toward the camera along
// its line of sight, so it stays where it was on the screen and reads over the fringe.
class BrowCover {
 public:
  BrowCover(const CharacterDef& d, const HeadShape& head) {
    Mesh hair = buildHair(d, head);
    float y0 = d.eyeHeight, y1 = d.eyeHeight + d.eyeSize + d.browLift + 0.45f * d.headHeight;
    float x1 = d.eyeSpacing + d.browLength + 0.1f;
    for (size_t i = 0; i + 2 < hair.indices.size(); i += 3) {
      std::array<Vec3, 3> t{hair.positions[hair.indices[i]], hair.positions[hair.indices[i + 1]],
                            hair.positions[hair.indices[i + 2]]};
      Vec3 lo = glm::min(glm::min(t[0], t[1]), t[2]), hi = glm::max(glm::max(t[0], t[1]), t[2]);
      if (hi.y < y0 || lo.y > y1 || lo.x > x1 || hi.x < -x1 || lo.z > 0.2f) continue;
      // binned by x and y: a line of sight drifts little sideways across the hair
      int c0 = cell(lo.x - kDrift, -x1), c1 = cell(hi.x + kDrift, -x1);
      int r0 = cell(lo.y - kDrift, y0), r1 = cell(hi.y + kDrift, y0);
      for (int r = std::max(r0, 0); r <= std::min(r1, kBins - 1); ++r)
        for (int c = std::max(c0, 0); c <= std::min(c1, kBins - 1); ++c) bins_[size_t(r * kBins + c)].push_back(tris_.size());
      tris_.push_back(t);
    }
    xOrigin_ = -x1;
    yOrigin_ = y0;
    for (int k = 0; k < 2; ++k) {
      Vec3 en;
      Vec3 es = head.front((k ? -1.f : 1.f) * d.eyeSpacing, d.eyeHeight, &en);
      eyes_[k] = es - en * (0.42f * d.eyeSize);
    }
    // the lids' rolled rim, and room for the eye controller's own travel
    eyeR_ = d.eyeSize * 1.2f + 0.03f;
  }
  // The line of sight from a head-space point toward the camera.
  static Vec3 sight(const Vec3& p) { return glm::normalize(kViewPoint - p); }
  // How far along its line of sight p must come to be in front of everything (0: clear).
  float depth(const Vec3& p) const {
    // the push is along the middle line of sight; what covers p from the close and the
    // far view counts as well
    float far = 0;
    for (const Vec3& view : {kCloseView, kFarView}) far = std::max(far, depthFrom(p, glm::normalize(view - p)));
    return far > 0 ? far + kMargin : 0.f;
  }

 private:
  static int cell(float v, float origin) { return int(std::floor((v - origin) / kBinSize)); }
  float depthFrom(const Vec3& p, const Vec3& dir) const {
    float far = 0;
    int c = cell(p.x, xOrigin_), r = cell(p.y, yOrigin_);
    static const std::vector<size_t> none;
    const std::vector<size_t>& near =
        c >= 0 && c < kBins && r >= 0 && r < kBins ? bins_[size_t(r * kBins + c)] : none;
    for (size_t ti : near) {
      const auto& t = tris_[ti];
      Vec3 e1 = t[1] - t[0], e2 = t[2] - t[0], h = glm::cross(dir, e2);
      float a = glm::dot(e1, h);
      if (std::fabs(a) < 1e-9f) continue;
      Vec3 s = p - t[0];
      float u = glm::dot(s, h) / a;
      if (u < 0 || u > 1) continue;
      Vec3 q = glm::cross(s, e1);
      float v = glm::dot(dir, q) / a;
      if (v < 0 || u + v > 1) continue;
      far = std::max(far, glm::dot(e2, q) / a);
    }
    for (const Vec3& c : eyes_) {
      Vec3 oc = p - c;
      float b = glm::dot(oc, dir), disc = b * b - (glm::dot(oc, oc) - eyeR_ * eyeR_);
      if (disc > 0) far = std::max(far, -b + std::sqrt(disc));
    }
    return far;
  }

  static constexpr float kMargin = 0.012f;
  static constexpr int kBins = 48;
  static constexpr float kBinSize = 0.05f, kDrift = 0.08f;
  std::array<std::vector<size_t>, kBins * kBins> bins_;
  float xOrigin_ = 0, yOrigin_ = 0;
  static inline const Vec3 kViewPoint{0, 0.1f, -4.2f};  // between the close and the far views
  static inline const Vec3 kCloseView{0, 0.15f, -3.6f}, kFarView{0, 0.1f, -4.75f};
  std::vector<std::array<Vec3, 3>> tris_;
  Vec3 eyes_[2];
  float eyeR_ = 0;
};
}  // namespace

Mesh buildEyebrows(const CharacterDef& d, const HeadShape& head) {
  const int cols = 16, rows = 2;
  BrowCover cover(d, head);
  auto project = [&](const std::vector<Vec3>& pts) {
    std::vector<Vec3> o;
    for (auto& q : pts) {
      Vec3 n;
      Vec3 s = head.front(q.x, q.y, &n);
      o.push_back(s + n * q.z);
    }
    return o;
  };
  // How far each column must come toward the camera to be seen and to stay off the skin
  // (a straight blend between two points on the curved forehead cuts under it). One
  // push per column: its rows move together, so the strip keeps its width.
  auto need = [&](const std::vector<Vec3>& pts) {
    std::vector<float> c(cols + 1, 0.f);
    for (int i = 0; i <= cols; ++i)
      for (int j : {0, rows}) {
        const Vec3& p = pts[size_t(j * (cols + 1) + i)];
        float sink = (p.z - (head.front(p.x, p.y).z - 0.012f)) / -BrowCover::sight(p).z;
        c[size_t(i)] = std::max({c[size_t(i)], cover.depth(p), sink});
      }
    return c;
  };
  auto pushed = [&](std::vector<Vec3> pts, const std::vector<float>& c) {
    for (int j = 0; j <= rows; ++j)
      for (int i = 0; i <= cols; ++i) {
        Vec3& p = pts[size_t(j * (cols + 1) + i)];
        p += BrowCover::sight(p) * c[size_t(i)];
      }
    return pts;
  };
  // shapes: 0 eyebrow_x+, 1 eyebrow_x-, 2 eyebrow_y+, 3 eyebrow_y-
  const char* names[4] = {"eyebrow_x+", "eyebrow_x-", "eyebrow_y+", "eyebrow_y-"};
  const Vec2 poses[4] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
  Mesh m;
  m.name = "Eyebrows";
  std::vector<BlendShape> shapes(4);
  for (int k = 0; k < 4; ++k) shapes[size_t(k)].name = names[k];
  for (int k = 0; k < 2; ++k) {
    float side = k == 0 ? 1.f : -1.f;
    std::vector<Vec3> rest0 = project(browLayout(d, side, 0, 0, cols, rows)), pose0[4];
    for (int s = 0; s < 4; ++s) pose0[s] = project(browLayout(d, side, poses[s].x, poses[s].y, cols, rows));
    // The blend moves each point straight from rest by w_x times its tilt shape plus w_y
    // times its lift shape. Choose the pushes of the four shapes so that every such mix
    // (on a grid of weights, both signs of both) is clear: raising a shape's push only
    // helps, so lifting the two involved until nothing falls short settles.
    std::vector<float> c0 = need(rest0);
    std::array<std::vector<float>, 4> c{c0, c0, c0, c0};
    struct Mix { int sx, sy; float wx, wy; std::vector<float> req; };
    std::vector<Mix> mixes;
    const float ws[] = {0.f, 0.25f, 0.5f, 0.75f, 1.f};
    for (int sx : {0, 1})
      for (int sy : {2, 3})
        for (float wx : ws)
          for (float wy : ws) {
            if (wx == 0 && wy == 0) continue;
            std::vector<Vec3> b = rest0;
            for (size_t q = 0; q < b.size(); ++q) b[q] += (pose0[sx][q] - rest0[q]) * wx + (pose0[sy][q] - rest0[q]) * wy;
            mixes.push_back({sx, sy, wx, wy, need(b)});
          }
    for (int pass = 0; pass < 30; ++pass) {
      bool settled = true;
      for (auto& mx : mixes)
        for (int i = 0; i <= cols; ++i) {
          size_t ii = size_t(i);
          float got = c0[ii] + mx.wx * (c[size_t(mx.sx)][ii] - c0[ii]) + mx.wy * (c[size_t(mx.sy)][ii] - c0[ii]);
          float gap = mx.req[ii] - got;
          if (gap <= 1e-5f) continue;
          settled = false;
          float step = gap / (mx.wx + mx.wy) + 1e-4f;
          if (mx.wx > 0) c[size_t(mx.sx)][ii] += step;
          if (mx.wy > 0) c[size_t(mx.sy)][ii] += step;
        }
      if (settled) break;
    }
    std::vector<Vec3> rest = pushed(rest0, c0);
    for (int s = 0; s < 4; ++s) {
      std::vector<Vec3> pos = pushed(pose0[s], c[size_t(s)]);
      for (size_t q = 0; q < pos.size(); ++q) shapes[size_t(s)].dPos.push_back(pos[q] - rest[q]);
    }
    MeshBuilder b("brow");
    b.grid(cols, rows,
           [&](float u, float v) {
             int i = int(std::lround(u * cols)), j = int(std::lround(v * rows));
             return rest[size_t(j * (cols + 1) + i)];
           },
           d.eyebrow, side > 0);
    append(m, b.finish());
  }
  m.blendShapes = std::move(shapes);
  return m;
}

}  // namespace mw
