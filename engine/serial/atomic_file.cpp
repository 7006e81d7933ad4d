#include "engine/serial/atomic_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mw {

namespace {
AtomicFile::StageHook gHook = nullptr;

void stage(AtomicFile::Stage s) {
  if (gHook) gHook(s);
}

std::string errnoText(const char* what, const std::string& path) {
  return std::string(what) + " " + path + ": " + std::strerror(errno);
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

std::string dirOf(const std::string& path) {
  size_t cut = path.find_last_of('/');
  if (cut == std::string::npos) return ".";
  if (cut == 0) return "/";
  return path.substr(0, cut);
}
}  // namespace

void AtomicFile::setStageHook(StageHook hook) { gHook = hook; }

bool AtomicFile::write(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error) {
  std::string tmp = path + ".tmp";
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = errnoText("cannot create", tmp);
    return false;
  }
  stage(Stage::Opened);
  size_t half = bytes.size() / 2;
  bool ok = writeAll(fd, bytes.data(), half);
  if (ok) stage(Stage::HalfWritten);
  ok = ok && writeAll(fd, bytes.data() + half, bytes.size() - half);
  if (!ok) {
    error = errnoText("cannot write", tmp);
    ::close(fd);
    ::unlink(tmp.c_str());
    return false;
  }
  stage(Stage::Written);
  if (::fsync(fd) != 0) {
    error = errnoText("cannot flush", tmp);
    ::close(fd);
    ::unlink(tmp.c_str());
    return false;
  }
  if (::close(fd) != 0) {
    error = errnoText("cannot close", tmp);
    ::unlink(tmp.c_str());
    return false;
  }
  stage(Stage::Synced);
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    error = errnoText("cannot rename over", path);
    ::unlink(tmp.c_str());
    return false;
  }
  stage(Stage::Renamed);
  // Make the rename itself durable; a failure here leaves a complete file either way.
  int dfd = ::open(dirOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
}

bool AtomicFile::read(const std::string& path, size_t maxBytes, std::vector<uint8_t>& out, std::string& error) {
  out.clear();
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = errnoText("cannot open", path);
    return false;
  }
  struct stat st{};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    error = "not a regular file: " + path;
    ::close(fd);
    return false;
  }
  if (uint64_t(st.st_size) > maxBytes) {
    error = "file too large (" + std::to_string(st.st_size) + " bytes): " + path;
    ::close(fd);
    return false;
  }
  uint8_t buf[4096];
  for (;;) {
    ssize_t k = ::read(fd, buf, sizeof buf);
    if (k < 0) {
      if (errno == EINTR) continue;
      error = errnoText("cannot read", path);
      ::close(fd);
      return false;
    }
    if (k == 0) break;
    if (out.size() + size_t(k) > maxBytes) {
      error = "file too large: " + path;
      ::close(fd);
      return false;
    }
    out.insert(out.end(), buf, buf + k);
  }
  ::close(fd);
  return true;
}

}  // namespace mw
