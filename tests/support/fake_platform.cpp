/*
 * Backs the fake platform's data folder, made on demand and deleted with the object that made it,
 * and hands out queued events once.
 */
#include "tests/support/fake_platform.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace mw {

FakePlatform::FakePlatform() = default;

FakePlatform::~FakePlatform() {
  if (ownsDataDir_) {
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
  }
}

std::string FakePlatform::dataFolder() {
  if (dataDir.empty()) {
    std::string tmpl = (std::filesystem::temp_directory_path() / "mw-fake-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's in place; on failure dataDir stays empty, so the
    // next call tries again.
    if (::mkdtemp(tmpl.data())) {
      dataDir = tmpl;
      ownsDataDir_ = true;
    }
  } else {
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
  }
  return dataDir;
}

std::string FakePlatform::resourceFolder() { return std::string(MW_SOURCE_DIR) + "/assets"; }

std::vector<PlatformEvent> FakePlatform::pollEvents() {
  std::vector<PlatformEvent> out;
  out.swap(pending);
  return out;
}

}  // namespace mw
