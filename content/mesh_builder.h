// Small toolkit for procedural meshes: append grids, spheres and deformed surfaces
// into one Mesh with positions, normals, UVs and vertex colours. Triangles wind so that
// cross(b - a, c - a) points outward, the same rule Mesh::recalculateNormals uses.
#pragma once
#include <functional>
#include <string>

#include "engine/core/mesh.h"

namespace mw {

class MeshBuilder {
 public:
  explicit MeshBuilder(std::string name) { m_.name = std::move(name); }

  // A (cols+1) x (rows+1) vertex grid; f(u, v) gives the position for u, v in [0, 1].
  // Faces wind outward when dP/du x dP/dv points outward; `flip` reverses them.
  // Returns the index of the first vertex.
  uint32_t grid(int cols, int rows, const std::function<Vec3(float, float)>& f,
                const Color& colour = Color(1), bool flip = false,
                const std::function<Color(float, float)>* colourFn = nullptr);
  // An ellipsoid (radii r) around c, oriented by q; surface normals outward.
  uint32_t ellipsoid(const Vec3& c, const Vec3& r, int cols, int rows, const Color& colour = Color(1),
                     const Quat& q = Quat(1, 0, 0, 0));
  // A tapered tube from a to b (radius ra at a, rb at b) with rounded caps.
  uint32_t capsule(const Vec3& a, const Vec3& b, float ra, float rb, int sides,
                   const Color& colour = Color(1));

  // Normals from the triangles (smooth), then the finished mesh.
  Mesh finish(bool computeNormals = true);
  Mesh& mesh() { return m_; }

 private:
  Mesh m_;
};

// Orthonormal frame whose z is `dir`.
void frameFromDir(const Vec3& dir, Vec3& x, Vec3& y);

constexpr float kPi = 3.14159265f;
// 0 below 0, 1 above 1, a smooth step between.
float smooth01(float x);
// A colour scaled by k (clamped), alpha kept.
Color shade(const Color& c, float k);
// Mirrors a mesh (and its blend shapes) across x = 0, keeping its faces outward.
void mirrorX(Mesh& m);
// Appends src's vertices and triangles to dst (blend shapes are not carried).
void append(Mesh& dst, const Mesh& src);

Mesh buildSphere(float radius, int cols, int rows, const std::string& name);
Mesh buildQuad(float w, float h, const std::string& name);  // facing -z, UV 0..1

}  // namespace mw
