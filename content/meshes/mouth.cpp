#include "content/meshes/mouth.h"

#include <cmath>

#include "content/mesh_builder.h"
#include "content/meshes/face_parameters.h"

namespace mw {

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

}  // namespace mw
