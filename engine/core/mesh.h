// Mesh data: what procedural content builds and the renderer, ray casts and the texture
// painter read. Blend shapes are per-vertex position/normal deltas mixed by weight
// (0..100, as animation curves write them). Bone weights: up to 4 bones per vertex.
#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/mathutil.h"

namespace mw {

struct BlendShape {
  std::string name;
  std::vector<Vec3> dPos;
  std::vector<Vec3> dNormal;  // may be empty
};

struct Mesh {
  std::string name;
  std::vector<Vec3> positions;
  std::vector<Vec3> normals;
  std::vector<Vec2> uvs;
  std::vector<Color> colors;              // optional per-vertex colour (white when empty)
  std::vector<uint32_t> indices;          // triangles
  std::vector<std::array<int, 4>> boneIndices;   // optional skinning
  std::vector<std::array<float, 4>> boneWeights;
  std::vector<Mat4> bindPoses;            // inverse bind matrices, one per bone
  std::vector<BlendShape> blendShapes;
  unsigned version = 1;                   // bump after editing so GPU copies refresh

  int triangleCount() const { return int(indices.size() / 3); }
  int blendShapeIndex(const std::string& n) const {
    for (size_t i = 0; i < blendShapes.size(); ++i)
      if (blendShapes[i].name == n) return int(i);
    return -1;
  }
  // Smooth normals from the triangles (area-weighted).
  void recalculateNormals() {
    normals.assign(positions.size(), Vec3(0));
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
      Vec3 a = positions[indices[i]], b = positions[indices[i + 1]], c = positions[indices[i + 2]];
      Vec3 n = glm::cross(b - a, c - a);
      for (int k = 0; k < 3; ++k) normals[indices[i + size_t(k)]] += n;
    }
    for (auto& n : normals) {
      float l = glm::length(n);
      n = l > 1e-12f ? n / l : Vec3(0, 1, 0);
    }
    ++version;
  }
  void bounds(Vec3& mn, Vec3& mx) const {
    mn = Vec3(1e30f);
    mx = Vec3(-1e30f);
    for (auto& p : positions) {
      mn = glm::min(mn, p);
      mx = glm::max(mx, p);
    }
    if (positions.empty()) mn = mx = Vec3(0);
  }
};

using MeshPtr = std::shared_ptr<Mesh>;

}  // namespace mw
