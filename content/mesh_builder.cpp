/*
 * Builds meshes from parametric grids. MeshBuilder::grid samples a surface function and appends
 * vertices and triangles to the mesh in progress; ellipsoid and capsule are surface functions
 * handed to it, so several parts can share one mesh. finish then computes normals if asked and
 * gives the mesh away. The free functions adjust or join finished meshes.
 */
#include "content/mesh_builder.h"

#include <cmath>

namespace mw {

// Makes (cols + 1) * (rows + 1) vertices, both counts at least 1, and returns the index of the
// first. A closed surface gets its seam vertices twice, so u can reach 1 there instead of
// wrapping. Unflipped triangles face along dP/du x dP/dv; a colour function takes precedence over
// the flat colour.
uint32_t MeshBuilder::grid(int cols, int rows, const std::function<Vec3(float, float)>& f,
                           const Color& colour, bool flip,
                           const std::function<Color(float, float)>* colourFn) {
  uint32_t base = uint32_t(m_.positions.size());
  for (int j = 0; j <= rows; ++j)
    for (int i = 0; i <= cols; ++i) {
      float u = float(i) / float(cols), v = float(j) / float(rows);
      m_.positions.push_back(f(u, v));
      m_.uvs.push_back(Vec2(u, v));
      m_.colors.push_back(colourFn ? (*colourFn)(u, v) : colour);
    }
  auto at = [&](int i, int j) { return base + uint32_t(j * (cols + 1) + i); };
  for (int j = 0; j < rows; ++j)
    for (int i = 0; i < cols; ++i) {
      uint32_t a = at(i, j), b = at(i + 1, j), c = at(i + 1, j + 1), d = at(i, j + 1);
      if (!flip) {
        m_.indices.insert(m_.indices.end(), {a, b, c, a, c, d});
      } else {
        m_.indices.insert(m_.indices.end(), {a, c, b, a, d, c});
      }
    }
  return base;
}

uint32_t MeshBuilder::ellipsoid(const Vec3& c, const Vec3& r, int cols, int rows, const Color& colour,
                                const Quat& q) {
  // u goes around (azimuth), v from the bottom pole to the top: dP/du x dP/dv points out.
  return grid(cols, rows,
              [&](float u, float v) {
                float az = u * 6.2831853f, el = (v - 0.5f) * 3.14159265f;
                Vec3 d(std::cos(el) * std::sin(az), std::sin(el), std::cos(el) * std::cos(az));
                // Scaling comes before the rotation, so the radii lie along the ellipsoid's own
                // axes.
                return c + q * (d * r);
              },
              colour, false);
}

// Gives x and y so that x, y and the normalized dir form a right-handed frame. The direction must
// not be zero.
void frameFromDir(const Vec3& dir, Vec3& x, Vec3& y) {
  Vec3 z = glm::normalize(dir);
  Vec3 up = std::fabs(z.y) < 0.95f ? Vec3(0, 1, 0) : Vec3(1, 0, 0);
  x = glm::normalize(glm::cross(up, z));
  y = glm::cross(z, x);
}

uint32_t MeshBuilder::capsule(const Vec3& a, const Vec3& b, float ra, float rb, int sides,
                              const Color& colour) {
  Vec3 axis = b - a;
  float len = glm::length(axis);
  Vec3 x, y;
  // When both ends coincide the axis falls back to +y, leaving two half balls around one point.
  frameFromDir(len > 1e-6f ? axis : Vec3(0, 1, 0), x, y);
  Vec3 z = len > 1e-6f ? axis / len : Vec3(0, 1, 0);
  const int capRows = 3;
  int rows = capRows * 2 + 2;
  return grid(sides, rows,
              [&](float u, float v) {
                float az = u * 6.2831853f;
                // Recovers the row number from v. Of the rows 0 to 8, 0 to 3 form the cap at a, 5
                // to 8 the cap at b, and row 4 lies halfway along the body with s = 0.5. Rounding
                // matters, as cutting off could drop a row.
                int j = int(std::lround(v * float(rows)));
                Vec3 ring = x * std::cos(az) + y * std::sin(az);
                if (j <= capRows) {  // cap at a
                  float t = float(j) / float(capRows) * 1.5707963f;
                  return a - z * (ra * std::cos(t)) + ring * (ra * std::sin(t));
                }
                if (j >= rows - capRows) {  // cap at b
                  float t = float(rows - j) / float(capRows) * 1.5707963f;
                  return b + z * (rb * std::cos(t)) + ring * (rb * std::sin(t));
                }
                float s = float(j - capRows) / float(rows - 2 * capRows);
                return glm::mix(a, b, s) + ring * glm::mix(ra, rb, s);
              },
              colour, false);
}

Mesh MeshBuilder::finish(bool computeNormals) {
  if (computeNormals) m_.recalculateNormals();
  // Moves the mesh out, so this is the builder's last call.
  return std::move(m_);
}

float smooth01(float x) {
  x = clampf(x, 0.f, 1.f);
  return x * x * (3 - 2 * x);
}

// Factors above 1 brighten up to the clamp, so 0.8 * 1.5 ends at 1; alpha is kept.
Color shade(const Color& c, float k) { return Color(glm::clamp(Vec3(c) * k, 0.f, 1.f), c.a); }

void mirrorX(Mesh& m) {
  for (auto& p : m.positions) p.x = -p.x;
  for (auto& n : m.normals) n.x = -n.x;
  for (auto& b : m.blendShapes) {
    for (auto& p : b.dPos) p.x = -p.x;
    for (auto& n : b.dNormal) n.x = -n.x;
  }
  // Mirroring turns the triangles inside out; swapping two corners of each restores their facing.
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3) std::swap(m.indices[i + 1], m.indices[i + 2]);
}

// Shifts the indices of src past the vertices already in dst. Both meshes should carry the same
// vertex arrays, for if only one had normals they would no longer line up with the positions.
// Blend shapes are not carried over.
void append(Mesh& dst, const Mesh& src) {
  uint32_t base = uint32_t(dst.positions.size());
  dst.positions.insert(dst.positions.end(), src.positions.begin(), src.positions.end());
  dst.normals.insert(dst.normals.end(), src.normals.begin(), src.normals.end());
  dst.uvs.insert(dst.uvs.end(), src.uvs.begin(), src.uvs.end());
  dst.colors.insert(dst.colors.end(), src.colors.begin(), src.colors.end());
  for (uint32_t i : src.indices) dst.indices.push_back(base + i);
}

Mesh buildSphere(float radius, int cols, int rows, const std::string& name) {
  MeshBuilder b(name);
  b.ellipsoid(Vec3(0), Vec3(radius), cols, rows);
  return b.finish();
}

Mesh buildQuad(float w, float h, const std::string& name) {
  MeshBuilder b(name);
  // u runs to +x and v to +y, which would face +z; the flip turns the quad toward -z.
  b.grid(1, 1, [&](float u, float v) { return Vec3((u - 0.5f) * w, (v - 0.5f) * h, 0); }, Color(1), true);
  Mesh m = b.finish();
  return m;
}

}  // namespace mw
