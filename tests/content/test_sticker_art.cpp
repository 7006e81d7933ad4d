// The sticker pictures: nine folders in their order, each picture transparent around a
// white outline, the emoji in colour from the colour font; counting them makes none.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>

#include "content/art_cache.h"
#include "content/sticker_art.h"
#include "engine/render/image.h"
#include "game/photo/StickerLibrary.h"
#include "platform/files.h"
#include "tests/support/temp_dir.h"

namespace mw {
namespace {

// These tests draw the stickers made from the asset folder and probe their pixels, try the outline
// routine on a small hand-made square, and count the library's pictures with makers that record
// being called. The library's picture list is static state: the counting test copies it first,
// swaps in its own list and puts the copy back as its last step.
std::string assets() { return std::string(MW_SOURCE_DIR) + "/assets"; }

TEST(StickerArt, NineFoldersInTheirOrderEachWithEightOrMoreNamedOnce) {
  std::vector<StickerDrawing> all = stickerDrawings(assets());
  std::vector<std::string> order;
  std::set<std::string> names;
  for (const StickerDrawing& d : all) {
    // A name is added only when the folder changes, so a folder split in two shows up twice: A, B,
    // A gives three entries and fails the comparison below.
    if (order.empty() || order.back() != d.folder) order.push_back(d.folder);
    EXPECT_TRUE(names.insert(d.folder + "/" + d.name).second) << d.folder << "/" << d.name;
  }
  EXPECT_EQ(order, StickerLibrary::folders()) << "each folder's pictures together, the folders in load order";
  for (const std::string& f : StickerLibrary::folders())
    EXPECT_GE(std::count_if(all.begin(), all.end(), [&](const StickerDrawing& d) { return d.folder == f; }), 8) << f;
}

// From the left edge along the middle row and the middle column: clear, then the white
// outline before any of the picture's own colour.
bool whiteBeforeColour(const Image& img, bool alongRow) {
  int n = alongRow ? img.width : img.height;
  for (int i = 0; i < n; ++i) {
    const uint8_t* p = alongRow ? img.at(i, img.height / 2) : img.at(img.width / 2, i);
    // Clear and faint edge pixels are passed over, so the first pixel with alpha 200 or more
    // decides the result.
    if (p[3] < 200) continue;
    return p[0] > 235 && p[1] > 235 && p[2] > 235;
  }
  return true;  // nothing on this line
}

TEST(StickerArt, EveryPictureIsClearAroundAWhiteOutlineAndTheEmojiAreInColour) {
  for (const StickerDrawing& d : stickerDrawings(assets())) {
    SCOPED_TRACE(d.folder + "/" + d.name);
    Image img = d.draw();
    ASSERT_EQ(img.width, kStickerSize);
    ASSERT_EQ(img.height, kStickerSize);
    for (auto [x, y] : {std::pair{0, 0}, {kStickerSize - 1, 0}, {0, kStickerSize - 1}, {kStickerSize - 1, kStickerSize - 1}})
      EXPECT_EQ(img.at(x, y)[3], 0) << "corner " << x << "," << y;
    int opaque = 0, coloured = 0;
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < img.width; ++x) {
        const uint8_t* p = img.at(x, y);
        if (p[3] < 200) continue;
        ++opaque;
        // The spread between the strongest and weakest channel measures colour: white or grey
        // gives 0 and pure red 255, so the outline adds nothing to this count.
        coloured += std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]}) > 80;
      }
    EXPECT_GT(opaque, kStickerSize * kStickerSize / 10) << "a picture big enough to see";
    if (d.folder == "Emojis") EXPECT_GT(coloured, kStickerSize * kStickerSize / 5) << "the emoji in their colours";
    EXPECT_TRUE(whiteBeforeColour(img, true));
    EXPECT_TRUE(whiteBeforeColour(img, false));
  }
}

TEST(StickerArt, TheOutlineRingsTheShapeAndLeavesItsInside) {
  Image dot(64, 64, 0x00000000u);
  for (int y = 28; y < 36; ++y)
    for (int x = 28; x < 36; ++x) {
      uint8_t* p = dot.at(x, y);
      // Green stays 0 in the square, so the green channel alone tells the red inside from the
      // white ring.
      p[0] = 255, p[3] = 255;
    }
  Image out = withWhiteOutline(dot, 6);
  EXPECT_EQ(out.at(31, 31)[0], 255);
  EXPECT_EQ(out.at(31, 31)[1], 0) << "the inside keeps its colour";
  EXPECT_EQ(out.at(24, 31)[3], 255) << "4 px out: white";
  EXPECT_EQ(out.at(24, 31)[1], 255);
  EXPECT_EQ(out.at(18, 31)[3], 0) << "10 px out: clear";
  // Row 40 is 5 px past the square's last row, 35, and so within the 6 px ring.
  EXPECT_EQ(out.at(31, 40)[3], 255) << "above as below";
}

TEST(StickerArt, CountingFindsTheRegisteredPicturesAndTheFilesInTheNineFoldersAndMakesNone) {
  std::vector<StickerPicture> saved = StickerLibrary::pictures();
  int made = 0;
  std::vector<StickerPicture> pics;
  // Each maker raises the counter and returns a null texture, so a count that made a picture would
  // show.
  for (const StickerDrawing& d : stickerDrawings(assets()))
    pics.push_back({d.folder, d.name, [&made] { ++made; return std::shared_ptr<Texture>(); }});
  // The size is read before the list is moved away.
  size_t n = pics.size();
  StickerLibrary::set(std::move(pics));
  TempDir res("mw-stickers");
  Image one(4, 4, 0xffffffffu);
  ASSERT_TRUE(files::ensureFolder(files::join(res.path, "Textures/stickers/Props")));
  ASSERT_TRUE(writePng(files::join(res.path, "Textures/stickers/Props/extra.png"), one));
  ASSERT_TRUE(writePng(files::join(res.path, "Textures/stickers/flat.png"), one));  // in no folder
  size_t cached = artCacheSize();
  // The one extra is the file in Props; the picture lying directly in the stickers folder adds
  // nothing.
  EXPECT_EQ(StickerLibrary::count(res.path), int(n) + 1);
  EXPECT_EQ(StickerLibrary::count(""), int(n));
  EXPECT_EQ(StickerLibrary::inFolder("Emojis").size(), 9u);
  EXPECT_EQ(made, 0);
  EXPECT_EQ(artCacheSize(), cached);
  if (std::getenv("MW_STICKER_SHEET")) {  // a contact sheet of every sticker, to look at
    std::vector<StickerDrawing> all = stickerDrawings(assets());
    // Adding 8 before dividing rounds the rows up: 9 pictures take one row, 10 take two.
    int cols = 9, rows = int(all.size() + 8) / 9, s = kStickerSize;
    Image sheet(cols * s, rows * s, 0x8899aaffu);
    for (size_t i = 0; i < all.size(); ++i) {
      Image img = all[i].draw();
      // The first pictures get the highest y: with two rows, picture 0 starts at y = s and picture
      // 9 at 0.
      int ox = int(i % 9) * s, oy = (rows - 1 - int(i / 9)) * s;
      for (int y = 0; y < s; ++y)
        for (int x = 0; x < s; ++x) {
          const uint8_t* p = img.at(x, y);
          uint8_t* d = sheet.at(ox + x, oy + y);
          // Blends by the sticker's alpha: 200 over 100 at alpha 51 gives 120. The sheet's own
          // alpha is left alone.
          for (int c = 0; c < 3; ++c) d[c] = uint8_t((p[c] * p[3] + d[c] * (255 - p[3])) / 255);
        }
    }
    writePng(std::getenv("MW_STICKER_SHEET"), sheet);
  }
  StickerLibrary::set(std::move(saved));
}

}  // namespace
}  // namespace mw
