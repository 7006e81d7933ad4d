/*
 * Looks up drawn pictures by key in one process-wide map and, on a miss, gets the pixels from the
 * disk cache or from the caller's draw function. The pixel work may run on worker threads, while
 * the map is read and filled by the calling thread or by a load's main steps. While a load looks
 * ahead at a build, a missing picture is only listed for that load and the builder gets a blank
 * texture.
 */
#include "content/art_cache.h"

#include <future>
#include <map>

#include "content/load_ahead.h"
#include "engine/core/disk_cache.h"
#include "engine/core/world.h"
#include "engine/core/startup_profile.h"
#include "engine/render/texture.h"

namespace mw {

namespace {
// There is no lock here, so worker code must stay within make() and leave the map alone.
std::map<std::string, std::shared_ptr<Texture>>& cache() {
  static std::map<std::string, std::shared_ptr<Texture>> c;
  return c;
}

// Pictures past this side are not kept on disk (none of ours comes near it).
constexpr uint32_t kMaxSide = 8192;

// Layout is width, height, then the RGBA bytes: a 2 x 3 picture takes 8 + 24 = 32 bytes.
std::vector<uint8_t> encode(const Image& img) {
  ByteWriter w;
  w.u32(uint32_t(img.width));
  w.u32(uint32_t(img.height));
  w.raw(img.rgba.data(), img.rgba.size());
  return std::move(w.bytes);
}

bool decode(const std::vector<uint8_t>& bytes, Image& img) {
  ByteReader r(bytes);
  uint32_t w = r.u32(), h = r.u32();
  // r.ok is tested first, so an entry shorter than its 8-byte header never reaches the
  // subtraction, which would wrap. The side limit comes before the product, and img is still
  // untouched when this fails.
  if (!r.ok || w == 0 || h == 0 || w > kMaxSide || h > kMaxSide || size_t(w) * h * 4 != bytes.size() - 8)
    return false;
  img.width = int(w);
  img.height = int(h);
  img.rgba.assign(bytes.begin() + 8, bytes.end());
  return true;
}

// From the disk cache, or drawn (and stored for the next run).
Image make(const std::string& name, uint64_t key, const std::function<Image()>& draw) {
  Image img;
  std::vector<uint8_t> bytes;
  if (DiskCache::load(name, key, bytes) && decode(bytes, img)) return img;
  {
    StartupStep step(StartupProfile::kArt);
    img = draw();
  }
  // An empty result is not stored, so the next request draws again.
  if (!img.empty()) DiskCache::store(name, key, encode(img));
  return img;
}

std::shared_ptr<Texture> keep(const std::string& key, Image img, bool drawOnly,
                              const std::function<Image()>& draw) {
  auto t = Texture::fromImage(std::move(img));
  t->name = key;
  t->keepPixels = !drawOnly;
  // The closure copies key and draw but not the texture, which would otherwise own itself and
  // never be freed.
  if (drawOnly) t->source = [key, draw] { return make("art/" + key, contentHash(key), draw); };
  cache()[key] = t;
  return t;
}

// One picture of a background load: made on a worker, kept and uploaded in a step.
void preloadOne(ScenePreload& into, const std::string& key, const std::function<Image()>& draw, bool drawOnly) {
  auto slot = std::make_shared<Image>();
  into.background.push_back([slot, key, draw] { *slot = make("art/" + key, contentHash(key), draw); });
  into.mainSteps.push_back([slot, key, draw, drawOnly] {
    // The scene may have made this picture since it was listed; replacing the entry would leave
    // two textures for one key.
    if (cache().count(key)) return;
    keep(key, std::move(*slot), drawOnly, draw)->glId();
  });
}

// While a load looks ahead at a build: the picture is listed for the load, and a blank
// stand-in (never kept) goes to the builder.
std::shared_ptr<Texture> listAhead(LoadAhead& ahead, const std::string& key, const std::function<Image()>& draw,
                                   bool drawOnly) {
  if (ahead.firstAsk("art:" + key)) preloadOne(ahead.into, key, draw, drawOnly);
  auto t = Texture::create(1, 1);
  t->name = key;
  return t;
}
}  // namespace

std::shared_ptr<Texture> artTexture(const std::string& key, const std::function<Image()>& draw, bool drawOnly) {
  auto& c = cache();
  auto it = c.find(key);
  if (it != c.end()) return it->second;
  if (LoadAhead* ahead = LoadAhead::active()) return listAhead(*ahead, key, draw, drawOnly);
  return keep(key, make("art/" + key, contentHash(key), draw), drawOnly, draw);
}

std::vector<std::shared_ptr<Texture>> artTextures(
    const std::vector<std::pair<std::string, std::function<Image()>>>& wanted, bool drawOnly) {
  auto& c = cache();
  if (LoadAhead* ahead = LoadAhead::active()) {
    std::vector<std::shared_ptr<Texture>> out;
    for (const auto& [key, draw] : wanted)
      out.push_back(c.count(key) ? c[key] : listAhead(*ahead, key, draw, drawOnly));
    return out;
  }
  std::vector<std::future<Image>> made(wanted.size());
  for (size_t i = 0; i < wanted.size(); ++i) {
    if (c.count(wanted[i].first)) continue;
    const auto& [key, draw] = wanted[i];
    // Capturing by reference works because wanted outlives the futures, and a future from
    // std::async waits for its task when destroyed.
    made[i] = std::async(std::launch::async, [&key, &draw] { return make("art/" + key, contentHash(key), draw); });
  }
  std::vector<std::shared_ptr<Texture>> out;
  for (size_t i = 0; i < wanted.size(); ++i) {
    if (made[i].valid()) {
      Image img;
      {
        StartupStep wait(StartupProfile::kArt);  // the main thread waits for the workers
        img = made[i].get();
      }
      // A key listed twice is drawn twice, but the second result is discarded and both places
      // share the first texture.
      out.push_back(c.count(wanted[i].first) ? c[wanted[i].first] : keep(wanted[i].first, std::move(img), drawOnly, wanted[i].second));
    } else {
      // No future means the key was already in the map during the first loop.
      out.push_back(c[wanted[i].first]);
    }
  }
  return out;
}

std::shared_ptr<Texture> artTextureWhenShown(const std::string& key, int w, int h, std::function<Image()> draw) {
  auto& c = cache();
  auto it = c.find(key);
  if (it != c.end()) return it->second;
  Image sized;  // the size, no pixels: the first upload asks the source
  sized.width = w;
  sized.height = h;
  return keep(key, std::move(sized), true, draw);
}

void preloadArt(ScenePreload& into, const std::vector<std::pair<std::string, std::function<Image()>>>& wanted,
                bool drawOnly) {
  for (const auto& [key, draw] : wanted)
    if (!cache().count(key)) preloadOne(into, key, draw, drawOnly);
}

Image cachedArt(const std::string& name, const std::string& source, const std::function<Image()>& draw) {
  // The hash covers name and source together, so a changed source asks for a different entry.
  return make(name, contentHash(source, contentHash(name)), draw);
}

Image drawnArt(const std::function<Image()>& draw) {
  StartupStep step(StartupProfile::kArt);
  return draw();
}

void dropUnshownArt() {
  for (auto& [key, t] : cache())
    if (!t->uploaded()) t->dropPixels();
}

// Textures still held by a scene live on through their shared pointers; only the map's references
// go.
void clearArtCache() { cache().clear(); }
size_t artCacheSize() { return cache().size(); }

}  // namespace mw
