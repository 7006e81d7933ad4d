// Drawn pictures that never change once made (icons, panels, backgrounds, backdrops,
// hair stripes) are drawn once per process and shared by every scene that shows them;
// painted surfaces (the skin) are never shared from here, but may keep their unpainted
// picture in the disk cache (cachedArt). With the disk cache open (engine/core/
// disk_cache.h) a picture drawn in an earlier run is read back instead of drawn again.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/image.h"

namespace mw {

class Texture;
struct ScenePreload;

// With `drawOnly`, nothing reads or paints the picture once it is drawn on the GPU, so
// its CPU copy is let go after the upload (Texture::keepPixels), and it can be made again
// (Texture::source: from the disk cache, else drawn): `draw` is kept for that and must
// own what it uses (capture by value).
std::shared_ptr<Texture> artTexture(const std::string& key, const std::function<Image()>& draw, bool drawOnly = false);
// Several at once: those not made yet are drawn side by side on worker threads.
std::vector<std::shared_ptr<Texture>> artTextures(
    const std::vector<std::pair<std::string, std::function<Image()>>>& wanted, bool drawOnly = false);
// The same pictures for a scene's background load (engine/core/world.h, ScenePreload):
// each made on a worker thread (from the disk cache, else drawn), then kept and uploaded
// on the main thread, one a step. Pictures already kept add nothing.
void preloadArt(ScenePreload& into, const std::vector<std::pair<std::string, std::function<Image()>>>& wanted,
                bool drawOnly = false);
// A drawn-only picture (as artTexture with `drawOnly`) that nothing draws or holds
// until it is first shown: it is made then (from the disk cache, else drawn), for the
// pictures the start does not show (the other workshops' walls, the pose pictures). Its
// size is w x h before that; `draw` makes a w x h picture and owns what it uses.
std::shared_ptr<Texture> artTextureWhenShown(const std::string& key, int w, int h, std::function<Image()> draw);
// A picture from the disk cache under `name` when it was made from the same `source`
// (any bytes that decide how it looks), else drawn and stored; never shared.
Image cachedArt(const std::string& name, const std::string& source, const std::function<Image()>& draw);
// Drawn now, timed as procedural art (a picture nothing can be cached under).
Image drawnArt(const std::function<Image()>& draw);
// Drawn-only pictures not uploaded yet (not shown so far) let their CPU copy go; they are
// made again when first shown. Called once the first frame is up.
void dropUnshownArt();
void clearArtCache();  // benchmarks of a cold start
size_t artCacheSize();

}  // namespace mw
