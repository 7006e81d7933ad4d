/*
 * Builds a binary tree of bounding boxes over a mesh's triangles and finds the nearest one along a
 * ray. build gathers the usable triangles, buildNode splits them recursively while reordering
 * order_, and build then stores the corners in tris_ in that same order, so a leaf is one
 * contiguous run of slots. raycast walks the tree with its own stack and shrinks its search limit
 * at each hit. Calling build again replaces the whole tree, and a mesh without usable triangles
 * leaves it empty.
 */
#include "engine/physics/mesh_bvh.h"

#include <algorithm>
#include <cmath>

namespace mw {

namespace {
constexpr int kLeafSize = 4;

// Slab test against a node box; returns the entry distance or INFINITY.
inline float boxEntry(const Vec3& o, const Vec3& inv, const Vec3& mn, const Vec3& mx, float tMax) {
  // Starting at 0 makes a box around the origin return 0 and rejects boxes wholly behind the ray.
  float t0 = 0, t1 = tMax;
  for (int i = 0; i < 3; ++i) {
    float a = (mn[i] - o[i]) * inv[i], b = (mx[i] - o[i]) * inv[i];
    if (a > b) std::swap(a, b);
    // NaN (0 * inf) on a flat axis: treat as not limiting.
    if (a == a) t0 = std::max(t0, a);
    if (b == b) t1 = std::min(t1, b);
    if (t0 > t1) return INFINITY;
  }
  return t0;
}
}  // namespace

void MeshBvh::build(const Mesh& mesh) {
  nodes_.clear();
  order_.clear();
  tris_.clear();
  const size_t nv = mesh.positions.size();
  // Per usable triangle (bad indices are skipped): its id, centroid and bounds.
  std::vector<int> ids;
  std::vector<Vec3> centroids, tmn, tmx;
  for (int i = 0; i < mesh.triangleCount(); ++i) {
    uint32_t ia = mesh.indices[size_t(i) * 3], ib = mesh.indices[size_t(i) * 3 + 1],
             ic = mesh.indices[size_t(i) * 3 + 2];
    if (ia >= nv || ib >= nv || ic >= nv) continue;
    Vec3 a = mesh.positions[ia], b = mesh.positions[ib], c = mesh.positions[ic];
    ids.push_back(i);
    centroids.push_back((a + b + c) / 3.0f);
    tmn.push_back(glm::min(a, glm::min(b, c)));
    tmx.push_back(glm::max(a, glm::max(b, c)));
  }
  if (ids.empty()) return;
  order_.resize(ids.size());
  // Until the tree is done, order_ holds positions in the gathered arrays, which differ from mesh
  // triangle ids once a bad triangle has been skipped.
  for (size_t i = 0; i < order_.size(); ++i) order_[i] = int(i);
  nodes_.reserve(ids.size() * 2 / kLeafSize + 2);
  buildNode(0, int(order_.size()), centroids, tmn, tmx);
  // Leaf order: triangles stored contiguously, and order_ turned into triangle ids.
  tris_.resize(order_.size());
  for (size_t k = 0; k < order_.size(); ++k) {
    int tri = ids[size_t(order_[k])];
    order_[k] = tri;
    Vec3 a = mesh.positions[mesh.indices[size_t(tri) * 3]];
    Vec3 b = mesh.positions[mesh.indices[size_t(tri) * 3 + 1]];
    Vec3 c = mesh.positions[mesh.indices[size_t(tri) * 3 + 2]];
    tris_[k] = Tri{a, b - a, c - a};
  }
}

int MeshBvh::buildNode(int begin, int end, std::vector<Vec3>& centroids, std::vector<Vec3>& tmn,
                       std::vector<Vec3>& tmx) {
  int idx = int(nodes_.size());
  nodes_.push_back(Node{});
  Vec3 mn(INFINITY), mx(-INFINITY), cmn(INFINITY), cmx(-INFINITY);
  for (int k = begin; k < end; ++k) {
    size_t s = size_t(order_[size_t(k)]);
    mn = glm::min(mn, tmn[s]);
    mx = glm::max(mx, tmx[s]);
    cmn = glm::min(cmn, centroids[s]);
    cmx = glm::max(cmx, centroids[s]);
  }
  // Nodes are reached by index throughout, because the recursive calls append to nodes_ and may
  // move its storage, which would leave a held reference dangling.
  nodes_[size_t(idx)].mn = mn;
  nodes_[size_t(idx)].mx = mx;
  Vec3 ext = cmx - cmn;
  // Coinciding centroids cannot be separated by any axis, so such a group becomes one leaf even
  // when it exceeds kLeafSize.
  if (end - begin <= kLeafSize || (ext.x <= 0 && ext.y <= 0 && ext.z <= 0)) {
    nodes_[size_t(idx)].a = begin;
    nodes_[size_t(idx)].count = end - begin;
    return idx;
  }
  int axis = (ext.x >= ext.y && ext.x >= ext.z) ? 0 : (ext.y >= ext.z ? 1 : 2);
  // Splitting by count rather than by position leaves neither side empty and keeps the depth
  // logarithmic: 10 triangles become 5 and 5, then each 5 becomes leaves of 2 and 3.
  int mid = (begin + end) / 2;
  std::nth_element(order_.begin() + begin, order_.begin() + mid, order_.begin() + end,
                   [&](int a, int b) { return centroids[size_t(a)][axis] < centroids[size_t(b)][axis]; });
  int left = buildNode(begin, mid, centroids, tmn, tmx);
  int right = buildNode(mid, end, centroids, tmn, tmx);
  nodes_[size_t(idx)].a = left;
  nodes_[size_t(idx)].b = right;
  nodes_[size_t(idx)].count = 0;
  return idx;
}

bool MeshBvh::raycast(const Vec3& o, const Vec3& d, float tMax, TriHit& hit) const {
  if (nodes_.empty()) return false;
  // A zero component gives an infinite inverse, which boxEntry's NaN checks allow for.
  Vec3 inv(1.0f / d.x, 1.0f / d.y, 1.0f / d.z);
  float best = tMax;
  bool found = false;
  struct Entry {
    int node;
    float t;
  } stack[96];
  // An inner node pops one entry and pushes at most two, so the stack grows by at most one per
  // level, and the halving split keeps the depth far below 96.
  int sp = 0;
  float t0 = boxEntry(o, inv, nodes_[0].mn, nodes_[0].mx, best);
  if (t0 == INFINITY) return false;
  stack[sp++] = {0, t0};
  while (sp > 0) {
    Entry e = stack[--sp];
    if (e.t > best) continue;  // a nearer hit was found since it was pushed
    const Node& n = nodes_[size_t(e.node)];
    if (n.count > 0) {
      for (int k = n.a; k < n.a + n.count; ++k) {
        const Tri& tr = tris_[size_t(k)];
        // Moller-Trumbore, both faces.
        Vec3 p = glm::cross(d, tr.e2);
        float det = glm::dot(tr.e1, p);
        // The ray is parallel to the triangle's plane, or the triangle has no area.
        if (std::fabs(det) < 1e-20f) continue;
        float invDet = 1.0f / det;
        Vec3 s = o - tr.a;
        float u = glm::dot(s, p) * invDet;
        if (u < 0 || u > 1) continue;
        Vec3 q = glm::cross(s, tr.e1);
        float v = glm::dot(d, q) * invDet;
        if (v < 0 || u + v > 1) continue;
        float t = glm::dot(tr.e2, q) * invDet;
        if (t < 0 || t > best) continue;
        best = t;
        found = true;
        hit.t = t;
        // The slot k is only a place in leaf order; callers need the mesh's own triangle id.
        hit.triangle = order_[size_t(k)];
        hit.u = u;
        hit.v = v;
      }
      continue;
    }
    int l = n.a, r = n.b;
    float tl = boxEntry(o, inv, nodes_[size_t(l)].mn, nodes_[size_t(l)].mx, best);
    float tr = boxEntry(o, inv, nodes_[size_t(r)].mn, nodes_[size_t(r)].mx, best);
    // Push the farther first so the nearer is opened first and tightens `best`.
    if (tl > tr) {
      std::swap(tl, tr);
      std::swap(l, r);
    }
    if (tr != INFINITY && sp < 96) stack[sp++] = {r, tr};
    if (tl != INFINITY && sp < 96) stack[sp++] = {l, tl};
  }
  return found;
}

}  // namespace mw
