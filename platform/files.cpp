#include "platform/files.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace mw::files {

namespace fs = std::filesystem;

namespace {

std::atomic<WriteStageHook> gStageHook{nullptr};

void stage(WriteStage s) {
  if (WriteStageHook hook = gStageHook.load(std::memory_order_relaxed)) hook(s);
}

bool writeAll(int fd, const uint8_t* p, size_t n) {
  while (n > 0) {
    ssize_t k = ::write(fd, p, n);
    if (k < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += k;
    n -= size_t(k);
  }
  return true;
}

}  // namespace

void setWriteStageHook(WriteStageHook hook) { gStageHook.store(hook); }

std::string WriteFailure::reason() const { return std::strerror(errnum); }

bool writeWholeOrFail(const std::string& path, const void* data, size_t size, bool makeFolders,
                      WriteFailure* failure) {
  const std::string tmp = path + ".tmp";
  // Records the failed step; the temporary file never outlives a failure.
  auto fail = [&](WriteFailure::Step step, const std::string& file, int errnum, int fd) {
    if (fd >= 0) ::close(fd);
    if (step != WriteFailure::Step::Create) ::unlink(tmp.c_str());
    if (failure) *failure = WriteFailure{step, file, errnum ? errnum : EIO};
    return false;
  };
  fs::path parent = fs::path(path).parent_path();
  if (makeFolders && !parent.empty()) {
    // A folder that cannot be made shows up as the create failing just below.
    std::error_code ec;
    fs::create_directories(parent, ec);
  }
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return fail(WriteFailure::Step::Create, tmp, errno, -1);
  stage(WriteStage::Opened);
  const auto* bytes = static_cast<const uint8_t*>(data);
  const size_t half = size / 2;
  bool ok = writeAll(fd, bytes, half);
  if (ok) stage(WriteStage::HalfWritten);
  if (!ok || !writeAll(fd, bytes + half, size - half)) return fail(WriteFailure::Step::Write, tmp, errno, fd);
  stage(WriteStage::Written);
  // EINVAL: the file cannot be synced at all (a special file system); nothing to wait for.
  if (::fsync(fd) != 0 && errno != EINVAL) return fail(WriteFailure::Step::Flush, tmp, errno, fd);
  if (::close(fd) != 0) return fail(WriteFailure::Step::Close, tmp, errno, -1);
  stage(WriteStage::Synced);
  if (::rename(tmp.c_str(), path.c_str()) != 0) return fail(WriteFailure::Step::Rename, path, errno, -1);
  stage(WriteStage::Renamed);
  // Make the rename itself durable; a failure here leaves a complete file either way.
  std::string dir = parent.empty() ? "." : parent.string();
  int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
}

static bool writeBytes(const std::string& path, const void* data, size_t n, std::string* error) {
  WriteFailure f;
  if (writeWholeOrFail(path, data, n, true, &f)) return true;
  if (error) *error = path + ": " + f.reason();
  return false;
}

bool writeWhole(const std::string& path, const std::string& bytes, std::string* error) {
  return writeBytes(path, bytes.data(), bytes.size(), error);
}
bool writeWhole(const std::string& path, const std::vector<uint8_t>& bytes, std::string* error) {
  return writeBytes(path, bytes.data(), bytes.size(), error);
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
