// Paint taken back step by step. While a step is open, the first change to each tile
// (kTile x kTile texels) of a watched paintable surface keeps that tile as it was; closing
// the step drops the tiles that came out as they went in, and of the others keeps pixels
// only for those that were not the unpainted picture (an unpainted tile comes back from
// the surface's own unpainted picture). So a stroke costs the tiles it touched over
// earlier paint, and a first stroke on a clean face almost nothing. At most `maxSteps`
// steps and `maxBytes` bytes are kept; the oldest go first.
#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "engine/core/object.h"

namespace mw {

class PaintSurface;

class PaintHistory {
 public:
  static constexpr int kTile = 16;

  PaintHistory(size_t maxSteps, size_t maxBytes);
  ~PaintHistory();
  PaintHistory(const PaintHistory&) = delete;
  PaintHistory& operator=(const PaintHistory&) = delete;

  // From now on the surface's changes are kept (it tells this history before each one).
  void watch(PaintSurface* surface);
  // Lets every watched surface go (their changes are no longer kept).
  void unwatchAll();

  // A change opens a step if none is open; this closes it. A step that changed nothing
  // is not kept.
  void endStep();
  bool stepOpen() const { return open_.has; }
  // Puts the last step's tiles back (an open step is closed first). False when there is
  // nothing to take back.
  bool undo();

  size_t steps() const { return steps_.size(); }
  // What the kept steps hold (pixels and their bookkeeping).
  size_t bytes() const { return bytes_; }
  size_t maxSteps() const { return maxSteps_; }

  void clear();

 private:
  struct Tile {
    int index = 0;
    std::vector<uint8_t> before;  // empty: it was the unpainted picture
  };
  struct Part {
    Ref<PaintSurface> surface;
    std::vector<Tile> tiles;
    std::vector<uint8_t> kept;  // open step only: one flag a tile
  };
  struct Step {
    bool has = false;
    std::vector<Part> parts;
    size_t bytes = 0;
  };

  void beforeChange(PaintSurface& s, int x, int y, int w, int h);
  Part& partOf(PaintSurface& s);
  void trim();

  size_t maxSteps_, maxBytes_;
  std::vector<Ref<PaintSurface>> watched_;
  std::deque<Step> steps_;
  Step open_;
  size_t bytes_ = 0;
};

}  // namespace mw
