#include "content/face_meshes.h"

#include <cmath>

#include "content/mesh_builder.h"

namespace mw {

const std::array<const char*, 10> kFaceParameters = {"mouth_x",  "mouth_y",  "smile_x",
                                                     "smile_y",  "grin_x",   "grin_y",
                                                     "zigzag_x", "zigzag_y", "eyebrow_x",
                                                     "eyebrow_y"};

std::string blendShapePos(const std::string& param) { return param + "+"; }
std::string blendShapeNeg(const std::string& param) { return param + "-"; }

namespace {

constexpr float kPi = 3.14159265f;

float smooth01(float x) {
  x = clampf(x, 0.f, 1.f);
  return x * x * (3 - 2 * x);
}

Color shade(const Color& c, float k) { return Color(glm::clamp(Vec3(c) * k, 0.f, 1.f), c.a); }

void mirrorX(Mesh& m) {
  for (auto& p : m.positions) p.x = -p.x;
  for (auto& n : m.normals) n.x = -n.x;
  for (auto& b : m.blendShapes) {
    for (auto& p : b.dPos) p.x = -p.x;
    for (auto& n : b.dNormal) n.x = -n.x;
  }
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3) std::swap(m.indices[i + 1], m.indices[i + 2]);
}

void append(Mesh& dst, const Mesh& src) {
  uint32_t base = uint32_t(dst.positions.size());
  dst.positions.insert(dst.positions.end(), src.positions.begin(), src.positions.end());
  dst.normals.insert(dst.normals.end(), src.normals.begin(), src.normals.end());
  dst.uvs.insert(dst.uvs.end(), src.uvs.begin(), src.uvs.end());
  dst.colors.insert(dst.colors.end(), src.colors.begin(), src.colors.end());
  for (uint32_t i : src.indices) dst.indices.push_back(base + i);
}

}  // namespace

// ---------------------------------------------------------------- skull and skin

Mesh buildHeadMesh(const HeadShape& head, int cols, int rows, const std::string& name) {
  MeshBuilder b(name);
  // v is kept off the exact poles so no triangle there is degenerate in position.
  b.grid(cols, rows,
         [&](float u, float v) { return head.point(HeadShape::dirFromUv(u, 0.004f + v * 0.992f)); },
         Color(1), true);
  Mesh m = b.finish();
  // The seam columns (u = 0 and u = 1) share positions; give them one normal so the
  // back of the head shows no crease.
  for (int j = 0; j <= rows; ++j) {
    size_t a = size_t(j * (cols + 1)), c = a + size_t(cols);
    Vec3 n = glm::normalize(m.normals[a] + m.normals[c]);
    m.normals[a] = m.normals[c] = n;
  }
  return m;
}

Image buildSkinImage(const CharacterDef& d, const HeadShape& head, int size) {
  Image img(size, size, 0xffffffffu);
  // the blush: soft spots around the cheek directions (angles are cheap per texel)
  Vec3 cheeks[2];
  for (int k = 0; k < 2; ++k)
    cheeks[k] = glm::normalize(head.front((k ? 1.f : -1.f) * (d.eyeSpacing + 0.08f), d.eyeHeight - d.eyeSize - 0.24f));
  float rad = (0.13f + d.cheeks * 0.3f) / std::max(d.headWidth, 0.5f);
  Vec3 skin(d.skin), cheek(d.cheek);
  uint8_t base[3];
  for (int k = 0; k < 3; ++k) base[k] = uint8_t(clampf(skin[k], 0.f, 1.f) * 255.f + 0.5f);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      float u = (float(x) + 0.5f) / float(size), v = (float(y) + 0.5f) / float(size);
      uint8_t* px = img.at(x, y);
      px[0] = base[0], px[1] = base[1], px[2] = base[2], px[3] = 255;
      if (std::fabs(u - 0.5f) > 0.2f || v > 0.55f || v < 0.15f) continue;  // far from both cheeks
      Vec3 dir = HeadShape::dirFromUv(u, 0.004f + v * 0.992f);
      Vec3 c = skin;
      for (auto& ch : cheeks) {
        float dist = glm::length(dir - ch) / rad;
        float a = 0.5f * std::exp(-dist * dist * 1.6f);
        c = glm::mix(c, cheek, a);
      }
      for (int k = 0; k < 3; ++k) px[k] = uint8_t(clampf(c[k], 0.f, 1.f) * 255.f + 0.5f);
    }
  return img;
}

// ---------------------------------------------------------------- eyes

Mesh buildEyeball(float radius) {
  MeshBuilder b("Eyeball");
  b.ellipsoid(Vec3(0), Vec3(radius), 24, 16, Color(0.98f, 0.98f, 0.97f, 1));
  return b.finish();
}

Mesh buildIris(float radius, float frac, const Color& iris) {
  MeshBuilder b("Iris");
  float alpha = std::asin(clampf(frac, 0.1f, 0.9f));
  float r = radius * 1.006f;
  Vec3 origin(0, 0, -radius);
  std::function<Color(float, float)> col = [&](float, float v) {
    if (v < 0.47f) return Color(0.05f, 0.04f, 0.06f, 1);
    if (v > 0.9f) return shade(iris, 0.55f);
    return glm::mix(shade(iris, 1.2f), iris, (v - 0.47f) / 0.43f);
  };
  b.grid(24, 12,
         [&](float u, float v) {
           float th = alpha * std::max(v, 0.002f), ph = u * 2 * kPi;
           Vec3 dir(std::sin(th) * std::cos(ph), std::sin(th) * std::sin(ph), -std::cos(th));
           return dir * r - origin;
         },
         Color(1), false, &col);
  // highlight: a small white cap up and to the right of the pupil
  Vec3 hd = glm::normalize(Vec3(0.32f * frac * 1.6f, 0.32f * frac * 1.6f, -1.f));
  Vec3 hx, hy;
  frameFromDir(hd, hx, hy);
  float hr = 0.16f * frac;
  b.grid(10, 3,
         [&](float u, float v) {
           float ph = u * 2 * kPi;
           Vec3 dir = glm::normalize(hd + (hx * std::cos(ph) + hy * std::sin(ph)) * (hr * std::max(v, 0.01f)));
           return dir * (radius * 1.012f) - origin;
         },
         Color(1, 1, 1, 1), true);
  return b.finish();
}

Mesh buildEyelid(float radius, bool top, const Color& skin) {
  MeshBuilder b(top ? "EyelidTop" : "EyelidBottom");
  float edge = glm::radians(top ? kTopLidEdgeDeg : kBotLidEdgeDeg);
  float r = radius * 1.1f;
  float span = glm::radians(118.f);
  Color lash(0.16f, 0.1f, 0.09f, 1);
  Color lid = shade(skin, 0.93f);
  std::function<Color(float, float)> col = [&](float, float v) {
    float e = top ? v : 1 - v;  // 0 at the edge
    return e < 0.09f ? lash : lid;
  };
  b.grid(20, 9,
         [&](float u, float v) {
           float ph = (u - 0.5f) * 2 * span;
           float el = top ? edge + (kPi / 2 - edge) * v : -kPi / 2 + (edge + kPi / 2) * v;
           // the rim rolls out a little so the lashes read against the eyeball
           float e = top ? v : 1 - v;
           float rr = r * (1.f + 0.05f * std::exp(-e * 18.f));
           return Vec3(std::sin(ph) * std::cos(el), std::sin(el), -std::cos(ph) * std::cos(el)) * rr;
         },
         Color(1), true, &col);
  return b.finish();
}

// ---------------------------------------------------------------- nose and ears

Mesh buildNose(const CharacterDef& d) {
  MeshBuilder b("Nose");
  float s = d.noseSize, len = d.noseLength;
  Color c = Color(glm::mix(Vec3(d.skin), Vec3(d.cheek), 0.3f), 1);
  Color dark(0.25f, 0.12f, 0.1f, 1);
  switch (d.noseStyle) {
    case NoseStyle::Round:
      b.ellipsoid(Vec3(0, -0.1f * s, -0.3f * s - 0.4f * len), Vec3(s, 0.85f * s, 0.55f * s + 0.5f * len), 18, 12, c);
      break;
    case NoseStyle::Long:
      // droops a little so it reads from the front
      b.ellipsoid(Vec3(0, -0.2f * len, -0.75f * len), Vec3(0.7f * s, 0.75f * s, len), 18, 12, c,
                  glm::angleAxis(glm::radians(14.f), Vec3(1, 0, 0)));
      b.ellipsoid(Vec3(0, -0.4f * len, -1.45f * len), Vec3(0.8f * s), 14, 10, c);
      break;
    case NoseStyle::Button:
      b.ellipsoid(Vec3(0, 0.05f * s, -0.35f * s - 0.25f * len), Vec3(0.75f * s, 0.65f * s, 0.45f * s + 0.3f * len), 16, 12, c,
                  glm::angleAxis(glm::radians(18.f), Vec3(1, 0, 0)));
      break;
  }
  // nostrils, half sunk into the underside
  float nz = d.noseStyle == NoseStyle::Long ? -1.4f * len : -0.35f * s - 0.35f * len;
  for (float side : {-1.f, 1.f})
    b.ellipsoid(Vec3(side * 0.32f * s, (d.noseStyle == NoseStyle::Long ? -0.4f * len - 0.2f * s : 0.f) - 0.55f * s, nz),
                Vec3(0.16f * s, 0.09f * s, 0.13f * s), 10, 6, dark);
  return b.finish();
}

Mesh buildEar(const CharacterDef& d, bool left) {
  MeshBuilder b(left ? "EarL" : "EarR");
  float s = d.earSize;
  Color outer = Color(shade(d.skin, 0.97f));
  Color inner = Color(glm::mix(Vec3(d.skin), Vec3(d.cheek), 0.6f), 1);
  Quat face = glm::angleAxis(glm::radians(-25.f), Vec3(0, 1, 0));  // turned a little forward
  Vec3 c, r;
  float roll = 0;
  switch (d.earStyle) {
    case EarStyle::Round: c = Vec3(0.72f * s, 0, 0.02f); r = Vec3(0.5f * s, 0.62f * s, 0.16f * s); break;
    case EarStyle::Pointy: c = Vec3(0.62f * s, 0.35f * s, 0.02f); r = Vec3(0.34f * s, 0.85f * s, 0.13f * s); roll = -40.f; break;
    case EarStyle::Floppy: c = Vec3(0.6f * s, -0.45f * s, 0.02f); r = Vec3(0.36f * s, 0.85f * s, 0.13f * s); roll = 35.f; break;
  }
  Quat q = face * glm::angleAxis(glm::radians(roll), Vec3(0, 0, 1));
  b.ellipsoid(c, r, 16, 10, outer, q);
  // the inner bowl, just in front of the outer shell
  b.ellipsoid(c + q * Vec3(0.04f * s, 0, -0.07f * s), r * Vec3(0.62f, 0.7f, 0.6f), 12, 8, inner, q);
  Mesh m = b.finish();
  if (!left) mirrorX(m);
  return m;
}

// ---------------------------------------------------------------- mouth

namespace {

constexpr int kMouthCols = 28, kMouthRows = 8;

// Face-plane points of the mouth grid (x, y relative to the mouth centre; z = offset
// from the skin), row by row from the lower lip's outer edge to the upper lip's.
// Every pose is a full, cartoon-sized grimace at its limit, and any mix of poses stays
// whole: no pose closes the opening by more than the rest opening (so the lips never
// cross), the corners keep the lips joined, the columns keep their order (narrowing
// poses together take less than the width), and a bigger opening drops the jaw rather
// than lifting the upper lip toward the nose.
std::vector<Vec3> mouthLayout(const CharacterDef& d, const MouthPose& p) {
  auto pos = [](float v) { return std::max(v, 0.f); };
  auto neg = [](float v) { return std::max(-v, 0.f); };
  const float hw = 0.5f * d.mouthWidth;
  // width: the spread widens or purses the whole mouth, a grin pulls its own corner out
  // (or pinches it in), the crook slides the mouth sideways
  float widen = 1 + 0.42f * pos(p.spread) - 0.4f * neg(p.spread);
  float gL = 0.6f * pos(p.grinLeft) - 0.2f * neg(p.grinLeft);
  float gR = 0.6f * pos(p.grinRight) - 0.2f * neg(p.grinRight);
  float xR = -hw * (widen + gR), xL = hw * (widen + gL), shift = 0.3f * hw * p.crook;
  // corner lifts (head units): a corner pulled up curls up, one pulled down droops
  float liftR = hw * (1.0f * pos(p.rightUp) - 0.85f * neg(p.rightUp) + 0.5f * pos(p.grinRight) - 0.3f * neg(p.grinRight));
  float liftL = hw * (1.0f * pos(p.leftUp) - 0.85f * neg(p.leftUp) + 0.5f * pos(p.grinLeft) - 0.3f * neg(p.grinLeft));
  // smile: corners way up and the middle down (a U), or corners down and the middle up
  float cornersUp = hw * (0.62f * pos(p.smile) - 0.6f * neg(p.smile) + 0.1f * pos(p.spread));
  float middleDown = hw * (0.28f * pos(p.smile) - 0.16f * neg(p.smile));
  const float restCurve = hw * 0.2f;
  // opening: the rest slit, the symmetric jaw drop, the round pucker and the one-sided
  // openings of a raised or stretched corner; a drooping corner presses its side shut
  const float restOpen = hw * 0.12f;
  float jaw = hw * (0.7f * pos(p.spread) + 0.62f * pos(p.smile) + 0.12f * neg(p.smile) + 0.3f * std::fabs(p.zig));
  float pucker = hw * 0.42f * neg(p.spread);
  float openR = hw * (0.32f * pos(p.rightUp) + 0.75f * pos(p.grinRight));
  float openL = hw * (0.32f * pos(p.leftUp) + 0.75f * pos(p.grinLeft));
  float pressR = 0.45f * neg(p.rightUp), pressL = 0.45f * neg(p.leftUp);  // fractions of the rest slit
  float lt = d.lipThickness *
             (1 + 0.7f * neg(p.spread) + 0.5f * std::fabs(p.zig) + 0.35f * (neg(p.rightUp) + neg(p.leftUp)) + 0.2f * neg(p.smile));
  float lipOut = 0.03f * neg(p.spread) + 0.008f * (neg(p.rightUp) + neg(p.leftUp));  // pouting lips stand out
  std::vector<Vec3> pts;
  pts.reserve(size_t((kMouthCols + 1) * (kMouthRows + 1)));
  std::vector<std::array<float, kMouthRows + 1>> ys(kMouthCols + 1);
  std::vector<float> xs(kMouthCols + 1), zs(kMouthCols + 1);
  for (int i = 0; i <= kMouthCols; ++i) {
    float t = -1 + 2 * float(i) / float(kMouthCols), u = (t + 1) / 2;
    float bow = 1 - t * t, sb = std::sqrt(bow);
    float x = glm::mix(xR, xL, u) + shift;
    float wR = 0.3f * (1 - u) + 0.7f * (1 - u) * (1 - u) * (1 - u), wL = 0.3f * u + 0.7f * u * u * u;
    float yc = -restCurve * bow + restCurve * 0.1f;
    yc += liftR * wR + liftL * wL + cornersUp * (1 - bow) - middleDown * bow;
    // the zigzag: two sharp waves along the mouth; the crook tilts it and bends it into an S
    float wave = std::sin(2 * kPi * t);
    yc += p.zig * hw * 0.5f * (wave < 0 ? -1.f : 1.f) * std::pow(std::fabs(wave), 0.6f) * sb;
    yc += p.crook * hw * (0.22f * t + 0.14f * std::sin(kPi * t) * sb);
    float oRest = restOpen * std::pow(bow, 0.7f) * (1 - pressR * (1 - u) - pressL * u);
    float oMore = jaw * std::pow(bow, 0.7f) + (openR * std::pow(1 - u, 1.2f) + openL * std::pow(u, 1.2f)) * sb;
    float oRound = pucker * sb;  // the pucker opens round, as much up as down
    float upIn = yc + oRest * 0.4f + oMore * 0.28f + oRound * 0.45f;
    float loIn = yc - oRest * 0.6f - oMore * 0.72f - oRound * 0.55f;
    float o = upIn - loIn;
    float lta = lt * (0.3f + 0.7f * sb);
    float upOut = upIn + lta * 0.85f, loOut = loIn - lta * 1.1f;
    float teeth = std::min(0.38f * o, 0.045f);
    float teethBot = upIn - teeth, mid = glm::mix(loIn, teethBot, 0.5f);
    ys[size_t(i)] = {loOut, loIn, loIn, mid, teethBot, teethBot, upIn, upIn, upOut};
    xs[size_t(i)] = x;
    zs[size_t(i)] = sb;
  }
  for (int j = 0; j <= kMouthRows; ++j)
    for (int i = 0; i <= kMouthCols; ++i) {
      bool lip = j <= 1 || j >= 7;
      float z = lip ? 0.018f + (0.016f + lipOut) * zs[size_t(i)] : 0.014f;
      pts.push_back(Vec3(xs[size_t(i)], ys[size_t(i)][size_t(j)], z));
    }
  return pts;
}

std::vector<Vec3> projectMouth(const CharacterDef& d, const HeadShape& head, const std::vector<Vec3>& pts) {
  std::vector<Vec3> out;
  out.reserve(pts.size());
  for (auto& q : pts) {
    Vec3 n;
    Vec3 s = head.front(q.x, q.y + d.mouthHeight, &n);
    out.push_back(s + n * q.z);
  }
  return out;
}

}  // namespace

Mesh buildMouth(const CharacterDef& d, const HeadShape& head) {
  MeshBuilder b("Mouth");
  std::vector<Vec3> restLayout = mouthLayout(d, MouthPose{});
  std::vector<Vec3> rest = projectMouth(d, head, restLayout);
  // the skin's slope (dz/dx, dz/dy) under every point at rest
  std::vector<Vec2> slope;
  std::vector<Vec3> restNormal;
  slope.reserve(rest.size());
  for (auto& q : restLayout) {
    const float e = 0.01f, y = q.y + d.mouthHeight;
    restNormal.emplace_back();
    head.front(q.x, y, &restNormal.back());
    slope.push_back(Vec2(head.front(q.x + e, y).z - head.front(q.x - e, y).z,
                         head.front(q.x, y + e).z - head.front(q.x, y - e).z) / (2 * e));
  }
  Color lip = d.lips, inside = d.mouthInside;
  Color tongue = Color(glm::mix(Vec3(inside), Vec3(0.85f, 0.35f, 0.4f), 0.55f), 1);
  Color teeth(0.97f, 0.96f, 0.92f, 1);
  std::function<Color(float, float)> col = [&](float, float v) {
    int j = int(std::lround(v * kMouthRows));
    switch (j) {
      case 0: case 1: case 7: case 8: return lip;
      case 2: return tongue;
      case 5: case 6: return teeth;
      default: return inside;
    }
  };
  b.grid(kMouthCols, kMouthRows,
         [&](float u, float v) {
           int i = int(std::lround(u * kMouthCols)), j = int(std::lround(v * kMouthRows));
           return rest[size_t(j * (kMouthCols + 1) + i)];
         },
         Color(1), true, &col);
  Mesh m = b.finish();
  struct Shape { const char* param; float MouthPose::*field; };
  const Shape shapes[] = {{"mouth_x", &MouthPose::rightUp}, {"mouth_y", &MouthPose::leftUp},
                          {"smile_x", &MouthPose::spread},  {"smile_y", &MouthPose::smile},
                          {"grin_x", &MouthPose::grinLeft}, {"grin_y", &MouthPose::grinRight},
                          {"zigzag_x", &MouthPose::crook},  {"zigzag_y", &MouthPose::zig}};
  for (auto& s : shapes)
    for (float sign : {1.f, -1.f}) {
      MouthPose p;
      p.*s.field = sign;
      std::vector<Vec3> pos = projectMouth(d, head, mouthLayout(d, p));
      BlendShape bs;
      bs.name = sign > 0 ? blendShapePos(s.param) : blendShapeNeg(s.param);
      bs.dPos.resize(pos.size());
      for (size_t k = 0; k < pos.size(); ++k) {
        Vec3 dp = pos[k] - rest[k];
        // Shapes add up: two moves that undo each other sideways (a corner pulled out
        // by one shape and in by another) would sum the skin's fall-off twice and sink
        // the corner into the cheek. Moving along the skin's tangent instead never
        // falls behind a convex face; where the skin rises toward the camera (the
        // cheeks), the true move is the one in front.
        // A little lift off the skin that grows with the move keeps the sum of many
        // shapes clear of it too (unseen from the front).
        float along = slope[k].x * dp.x + slope[k].y * dp.y;
        dp.z = std::min(dp.z, along);
        dp += restNormal[k] * (0.1f * glm::length(Vec2(dp)));
        bs.dPos[k] = dp;
      }
      m.blendShapes.push_back(std::move(bs));
    }
  return m;
}

// ---------------------------------------------------------------- eyebrows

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

// ---------------------------------------------------------------- hair

Color hairColour(const std::string& n) {
  if (n == "blond") return Color(0.96f, 0.8f, 0.38f, 1);
  if (n == "brown") return Color(0.48f, 0.29f, 0.15f, 1);
  if (n == "blue") return Color(0.25f, 0.5f, 0.92f, 1);
  if (n == "black") return Color(0.16f, 0.15f, 0.2f, 1);
  if (n == "bleached") return Color(0.97f, 0.95f, 0.86f, 1);
  if (n == "ginger") return Color(0.9f, 0.45f, 0.16f, 1);
  if (n == "pink") return Color(0.97f, 0.55f, 0.76f, 1);
  if (n == "purple") return Color(0.58f, 0.36f, 0.86f, 1);
  if (n == "silver") return Color(0.8f, 0.82f, 0.87f, 1);
  return Color(1, 1, 1, 1);  // rainbow and redBlack carry a picture
}

Image buildHairImage(const std::string& n, int size) {
  Image img(size, size, 0xffffffffu);
  if (n != "rainbow" && n != "redBlack") return img;
  static const Vec3 bands[] = {{0.95f, 0.3f, 0.3f}, {0.98f, 0.6f, 0.2f}, {0.98f, 0.88f, 0.3f},
                               {0.4f, 0.85f, 0.4f}, {0.3f, 0.6f, 0.95f}, {0.6f, 0.4f, 0.9f}};
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      float v = (float(y) + 0.5f) / float(size), u = (float(x) + 0.5f) / float(size);
      Vec3 c;
      if (n == "rainbow") {
        float f = v * 6 + 0.25f * std::sin(u * 12 * kPi);
        int b = int(std::floor(f));
        float t = f - float(b);
        Vec3 c0 = bands[((b % 6) + 6) % 6], c1 = bands[(((b + 1) % 6) + 6) % 6];
        c = glm::mix(c0, c1, smooth01((t - 0.8f) / 0.2f));
      } else {  // red roots fading to black tips (v = 0 is the hairline, 1 the crown)
        float t = smooth01(v * 1.3f - 0.15f + 0.06f * std::sin(u * 20 * kPi));
        c = glm::mix(Vec3(0.12f, 0.08f, 0.1f), Vec3(0.85f, 0.12f, 0.15f), t);
      }
      uint8_t* px = img.at(x, y);
      for (int k = 0; k < 3; ++k) px[k] = uint8_t(clampf(c[k], 0, 1) * 255.f + 0.5f);
      px[3] = 255;
    }
  return img;
}

namespace {

// The hairline's elevation (radians) for an azimuth (0 at the face, ±pi at the back).
float hairline(const CharacterDef& d, HairStyle s, float az) {
  float foreY = (d.eyeHeight + d.eyeSize + d.browLift + 0.13f) / d.headHeight;
  float fore = std::asin(clampf(foreY, -0.9f, 0.95f));
  float side = glm::radians(-5.f), back = glm::radians(-32.f);
  switch (s) {
    case HairStyle::Bob: side = glm::radians(-38.f); back = glm::radians(-45.f); fore -= 0.1f; break;
    case HairStyle::Mohawk: fore += 0.1f; side = glm::radians(30.f); back = glm::radians(-10.f); break;
    case HairStyle::Bun: fore += 0.04f; break;
    case HairStyle::Tuft: fore += 0.3f; side = glm::radians(40.f); back = glm::radians(20.f); break;
    default: break;
  }
  float a = std::fabs(az) / kPi;  // 0 front .. 1 back
  float s1 = smooth01(a * 2.4f);  // front to side
  float s2 = smooth01((a - 0.45f) / 0.5f);
  float e = glm::mix(fore, side, s1);
  return glm::mix(e, back, s2);
}

Vec3 dirAt(float az, float el) {
  return Vec3(std::sin(az) * std::cos(el), std::sin(el), -std::cos(az) * std::cos(el));
}

}  // namespace

Mesh buildHair(const CharacterDef& d, const HeadShape& head) {
  MeshBuilder b("Hair");
  HairStyle st = d.hairStyle;
  float thick = st == HairStyle::Bob ? 0.1f : st == HairStyle::Mohawk || st == HairStyle::Tuft ? 0.025f : 0.06f;
  // the cap
  b.grid(48, 16,
         [&](float u, float v) {
           float az = (u - 0.5f) * 2 * kPi;
           float e0 = hairline(d, st, az);
           float el = e0 + (kPi / 2 - e0) * v;
           Vec3 dir = dirAt(az, el);
           float t = thick * (0.55f + 0.45f * smooth01(v * 4));
           if (st == HairStyle::Bob) t += 0.06f * (1 - v) * (1 - v) * smooth01(std::fabs(az) / 1.2f);
           return head.point(dir) * (1.f + t);
         },
         Color(1), true);
  auto surf = [&](float az, float el, float lift) { return head.point(dirAt(az, el)) * (1.f + lift); };
  switch (st) {
    case HairStyle::Spiky: {
      // a ring of spikes around the crown and a few on top
      for (int k = 0; k < 13; ++k) {
        float az = (float(k) / 13.f - 0.5f) * 2 * kPi + 0.2f;
        float el = glm::radians(38.f + 14.f * float(k % 2));
        Vec3 base = surf(az, el, 0.03f), out = glm::normalize(dirAt(az, el) + Vec3(0, 0.8f, 0));
        b.capsule(base, base + out * (0.42f + 0.1f * float(k % 3)), 0.16f, 0.025f, 8);
      }
      for (int k = 0; k < 4; ++k) {
        float az = float(k) * 1.57f;
        Vec3 base = surf(az, glm::radians(70.f), 0.03f);
        b.capsule(base, base + glm::normalize(dirAt(az, glm::radians(70.f)) + Vec3(0, 1, 0)) * 0.5f, 0.17f, 0.03f, 8);
      }
      break;
    }
    case HairStyle::Curly: {
      for (int ring = 0; ring < 4; ++ring) {
        float el = glm::radians(12.f + 22.f * float(ring));
        int n = 16 - ring * 3;
        for (int k = 0; k < n; ++k) {
          float az = (float(k) + 0.5f * float(ring % 2)) / float(n) * 2 * kPi;
          if (std::cos(az) > 0.55f && ring == 0) continue;  // keep the forehead free
          b.ellipsoid(surf(az, el, 0.07f), Vec3(0.2f - 0.02f * float(ring)), 9, 6);
        }
      }
      b.ellipsoid(surf(0, kPi / 2, 0.1f), Vec3(0.22f), 12, 8);
      break;
    }
    case HairStyle::Mohawk: {
      for (int k = 0; k < 7; ++k) {
        float el = glm::radians(58.f + 16.f * float(k));  // over the top from above the forehead
        float az = el > kPi / 2 ? kPi : 0.f;
        float e2 = el > kPi / 2 ? kPi - el : el;
        Vec3 base = surf(az, e2, 0.02f), dir = dirAt(az, e2);
        b.ellipsoid(base + dir * 0.22f, Vec3(0.09f, 0.3f, 0.2f), 12, 10, Color(1),
                    lookRotation(Vec3(0, 0, 1), dir) * Quat(1, 0, 0, 0));
      }
      break;
    }
    case HairStyle::Bun: {
      Vec3 top = surf(kPi, glm::radians(62.f), 0.06f);
      b.ellipsoid(top + Vec3(0, 0.2f, 0.05f), Vec3(0.36f, 0.32f, 0.34f), 18, 12);
      b.ellipsoid(surf(0, glm::radians(60.f), 0.09f), Vec3(0.42f, 0.12f, 0.2f), 14, 8);  // fringe
      break;
    }
    case HairStyle::Tuft: {
      for (int k = 0; k < 3; ++k) {
        float az = glm::radians(-25.f + 25.f * float(k));
        Vec3 base = surf(az, glm::radians(72.f), 0.02f);
        Vec3 tip = base + Vec3(std::sin(az) * 0.35f, 0.42f, -0.12f);
        b.capsule(base, tip, 0.1f, 0.03f, 10);
      }
      break;
    }
    case HairStyle::Bob: break;
  }
  return b.finish();
}

// ---------------------------------------------------------------- body

Mesh buildTorso(const CharacterDef& d) {
  MeshBuilder b("Torso");
  float w = d.bodyWidth;
  b.capsule(Vec3(0, 0.3f, 0), Vec3(0, -0.3f, 0.02f), 0.26f, 0.3f, 16, d.skin);  // neck
  // shirt: a rounded trunk, wider at the shoulders
  b.grid(28, 16,
         [&](float u, float v) {
           float az = u * 2 * kPi;
           float y = -0.25f - 1.75f * (1 - v);
           float widen = glm::mix(0.85f, 1.0f, smooth01((y + 0.6f) / -0.4f));
           float rx = w * widen * (v > 0.92f ? std::sqrt(std::max(0.f, (1 - v) / 0.08f)) * 0.9f + 0.1f : 1.f);
           float rz = 0.5f * (v > 0.92f ? std::sqrt(std::max(0.f, (1 - v) / 0.08f)) * 0.9f + 0.1f : 1.f);
           return Vec3(std::sin(az) * rx, y, std::cos(az) * rz + 0.05f);
         },
         d.shirt, true);
  b.ellipsoid(Vec3(0, -2.05f, 0.05f), Vec3(w * 0.86f, 0.35f, 0.5f), 24, 10, d.trousers);
  return b.finish();
}

Mesh buildUpperArm(const CharacterDef& d) {
  MeshBuilder b("UpperArm");
  b.capsule(Vec3(0), Vec3(0, -0.68f, 0), 0.19f, 0.16f, 10, d.shirt);
  return b.finish();
}

Mesh buildForearm(const CharacterDef& d) {
  MeshBuilder b("Forearm");
  b.capsule(Vec3(0), Vec3(0, -0.58f, 0), 0.14f, 0.12f, 10, d.skin);
  b.ellipsoid(Vec3(0, -0.75f, 0), Vec3(0.17f, 0.2f, 0.14f), 10, 8, d.skin);
  return b.finish();
}

const std::vector<BodyPose>& bodyPoses() {
  static const std::vector<BodyPose> poses = {
      {"Idle", {0, 0, 10}, {0, 0, 6}, {0, 0, -10}, {0, 0, -6}, {0, 0, 0}, {0, 0, 0}},
      {"Wave", {0, 0, 140}, {0, 0, 30}, {0, 0, -12}, {0, 0, -6}, {0.08f, 0, 0}, {0, 0, -7}},
      {"Cheer", {0, 0, 155}, {0, 0, -15}, {0, 0, -155}, {0, 0, 15}, {0, 0.12f, 0}, {-6, 0, 0}},
      {"HandsOnHips", {0, 0, 42}, {0, 0, -100}, {0, 0, -42}, {0, 0, 100}, {0, -0.04f, 0}, {0, 0, 6}},
      {"Think", {0, 0, 12}, {0, 0, 6}, {62, 0, -8}, {95, 0, 0}, {-0.05f, 0, 0}, {8, 10, 0}},
  };
  return poses;
}

// ---------------------------------------------------------------- small pieces

Mesh buildSphere(float radius, int cols, int rows, const std::string& name) {
  MeshBuilder b(name);
  b.ellipsoid(Vec3(0), Vec3(radius), cols, rows);
  return b.finish();
}

Mesh buildQuad(float w, float h, const std::string& name) {
  MeshBuilder b(name);
  b.grid(1, 1, [&](float u, float v) { return Vec3((u - 0.5f) * w, (v - 0.5f) * h, 0); }, Color(1), true);
  Mesh m = b.finish();
  return m;
}

}  // namespace mw
