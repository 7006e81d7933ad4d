// The disk cache of things made the same way every run: an entry comes back as stored;
// another build, another content key, a damaged or cut file reads as missing and is
// written again; the sound bank's synthesised layers come back from it unchanged.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/audio/audio_system.h"
#include "engine/core/disk_cache.h"
#include "engine/core/log.h"
#include "platform/files.h"
#include "tests/support/temp_dir.h"

using namespace mw;

namespace {

struct CacheFixture : ::testing::Test {
  TempDir dir{"mw-cache-test"};
  std::string folder = dir.path + "/cache";
  void SetUp() override {
    Log::setEcho(nullptr);
    Log::clear();
    DiskCache::open(folder, "build-a");
  }
  void TearDown() override { DiskCache::close(); }
  static std::vector<uint8_t> bytes(size_t n, uint8_t seed) {
    std::vector<uint8_t> b(n);
    for (size_t i = 0; i < n; ++i) b[i] = uint8_t(seed + i * 7);
    return b;
  }
  void rewrite(const std::string& name, const std::function<void(std::vector<uint8_t>&)>& change) {
    std::vector<uint8_t> f;
    ASSERT_TRUE(files::readWhole(DiskCache::pathOf(name), 1 << 20, f));
    change(f);
    ASSERT_TRUE(files::writeWhole(DiskCache::pathOf(name), f));
  }
};

}  // namespace

TEST_F(CacheFixture, EntriesComeBackOnlyForTheSameBuildAndKeyAndWhole) {
  const auto payload = bytes(1000, 3);
  std::vector<uint8_t> out;
  EXPECT_FALSE(DiskCache::load("art/x", 42, out));  // nothing yet
  DiskCache::store("art/x", 42, payload);
  DiskCache::store("art/y", 42, {});  // an empty entry is an entry too
  DiskCache::flush();
  ASSERT_TRUE(DiskCache::load("art/x", 42, out));
  EXPECT_EQ(out, payload);
  ASSERT_TRUE(DiskCache::load("art/y", 42, out));
  EXPECT_TRUE(out.empty());
  EXPECT_FALSE(DiskCache::load("art/x", 43, out));  // made from other data
  EXPECT_TRUE(out.empty());
  EXPECT_FALSE(DiskCache::load("art/z", 42, out));
  // Names that differ only where the file name cannot hold them keep apart.
  EXPECT_NE(DiskCache::pathOf("art/x"), DiskCache::pathOf("art_x"));

  DiskCache::open(folder, "build-b");  // other code: stale, no line logged
  EXPECT_FALSE(DiskCache::load("art/x", 42, out));
  DiskCache::open(folder, "build-a");
  EXPECT_TRUE(DiskCache::load("art/x", 42, out));
  EXPECT_EQ(Log::countPrefix("Cache:"), 0);

  DiskCache::open(folder, "");  // no build stamp: off
  EXPECT_FALSE(DiskCache::enabled());
  EXPECT_FALSE(DiskCache::load("art/x", 42, out));
}

TEST_F(CacheFixture, DamagedEntriesReadAsMissingAndAreWrittenAgain) {
  const auto payload = bytes(4096, 9);
  struct Case {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> change;
  } cases[] = {
      {"a payload byte flipped", [](std::vector<uint8_t>& f) { f[f.size() / 2] ^= 0x10; }},
      {"the last byte cut", [](std::vector<uint8_t>& f) { f.pop_back(); }},
      {"a byte added", [](std::vector<uint8_t>& f) { f.push_back(0); }},
      {"cut inside the header", [](std::vector<uint8_t>& f) { f.resize(12); }},
      {"empty", [](std::vector<uint8_t>& f) { f.clear(); }},
      {"the size field changed", [](std::vector<uint8_t>& f) { f[24] ^= 1; }},
      {"not a cache file", [](std::vector<uint8_t>& f) { f[0] = 'X'; }},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    Log::clear();
    DiskCache::open(folder, "build-a");
    DiskCache::store("sound/bank", 7, payload);
    DiskCache::flush();
    rewrite("sound/bank", c.change);
    std::vector<uint8_t> out;
    EXPECT_FALSE(DiskCache::load("sound/bank", 7, out));
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(Log::countPrefix("Cache: "), 1);
    DiskCache::store("sound/bank", 7, payload);  // made again
    DiskCache::flush();
    ASSERT_TRUE(DiskCache::load("sound/bank", 7, out));
    EXPECT_EQ(out, payload);
  }
}

TEST_F(CacheFixture, AWriteThatCannotHappenLeavesNothingAndIsLogged) {
  // The cache folder's place is taken by a file: nothing can be written under it.
  ASSERT_TRUE(files::writeWhole(folder, std::string("in the way")));
  DiskCache::store("art/x", 1, bytes(10, 1));
  DiskCache::flush();
  std::vector<uint8_t> out;
  EXPECT_FALSE(DiskCache::load("art/x", 1, out));
  EXPECT_EQ(Log::countPrefix("Cache: cannot"), 1);
}

TEST(ContentHash, TellsApartWhatDiffersAnywhere) {
  std::vector<uint8_t> a(1000, 5);
  uint64_t h = contentHash(a.data(), a.size());
  for (size_t at : {size_t(0), size_t(31), size_t(32), size_t(500), size_t(996), size_t(999)}) {
    auto b = a;
    b[at] ^= 1;
    EXPECT_NE(contentHash(b.data(), b.size()), h) << at;
  }
  EXPECT_NE(contentHash(a.data(), a.size() - 1), h);
  EXPECT_NE(contentHash(a.data(), a.size(), 1), h);
  EXPECT_EQ(contentHash(a.data(), a.size()), h);
}

TEST_F(CacheFixture, TheSoundBanksLayersComeFromTheCacheWhenTheTextIsTheSame) {
  const std::string bankPath = dir.path + "/bank.json";
  ASSERT_TRUE(files::writeWhole(bankPath, std::string(R"({"events": {
    "shot": {"recipe": "pop", "args": {"dur": 0.2}},
    "two": {"layers": [{"recipe": "hum"}, {"recipe": "chime"}]}}})")));
  auto layersOf = [&](World& w) {
    std::vector<std::vector<int16_t>> all;
    for (const std::string& n : w.sys<AudioSystem>().bank().names())
      for (const SoundLayer& l : w.sys<AudioSystem>().bank().find(n)->layers) all.push_back(l.samples);
    return all;
  };
  std::vector<std::vector<int16_t>> made;
  {
    World w(nullptr);
    ASSERT_TRUE(w.sys<AudioSystem>().loadBank(bankPath));
    made = layersOf(w);
  }
  ASSERT_EQ(made.size(), 3u);
  DiskCache::flush();
  std::vector<uint8_t> entry;
  uint64_t key = contentHash(std::string_view(R"({"events": {
    "shot": {"recipe": "pop", "args": {"dur": 0.2}},
    "two": {"layers": [{"recipe": "hum"}, {"recipe": "chime"}]}}})"), uint64_t(AudioSystem::kDefaultRate));
  ASSERT_TRUE(DiskCache::load("sound/bank", key, entry));
  {
    World w(nullptr);
    ASSERT_TRUE(w.sys<AudioSystem>().loadBank(bankPath));
    EXPECT_EQ(layersOf(w), made);
  }
  // What the cache holds is what the bank gets: an entry of silent layers of the same
  // lengths is heard as silence.
  ByteWriter silent;
  silent.u32(3);
  for (auto& l : made) {
    silent.u32(uint32_t(l.size()));
    std::vector<int16_t> zeros(l.size(), 0);
    silent.raw(zeros.data(), zeros.size() * 2);
  }
  DiskCache::store("sound/bank", key, silent.bytes);
  DiskCache::flush();
  {
    World w(nullptr);
    ASSERT_TRUE(w.sys<AudioSystem>().loadBank(bankPath));
    for (auto& l : layersOf(w)) EXPECT_EQ(*std::max_element(l.begin(), l.end()), 0);
  }
  // A changed bank text is made afresh, from its own recipes.
  ASSERT_TRUE(files::writeWhole(bankPath, std::string(R"({"events": {"shot": {"recipe": "pop", "args": {"dur": 0.3}}}})")));
  {
    World w(nullptr);
    ASSERT_TRUE(w.sys<AudioSystem>().loadBank(bankPath));
    auto l = layersOf(w);
    ASSERT_EQ(l.size(), 1u);
    EXPECT_GT(*std::max_element(l[0].begin(), l[0].end()), 0.01f * SoundLayer::kFullScale);
  }
  // An entry with fewer layers than the text makes is not used.
  ByteWriter shortEntry;
  shortEntry.u32(1);
  shortEntry.u32(4);
  shortEntry.raw(std::vector<int16_t>(4, 0).data(), 8);
  DiskCache::store("sound/bank", key, shortEntry.bytes);
  DiskCache::flush();
  ASSERT_TRUE(files::writeWhole(bankPath, std::string(R"({"events": {
    "shot": {"recipe": "pop", "args": {"dur": 0.2}},
    "two": {"layers": [{"recipe": "hum"}, {"recipe": "chime"}]}}})")));
  {
    World w(nullptr);
    ASSERT_TRUE(w.sys<AudioSystem>().loadBank(bankPath));
    EXPECT_EQ(layersOf(w), made);
  }
}
