// A temporary folder for one test: made fresh, and removed with everything in it when
// the last holder lets go, unless the test has failed by then; a failed test keeps it
// and names it on stderr, to look at.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/files.h"

namespace mw {

struct TempDir {
  std::string path;
  explicit TempDir(const std::string& stem = "mw-test") : path(files::makeTempFolder(stem)) {}
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  ~TempDir() {
    if (path.empty()) return;
    if (::testing::Test::HasFailure()) {
      std::fprintf(stderr, "kept %s (the test failed)\n", path.c_str());
      return;
    }
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

}  // namespace mw
