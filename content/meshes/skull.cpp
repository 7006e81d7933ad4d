#include "content/meshes/skull.h"

#include <cmath>

#include "content/mesh_builder.h"

namespace mw {

Mesh buildHeadMesh(const HeadShape& head, int cols, int rows, const std::string& name) {
  MeshBuilder b(name);
  // v is kept off the exact poles so no triangle there is degenerate in position.
  b.grid(cols, rows,
         [&](float u, float v) { return head.point(HeadShape::dirFromUv(u, 0.004f + v * 0.992f)); },
         Color(1), true);
  Mesh m = b.finish(false);
  // The shape's own shading normals: the seam columns (u = 0 and u = 1) get one normal,
  // and the cheeks shade softer than they stand out.
  m.normals.resize(m.positions.size());
  for (int j = 0; j <= rows; ++j)
    for (int i = 0; i <= cols; ++i)
      m.normals[size_t(j * (cols + 1) + i)] =
          head.shadingNormal(HeadShape::dirFromUv(float(i) / float(cols), 0.004f + float(j) / float(rows) * 0.992f));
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

}  // namespace mw
