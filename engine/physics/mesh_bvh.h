// A bounding volume hierarchy over a mesh's triangles, built once per mesh version, so
// that a ray against a ten-thousand-triangle head costs a few dozen box tests.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/mesh.h"

namespace mw {

class MeshBvh {
 public:
  struct TriHit {
    float t = 0;
    int triangle = -1;
    float u = 0, v = 0;  // barycentric weights of the triangle's 2nd and 3rd corners
  };

  void build(const Mesh& mesh);
  // Nearest triangle (either side) along o + t*d with 0 <= t <= tMax; d need not be unit.
  bool raycast(const Vec3& o, const Vec3& d, float tMax, TriHit& hit) const;
  bool empty() const { return nodes_.empty(); }
  Vec3 boundsMin() const { return nodes_.empty() ? Vec3(0) : nodes_[0].mn; }
  Vec3 boundsMax() const { return nodes_.empty() ? Vec3(0) : nodes_[0].mx; }

 private:
  struct Node {
    Vec3 mn, mx;
    int a = 0;      // leaf: first triangle slot; inner: left child
    int b = 0;      // inner: right child
    int count = 0;  // leaf: triangle count; 0 for inner nodes
  };
  struct Tri {
    Vec3 a, e1, e2;  // corner and edges, ready for the intersection test
  };
  int buildNode(int begin, int end, std::vector<Vec3>& centroids, std::vector<Vec3>& tmn,
                std::vector<Vec3>& tmx);

  std::vector<Node> nodes_;
  std::vector<int> order_;  // triangle indices in leaf order
  std::vector<Tri> tris_;   // in leaf order
};

}  // namespace mw
