// The one door to files: whole-file reads bounded by the caller's limit, the failure
// texts every caller shows, removal and listings, and the plain-file-name check the
// gallery of both backends relies on.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/files.h"

using namespace mw;
namespace fs = std::filesystem;

namespace {
struct TempDir {
  std::string path = files::makeTempFolder("mw-files-test");
  ~TempDir() { files::removeTree(path); }
  std::string put(const std::string& name, size_t bytes) const {
    std::string p = path + "/" + name;
    std::ofstream(p, std::ios::binary) << std::string(bytes, 'x');
    return p;
  }
};
}  // namespace

TEST(PlatformFiles, ReadsAreBoundedByTheCallersLimitAndFailuresHaveOneShape) {
  TempDir dir;
  const size_t limit = 100;
  fs::create_directories(dir.path + "/folder");
  struct Case {
    const char* what;
    std::string path;
    size_t limit;
    bool ok;
    size_t size;         // when ok
    std::string error;   // when not: the whole text
  };
  const Case cases[] = {
      {"empty", dir.put("empty", 0), limit, true, 0, ""},
      {"at the limit", dir.put("at", limit), limit, true, limit, ""},
      {"one byte over", dir.put("over", limit + 1), limit, false, 0,
       "cannot read " + dir.path + "/over: larger than 100 bytes"},
      {"missing", dir.path + "/missing", limit, false, 0,
       "cannot open " + dir.path + "/missing: No such file or directory"},
      {"a folder", dir.path + "/folder", limit, false, 0, "cannot read " + dir.path + "/folder: not a regular file"},
      // Files that say they are empty and are not: the limit holds while reading.
      {"proc file over the limit", "/proc/self/maps", 10, false, 0,
       "cannot read /proc/self/maps: larger than 10 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string text = "stale", error;
    std::vector<uint8_t> bytes{1, 2, 3};
    std::string bytesError;
    EXPECT_EQ(files::readWhole(c.path, c.limit, text, &error), c.ok);
    EXPECT_EQ(files::readWhole(c.path, c.limit, bytes, &bytesError), c.ok);
    if (c.ok) {
      EXPECT_EQ(text, std::string(c.size, 'x'));
      EXPECT_EQ(bytes.size(), c.size);
    } else {
      EXPECT_EQ(error, c.error);
      EXPECT_EQ(bytesError, c.error);
      EXPECT_TRUE(text.empty());  // nothing half read is handed back
      EXPECT_TRUE(bytes.empty());
    }
  }
  std::string status;
  ASSERT_TRUE(files::readWhole("/proc/self/status", 1 << 20, status));
  EXPECT_NE(status.find("Name:"), std::string::npos);  // read past its stat size of 0
}

TEST(PlatformFiles, RemovalAndListings) {
  TempDir dir;
  std::string f = dir.put("f", 1);
  std::string err;
  EXPECT_TRUE(files::exists(f));
  EXPECT_TRUE(files::removeFile(f, &err)) << err;
  EXPECT_FALSE(files::exists(f));
  EXPECT_TRUE(files::removeFile(f, &err)) << "a missing file is removed already";
  fs::create_directories(dir.path + "/full/inner");
  EXPECT_FALSE(files::removeFile(dir.path + "/full", &err));
  EXPECT_EQ(err.rfind("cannot remove " + dir.path + "/full: ", 0), 0u) << err;

  fs::create_directories(dir.path + "/pics/b");
  for (const char* n : {"pics/b/2.png", "pics/1.png", "pics/notes.txt", "pics/b/x.png.bak"}) dir.put(n, 1);
  fs::create_directories(dir.path + "/pics/folder.png");
  EXPECT_EQ(files::listFiles(dir.path + "/pics", ".png"),
            (std::vector<std::string>{dir.path + "/pics/1.png", dir.path + "/pics/b/2.png"}));
  EXPECT_TRUE(files::listFiles(dir.path + "/none", ".png").empty());
  EXPECT_TRUE(files::removeTree(dir.path + "/pics"));
  EXPECT_FALSE(files::isFolder(dir.path + "/pics"));
}

// The gallery joins album and picture names to its folder: a name must not climb out of
// it, hide a cut (NUL) or exceed what the file system takes.
TEST(PlatformFiles, PlainFileNamesStayInTheirFolder) {
  using namespace std::string_literals;
  const std::pair<std::string, bool> cases[] = {
      {"Screenshot_1080x1920_2026-12-24_17-00-00.png", true},
      {"Tobrik Mugwrinkle", true},
      {"..x.png", true},
      {"x..png", true},
      {".hidden", true},
      {"é.png", true},
      {std::string(files::kMaxFileNameBytes, 'a'), true},
      {"", false},
      {".", false},
      {"..", false},
      {"../x.png", false},
      {"a/b.png", false},
      {"/abs.png", false},
      {"a\\b.png", false},
      {"a\0.png"s, false},
      {"\0"s, false},
      {std::string(files::kMaxFileNameBytes + 1, 'a'), false},
  };
  for (const auto& [name, plain] : cases) {
    SCOPED_TRACE(testing::PrintToString(name));
    EXPECT_EQ(files::isPlainFileName(name), plain);
  }
}
