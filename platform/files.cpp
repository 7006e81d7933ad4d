#include "platform/files.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace mw::files {

namespace fs = std::filesystem;

static bool writeBytes(const std::string& path, const char* data, size_t n, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = path + ": " + why;
    return false;
  };
  std::error_code ec;
  fs::path parent = fs::path(path).parent_path();
  if (!parent.empty()) fs::create_directories(parent, ec);
  std::string tmp = path + ".tmp";
  std::FILE* f = std::fopen(tmp.c_str(), "wb");
  if (!f) return fail(std::strerror(errno));
  bool ok = n == 0 || std::fwrite(data, 1, n, f) == n;
  ok = std::fflush(f) == 0 && ok;
  if (ok) ok = ::fsync(fileno(f)) == 0 || errno == EINVAL;
  int saved = errno;
  ok = std::fclose(f) == 0 && ok;
  if (!ok) {
    std::remove(tmp.c_str());
    return fail(std::strerror(saved ? saved : EIO));
  }
  if (std::rename(tmp.c_str(), path.c_str()) != 0) {
    saved = errno;
    std::remove(tmp.c_str());
    return fail(std::strerror(saved));
  }
  return true;
}

bool writeWhole(const std::string& path, const std::string& bytes, std::string* error) {
  return writeBytes(path, bytes.data(), bytes.size(), error);
}
bool writeWhole(const std::string& path, const std::vector<uint8_t>& bytes, std::string* error) {
  return writeBytes(path, reinterpret_cast<const char*>(bytes.data()), bytes.size(), error);
}

bool appendLine(const std::string& path, const std::string& line) {
  std::error_code ec;
  fs::path parent = fs::path(path).parent_path();
  if (!parent.empty()) fs::create_directories(parent, ec);
  std::FILE* f = std::fopen(path.c_str(), "ab");
  if (!f) return false;
  // One write per line so a crash never leaves half a line behind another.
  std::string l = line + "\n";
  bool ok = std::fwrite(l.data(), 1, l.size(), f) == l.size();
  ok = std::fclose(f) == 0 && ok;
  return ok;
}

bool readAll(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  return true;
}

bool ensureFolder(const std::string& path) {
  std::error_code ec;
  fs::create_directories(path, ec);
  return fs::is_directory(path, ec);
}

std::string makeTempFolder(const std::string& stem) {
  std::error_code ec;
  fs::path base = fs::temp_directory_path(ec);
  if (ec) base = "/tmp";
  std::string templ = (base / (stem + "-XXXXXX")).string();
  std::vector<char> buf(templ.begin(), templ.end());
  buf.push_back('\0');
  if (!::mkdtemp(buf.data())) return "";
  return std::string(buf.data());
}

std::string join(const std::string& a, const std::string& b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  bool sa = a.back() == '/', sb = b.front() == '/';
  if (sa && sb) return a + b.substr(1);
  if (sa || sb) return a + b;
  return a + "/" + b;
}

}  // namespace mw::files
