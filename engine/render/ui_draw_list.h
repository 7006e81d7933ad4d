// What the interface hands the renderer to draw: vertices already in screen pixels,
// batched while the texture stays the same. Built without GL; the device draws it.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/mathutil.h"

namespace mw {

class Texture;

struct UiVertex {
  Vec2 pos;
  Vec2 uv;
  Color color;
};

struct UiBatch {
  std::vector<UiVertex> vertices;
  std::vector<uint32_t> indices;
  Texture* texture = nullptr;  // null: plain white; a coverage texture tints the colour's alpha
};

struct UiDrawList {
  // Pixels origin .. origin + size map onto the viewport.
  Vec2 origin{0, 0}, size{1, 1};
  // Over the whole screen (the canvases without a camera): the viewport is set to the
  // screen for the list and put back after.
  bool wholeScreen = false;
  std::vector<UiBatch> batches;

  // Appends quads; they join the last batch when it has the same texture.
  void add(const std::vector<UiVertex>& v, const std::vector<uint32_t>& idx, Texture* texture) {
    if (v.empty()) return;
    if (batches.empty() || batches.back().texture != texture) batches.push_back({{}, {}, texture});
    UiBatch& b = batches.back();
    uint32_t base = uint32_t(b.vertices.size());
    b.vertices.insert(b.vertices.end(), v.begin(), v.end());
    for (uint32_t i : idx) b.indices.push_back(base + i);
  }
};

}  // namespace mw
