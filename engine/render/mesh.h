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
  void recalculateNormals();
  void bounds(Vec3& mn, Vec3& mx) const;
};

using MeshPtr = std::shared_ptr<Mesh>;

}  // namespace mw
