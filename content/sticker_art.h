// The sticker pictures of the photo editor, nine folders of them, each a transparent
// picture with a white outline so it reads on any photo: hearts, stars and suns; the six
// characters' heads; emoji from the colour emoji font; doodles; hand-lettered words;
// props (crowns, moustaches, glasses, hats); signs; speech bubbles; paint splatters.
// Registered once per process with the sticker library; each is drawn (or read from the
// disk cache) only when first shown.
#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/image.h"

namespace mw {

class World;

constexpr int kStickerSize = 256;
constexpr int kStickerOutline = 9;
constexpr const char* kEmojiFont = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";

struct StickerDrawing {
  std::string folder, name;
  std::function<Image()> draw;
};

// Every sticker in load order, folder by folder; the heads come from the character files
// under `resourceFolder`.
std::vector<StickerDrawing> stickerDrawings(const std::string& resourceFolder);
// A picture's shape (its alpha) ringed in white `outline` pixels wide, the picture over it.
Image withWhiteOutline(const Image& shape, int outline);
// Registers the stickers with the sticker library (made through the art cache).
void registerStickers(World& w);

}  // namespace mw
