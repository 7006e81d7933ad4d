// Vertices a graphic builds in its own rectangle's local space: quads of two triangles,
// textured and coloured. The interface renderer maps them to the screen and batches them.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/mathutil.h"
#include "engine/render/ui_draw_list.h"  // UiVertex

namespace mw::ui {

struct UiMesh {
  std::vector<UiVertex> vertices;
  std::vector<uint32_t> indices;
  void clear() {
    vertices.clear();
    indices.clear();
  }
  // Corners from (x0, y0) to (x1, y1); uv from (u0, v0) at the first corner to (u1, v1).
  void addQuad(Vec2 p0, Vec2 p1, Vec2 uv0, Vec2 uv1, Color c) {
    uint32_t b = uint32_t(vertices.size());
    vertices.push_back({{p0.x, p0.y}, {uv0.x, uv0.y}, c});
    vertices.push_back({{p0.x, p1.y}, {uv0.x, uv1.y}, c});
    vertices.push_back({{p1.x, p1.y}, {uv1.x, uv1.y}, c});
    vertices.push_back({{p1.x, p0.y}, {uv1.x, uv0.y}, c});
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(b + i);
  }
};

}  // namespace mw::ui
