// Drawn pictures that never change once made (icons, panels, backgrounds, backdrops,
// hair stripes) are drawn once per process and shared by every scene that shows them;
// painted surfaces (the skin) are never taken from here.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/render/image.h"

namespace mw {

class Texture;

std::shared_ptr<Texture> artTexture(const std::string& key, const std::function<Image()>& draw);
void clearArtCache();  // benchmarks of a cold start
size_t artCacheSize();

}  // namespace mw
