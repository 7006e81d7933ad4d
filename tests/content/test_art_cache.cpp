// Drawn-only pictures of the art cache can be made again: one not shown by the time the
// first frame is up lets its pixels go, and its source gives the same picture back, from
// the disk cache when that holds it, else drawn anew; pictures that keep their pixels
// (painted, read) keep them.
#include <gtest/gtest.h>

#include "content/art_cache.h"
#include "engine/core/disk_cache.h"
#include "engine/core/log.h"
#include "engine/render/texture.h"
#include "tests/support/temp_dir.h"

using namespace mw;

TEST(ArtCache, AnUnshownDrawnOnlyPictureIsLetGoAndMadeAgainTheSame) {
  for (bool diskCache : {true, false}) {
    SCOPED_TRACE(diskCache ? "disk cache on" : "disk cache off");
    Log::setEcho(nullptr);
    TempDir dir{"mw-art-cache-test"};
    if (diskCache) DiskCache::open(dir.path + "/cache", "build-a");
    clearArtCache();
    int draws = 0;
    auto draw = [&draws] {
      ++draws;
      Image img(6, 3, 0x204060ffu);
      img.rgba[5] = 0x99;  // not one colour all over
      return img;
    };
    auto shown = artTexture("test/drawn", draw, true);
    auto kept = artTexture("test/kept", draw, false);
    const Image first = shown->pixels();
    ASSERT_EQ(draws, 2);
    DiskCache::flush();

    dropUnshownArt();
    EXPECT_TRUE(shown->pixels().rgba.empty());
    EXPECT_EQ(shown->width(), 6);
    EXPECT_EQ(shown->height(), 3);
    EXPECT_EQ(kept->pixels().rgba, first.rgba);  // kept pictures are never let go
    ASSERT_TRUE(shown->source);
    Image again = shown->source();
    EXPECT_EQ(again.width, 6);
    EXPECT_EQ(again.rgba, first.rgba);
    EXPECT_EQ(draws, diskCache ? 2 : 3);  // read back, not drawn, when the disk has it

    clearArtCache();
    DiskCache::close();
  }
}

// A picture made when first shown is neither drawn nor held before: it has its size and
// a source, and the source draws it once (then the disk cache gives it back).
TEST(ArtCache, APictureMadeWhenShownIsNotDrawnBefore) {
  Log::setEcho(nullptr);
  TempDir dir{"mw-art-cache-test"};
  DiskCache::open(dir.path + "/cache", "build-a");
  clearArtCache();
  int draws = 0;
  auto draw = [&draws] {
    ++draws;
    return Image(8, 4, 0x336699ffu);
  };
  auto later = artTextureWhenShown("test/later", 8, 4, draw);
  EXPECT_EQ(draws, 0);
  EXPECT_TRUE(later->pixels().rgba.empty());
  EXPECT_EQ(later->width(), 8);
  EXPECT_EQ(later->height(), 4);
  EXPECT_FALSE(later->keepPixels);
  EXPECT_EQ(artTextureWhenShown("test/later", 8, 4, draw), later);  // shared by key
  ASSERT_TRUE(later->source);
  EXPECT_EQ(later->source().rgba, Image(8, 4, 0x336699ffu).rgba);
  EXPECT_EQ(draws, 1);
  DiskCache::flush();
  EXPECT_EQ(later->source().rgba, Image(8, 4, 0x336699ffu).rgba);
  EXPECT_EQ(draws, 1);  // read back from the disk
  clearArtCache();
  DiskCache::close();
}
