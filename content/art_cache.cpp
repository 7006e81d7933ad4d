#include "content/art_cache.h"

#include <map>

#include "engine/core/startup_profile.h"
#include "engine/render/texture.h"

namespace mw {

namespace {
std::map<std::string, std::shared_ptr<Texture>>& cache() {
  static std::map<std::string, std::shared_ptr<Texture>> c;
  return c;
}
}  // namespace

std::shared_ptr<Texture> artTexture(const std::string& key, const std::function<Image()>& draw) {
  auto& c = cache();
  auto it = c.find(key);
  if (it != c.end()) return it->second;
  Image img;
  {
    StartupStep step(StartupProfile::kArt);
    img = draw();
  }
  auto t = Texture::fromImage(std::move(img));
  t->name = key;
  c[key] = t;
  return t;
}

void clearArtCache() { cache().clear(); }
size_t artCacheSize() { return cache().size(); }

}  // namespace mw
