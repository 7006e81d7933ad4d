/*
 * Undo for painted textures, kept as copies of the tiles a change is about to touch. A watched
 * surface calls beforeChange ahead of each edit, which saves the old pixels of the affected tiles
 * into the open step. endStep closes that step, drops tiles that ended up unchanged and queues the
 * rest, with trim holding the queue to its limits. undo closes any open step first, then copies
 * the newest step's pixels back and marks those areas dirty. The hook must run before the pixels
 * change, or the saved copy would already hold the new paint.
 */
#include "engine/render/paint_history.h"

#include <algorithm>
#include <cstring>

#include "engine/render/paint_surface.h"
#include "engine/render/texture.h"

namespace mw {

namespace {

struct TileRect {
  int x, y, w, h;
};

// Rounds up, so an image one pixel wider than two tiles has three across.
int tilesAcross(const Image& img) { return (img.width + PaintHistory::kTile - 1) / PaintHistory::kTile; }
int tilesDown(const Image& img) { return (img.height + PaintHistory::kTile - 1) / PaintHistory::kTile; }

TileRect tileRect(const Image& img, int index) {
  int across = tilesAcross(img);
  int tx = index % across, ty = index / across;
  int x = tx * PaintHistory::kTile, y = ty * PaintHistory::kTile;
  // Tiles in the last column or row are cut to the image edge.
  return {x, y, std::min(PaintHistory::kTile, img.width - x), std::min(PaintHistory::kTile, img.height - y)};
}

// Packs the tile's rows end to end; sameAs and undo rely on that layout.
void copyOut(const Image& img, const TileRect& r, std::vector<uint8_t>& out) {
  out.resize(size_t(r.w) * size_t(r.h) * 4);
  for (int row = 0; row < r.h; ++row)
    std::memcpy(&out[size_t(row) * size_t(r.w) * 4], img.at(r.x, r.y + row), size_t(r.w) * 4);
}

// The tile of `img` equals `bytes` (a tile copied out of an image of the same size).
bool sameAs(const Image& img, const TileRect& r, const uint8_t* bytes) {
  for (int row = 0; row < r.h; ++row)
    if (std::memcmp(bytes + size_t(row) * size_t(r.w) * 4, img.at(r.x, r.y + row), size_t(r.w) * 4) != 0) return false;
  return true;
}

bool sameSize(const Image& a, const Image& b) { return a.width == b.width && a.height == b.height; }

}  // namespace

PaintHistory::PaintHistory(size_t maxSteps, size_t maxBytes) : maxSteps_(maxSteps), maxBytes_(maxBytes) {}

// The hooks capture this, so they must be cleared before the history goes away.
PaintHistory::~PaintHistory() { unwatchAll(); }

void PaintHistory::watch(PaintSurface* surface) {
  if (!surface) return;
  for (const Ref<PaintSurface>& w : watched_)
    if (w.get() == surface) return;
  watched_.push_back(surface);
  surface->beforeChange = [this](PaintSurface& s, int x, int y, int w, int h) { beforeChange(s, x, y, w, h); };
}

void PaintHistory::unwatchAll() {
  for (Ref<PaintSurface>& w : watched_)
    if (PaintSurface* s = w.get()) s->beforeChange = nullptr;
  watched_.clear();
}

PaintHistory::Part& PaintHistory::partOf(PaintSurface& s) {
  for (Part& p : open_.parts)
    if (p.surface.get() == &s) return p;
  Part p;
  p.surface = &s;
  const Image& img = s.paintTexture()->pixels();
  // One flag per tile, set once that tile's old pixels are saved in this step.
  p.kept.assign(size_t(tilesAcross(img)) * size_t(tilesDown(img)), 0);
  open_.parts.push_back(std::move(p));
  return open_.parts.back();
}

void PaintHistory::beforeChange(PaintSurface& s, int x, int y, int w, int h) {
  if (!s.paintTexture() || w <= 0 || h <= 0) return;
  const Image& img = s.paintTexture()->pixels();
  if (img.empty()) return;
  open_.has = true;
  Part& part = partOf(s);
  const int across = tilesAcross(img), down = tilesDown(img);
  // The last pixel touched is x + w - 1, so a change from 0 that is exactly kTile wide stays in
  // tile 0. Clamping keeps changes that reach past the edge on valid tiles.
  const int tx0 = std::clamp(x / kTile, 0, across - 1), tx1 = std::clamp((x + w - 1) / kTile, 0, across - 1);
  const int ty0 = std::clamp(y / kTile, 0, down - 1), ty1 = std::clamp((y + h - 1) / kTile, 0, down - 1);
  for (int ty = ty0; ty <= ty1; ++ty)
    for (int tx = tx0; tx <= tx1; ++tx) {
      int index = ty * across + tx;
      // Only the first copy in a step counts; a later one would hold paint from the same step.
      if (part.kept[size_t(index)]) continue;
      part.kept[size_t(index)] = 1;
      Tile t;
      t.index = index;
      copyOut(img, tileRect(img, index), t.before);
      part.tiles.push_back(std::move(t));
    }
}

void PaintHistory::endStep() {
  if (!open_.has) return;
  Step step = std::move(open_);
  open_ = Step{};
  step.bytes = 0;
  for (Part& part : step.parts) {
    part.kept = {};
    PaintSurface* s = part.surface.get();
    if (!s || !s->paintTexture()) {
      part.tiles.clear();
      continue;
    }
    const Image& img = s->paintTexture()->pixels();
    const Image* clean = s->unpaintedTexture() ? &s->unpaintedTexture()->pixels() : nullptr;
    if (clean && !sameSize(*clean, img)) clean = nullptr;
    std::vector<Tile> kept;
    for (Tile& t : part.tiles) {
      TileRect r = tileRect(img, t.index);
      if (sameAs(img, r, t.before.data())) continue;  // came out as it went in
      // An empty copy means the tile matched the unpainted texture, so undo reads it from there
      // and the step needs less memory.
      if (clean && sameAs(*clean, r, t.before.data())) t.before = {};
      else t.before.shrink_to_fit();
      step.bytes += t.before.size() + sizeof(Tile);
      kept.push_back(std::move(t));
    }
    part.tiles = std::move(kept);
  }
  std::erase_if(step.parts, [](const Part& p) { return p.tiles.empty(); });
  if (step.parts.empty()) return;
  step.has = true;
  bytes_ += step.bytes;
  steps_.push_back(std::move(step));
  trim();
}

void PaintHistory::trim() {
  // The newest step survives the byte limit even when it alone exceeds it: with a limit of 100,
  // steps of 70 and 50 lose the 70, but a lone 150 stays. The step limit has no such exception.
  while (steps_.size() > maxSteps_ || (bytes_ > maxBytes_ && steps_.size() > 1)) {
    bytes_ -= steps_.front().bytes;
    steps_.pop_front();
  }
}

bool PaintHistory::undo() {
  endStep();
  if (steps_.empty()) return false;
  Step step = std::move(steps_.back());
  steps_.pop_back();
  // Takes off exactly what endStep added, keeping bytes_ the sum over the queued steps.
  bytes_ -= step.bytes;
  for (Part& part : step.parts) {
    PaintSurface* s = part.surface.get();
    Texture* tex = s ? s->paintTexture() : nullptr;
    if (!tex) continue;
    Image& img = tex->pixels();
    const Image* clean = s->unpaintedTexture() ? &s->unpaintedTexture()->pixels() : nullptr;
    for (const Tile& t : part.tiles) {
      TileRect r = tileRect(img, t.index);
      for (int row = 0; row < r.h; ++row) {
        const uint8_t* from = t.before.empty() ? (clean ? clean->at(r.x, r.y + row) : nullptr)
                                               : &t.before[size_t(row) * size_t(r.w) * 4];
        if (from) std::memcpy(img.at(r.x, r.y + row), from, size_t(r.w) * 4);
      }
      tex->markDirty(r.x, r.y, r.w, r.h);
    }
  }
  return true;
}

void PaintHistory::clear() {
  steps_.clear();
  open_ = Step{};
  bytes_ = 0;
}

}  // namespace mw
